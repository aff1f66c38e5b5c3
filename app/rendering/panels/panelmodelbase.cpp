/*
 * Turns changes of the input, scope and colours into rebuilds of the derived model. Each setter
 * ignores an equal value, stores a new one, emits its own signal and calls requestRebuild, which
 * does nothing until QML has set the first values. The chrome getters read the input's build
 * directly and give empty, false or zero values without an input.
 */
#include "rendering/panels/panelmodelbase.h"

namespace korvo {

PanelModelBase::PanelModelBase(QObject *parent) : QObject(parent) {}

void PanelModelBase::setInput(PanelInput *input)
{
    if (m_input == input)
        return;
    // Otherwise the former input's changes would still rebuild this model.
    QObject::disconnect(m_inputWatch);
    m_input = input;
    if (input)
        m_inputWatch = connect(input, &PanelInput::changed, this, &PanelModelBase::requestRebuild);
    Q_EMIT inputChanged();
    requestRebuild();
}

void PanelModelBase::setInScope(bool inScope)
{
    if (m_inScope == inScope)
        return;
    m_inScope = inScope;
    Q_EMIT inScopeChanged();
    requestRebuild();
}

void PanelModelBase::setColors(const ds::FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    requestRebuild();
}

void PanelModelBase::componentComplete()
{
    m_complete = true;
    requestRebuild();
}

void PanelModelBase::requestRebuild()
{
    if (!m_complete)
        return;
    // The state must be ready before the signal, as bindings read it at once.
    rebuild();
    Q_EMIT shownChanged();
}

QString PanelModelBase::title() const { return m_input ? m_input->build().panel.title : QString(); }

bool PanelModelBase::hasLinks() const
{
    return m_input && m_input->build().panel.links && !m_input->build().panel.links->isEmpty();
}

bool PanelModelBase::isStale() const { return m_input && m_input->build().isStale; }

QVariant PanelModelBase::staleTimestamp() const
{
    if (!m_input || !m_input->build().staleTimestamp)
        return QVariant();
    return QVariant::fromValue(*m_input->build().staleTimestamp);
}

int PanelModelBase::panelId() const { return m_input ? m_input->build().panel.id : 0; }

} // namespace korvo

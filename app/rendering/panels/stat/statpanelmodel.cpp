#include "rendering/panels/stat/statpanelmodel.h"

#include "rendering/panels/panelinput.h"
#include "rendering/readings/instrumenttexts.h"

namespace korvo {

StatPanelModel::StatPanelModel(QObject *parent) : QObject(parent), m_colors(ds::FernloColors::dark()) {}

void StatPanelModel::setInput(PanelInput *input)
{
    if (m_input == input)
        return;
    QObject::disconnect(m_inputWatch);
    m_input = input;
    if (input)
        m_inputWatch = connect(input, &PanelInput::changed, this, &StatPanelModel::refresh);
    Q_EMIT inputChanged();
    refresh();
}

void StatPanelModel::setInScope(bool inScope)
{
    if (m_inScope == inScope)
        return;
    m_inScope = inScope;
    Q_EMIT inScopeChanged();
    refresh();
}

void StatPanelModel::setColors(const ds::FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    refresh();
}

QString StatPanelModel::title() const { return m_input ? m_input->build().panel.title : QString(); }

bool StatPanelModel::hasLinks() const
{
    return m_input && m_input->build().panel.links && !m_input->build().panel.links->isEmpty();
}

bool StatPanelModel::isStale() const { return m_input && m_input->build().isStale; }

QVariant StatPanelModel::staleTimestamp() const
{
    if (!m_input || !m_input->build().staleTimestamp)
        return QVariant();
    return QVariant::fromValue(*m_input->build().staleTimestamp);
}

int StatPanelModel::panelId() const { return m_input ? m_input->build().panel.id : 0; }

int StatPanelModel::colorMode() const
{
    return static_cast<int>(m_card ? m_card->colorMode : ds::StatColorMode::value);
}

QList<qreal> StatPanelModel::sparkline() const
{
    return m_card && m_card->sparkline ? QList<qreal>(m_card->sparkline->begin(), m_card->sparkline->end())
                                       : QList<qreal>();
}

QVariant StatPanelModel::reading() const
{
    return m_instrument ? QVariant::fromValue(m_instrument->reading) : QVariant();
}

void StatPanelModel::refresh()
{
    if (!m_input || !m_input->build().theme) {
        m_tooltip.clear();
        Q_EMIT shownChanged();
        return;
    }
    const PanelBuild &build = m_input->build();
    if (m_inScope) {
        MemoKey key{build.frames, build.panel, build.theme, m_colors, build.isStale};
        if (!m_instrumentKey || !(*m_instrumentKey == key)) {
            m_instrument = singleValueInstrument(m_colors, build.frames, build.isStale, build.panel, *build.theme);
            m_instrumentKey = std::move(key);
            ++m_instrumentBuilds;
        }
        m_tooltip = instrumentTooltipText(build.staleTimestamp, m_instrument->rangeText);
    } else {
        // The stale flag plays no part in the card: the chrome shows it.
        MemoKey key{build.frames, build.panel, build.theme, m_colors, false};
        if (!m_cardKey || !(*m_cardKey == key)) {
            m_card = statCardContent(build.frames, build.panel, *build.theme, m_colors);
            m_cardKey = std::move(key);
            ++m_cardBuilds;
        }
    }
    Q_EMIT shownChanged();
}

} // namespace korvo

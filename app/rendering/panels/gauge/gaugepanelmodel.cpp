#include "rendering/panels/gauge/gaugepanelmodel.h"

#include "rendering/panels/gauge/gaugebody.h"
#include "rendering/panels/panelinput.h"
#include "rendering/readings/instrumenttexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

GaugePanelModel::GaugePanelModel(QObject *parent) : QObject(parent), m_colors(ds::FernloColors::dark())
{
    m_gauge.value = std::nan("");
    m_gauge.state = ds::GaugeState::noData;
}

void GaugePanelModel::setInput(PanelInput *input)
{
    if (m_input == input)
        return;
    QObject::disconnect(m_inputWatch);
    m_input = input;
    if (input)
        m_inputWatch = connect(input, &PanelInput::changed, this, &GaugePanelModel::refresh);
    Q_EMIT inputChanged();
    refresh();
}

void GaugePanelModel::setInScope(bool inScope)
{
    if (m_inScope == inScope)
        return;
    m_inScope = inScope;
    Q_EMIT inScopeChanged();
    refresh();
}

void GaugePanelModel::setColors(const ds::FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    Q_EMIT colorsChanged();
    refresh();
}

QString GaugePanelModel::title() const { return m_input ? m_input->build().panel.title : QString(); }

bool GaugePanelModel::hasLinks() const
{
    return m_input && m_input->build().panel.links && !m_input->build().panel.links->isEmpty();
}

bool GaugePanelModel::isStale() const { return m_input && m_input->build().isStale; }

QVariant GaugePanelModel::staleTimestamp() const
{
    if (!m_input || !m_input->build().staleTimestamp)
        return QVariant();
    return QVariant::fromValue(*m_input->build().staleTimestamp);
}

QVariantList GaugePanelModel::bands() const
{
    QVariantList out;
    for (const ds::GaugeBand &band : m_gauge.bands)
        out.append(QVariantMap{{u"from"_s, band.from}, {u"to"_s, band.to}, {u"color"_s, band.color}});
    return out;
}

QVariant GaugePanelModel::reading() const
{
    return m_instrument ? QVariant::fromValue(m_instrument->reading) : QVariant();
}

void GaugePanelModel::refresh()
{
    if (m_input && m_input->build().theme) {
        const PanelBuild &build = m_input->build();
        if (m_inScope) {
            m_instrument = singleValueInstrument(m_colors, build.frames, build.isStale, build.panel, *build.theme);
            m_tooltip = instrumentTooltipText(build.staleTimestamp, m_instrument->rangeText);
        } else {
            m_gauge = gaugeBodyOf(build.frames, build.panel, *build.theme, m_colors, build.isStale);
        }
    }
    Q_EMIT shownChanged();
}

} // namespace korvo

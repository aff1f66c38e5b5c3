/*
 * Turns the build held by the panel's input into what the gauge panel shows. The base class runs
 * rebuild and then tells QML; the getters only read what the last run stored. Until a build with a
 * theme has come, the empty gauge set up by the constructor stands.
 */
#include "rendering/panels/gauge/gaugepanelmodel.h"

#include "rendering/panels/gauge/gaugebody.h"
#include "rendering/panels/panelinput.h"
#include "rendering/readings/instrumenttexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

GaugePanelModel::GaugePanelModel(QObject *parent) : PanelModelBase(parent)
{
    m_gauge.value = std::nan("");
    m_gauge.state = ds::GaugeState::noData;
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

void GaugePanelModel::rebuild()
{
    // Builds for text, row and unsupported panels carry no theme; the earlier state is then kept.
    if (!input() || !input()->build().theme)
        return;
    const PanelBuild &build = input()->build();
    if (inScope()) {
        m_instrument = singleValueInstrument(colors(), build.frames, build.isStale, build.panel, *build.theme);
        m_tooltip = instrumentTooltipText(build.staleTimestamp, m_instrument->rangeText);
    } else {
        m_gauge = gaugeBodyOf(build.frames, build.panel, *build.theme, colors(), build.isStale);
    }
}

} // namespace korvo

#include "rendering/panels/statetimeline/statetimelinemodel.h"

#include <limits>

namespace korvo {

StateTimelineModel::StateTimelineModel(QObject *parent)
    : QObject(parent)
    , m_lanes(std::make_shared<const QList<StateTimelineLane>>())
    , m_noDataText(stateTimelineNoDataText(Panel()))
    , m_windowStart(std::numeric_limits<double>::quiet_NaN())
    , m_windowEnd(std::numeric_limits<double>::quiet_NaN())
{
}

void StateTimelineModel::setInput(PanelInput *input)
{
    if (m_input == input)
        return;
    QObject::disconnect(m_inputConnection);
    m_input = input;
    if (input)
        m_inputConnection = connect(input, &PanelInput::changed, this, &StateTimelineModel::rebuild);
    emit inputChanged();
    rebuild();
}

void StateTimelineModel::setColors(const ds::FernloColors &colors)
{
    if (m_colors == colors)
        return;
    m_colors = colors;
    emit colorsChanged();
    rebuild();
}

void StateTimelineModel::setInstrumentPalette(bool on)
{
    if (m_instrumentPalette == on)
        return;
    m_instrumentPalette = on;
    emit instrumentPaletteChanged();
    rebuild();
}

void StateTimelineModel::componentComplete()
{
    m_complete = true;
    rebuild();
}

void StateTimelineModel::rebuild()
{
    if (!m_complete)
        return;
    ++m_builds;
    if (m_input && m_input->build().theme) {
        const PanelBuild &build = m_input->build();
        const StateTimelinePanel panel(build.panel, build.frames, *build.theme, build.timeRange);
        m_lanes = std::make_shared<const QList<StateTimelineLane>>(panel.lanes(m_colors, m_instrumentPalette));
        m_noDataText = panel.noDataText();
        m_hasLinks = panel.hasLinks();
        m_options = StateTimelineOptions::of(build.panel.options);
        m_windowStart = panel.rangeStartMs();
        m_windowEnd = panel.rangeEndMs();
    } else {
        const Panel panel = m_input ? m_input->build().panel : Panel();
        m_lanes = std::make_shared<const QList<StateTimelineLane>>();
        m_noDataText = stateTimelineNoDataText(panel);
        m_hasLinks = panel.links && !panel.links->isEmpty();
        m_options = StateTimelineOptions::of(panel.options);
        m_windowStart = std::numeric_limits<double>::quiet_NaN();
        m_windowEnd = std::numeric_limits<double>::quiet_NaN();
    }
    emit lanesChanged();
}

} // namespace korvo

#include "rendering/panels/statetimeline/statetimelinemodel.h"

#include <limits>

namespace korvo {

StateTimelineModel::StateTimelineModel(QObject *parent)
    : PanelModelBase(parent)
    , m_lanes(std::make_shared<const QList<StateTimelineLane>>())
    , m_noDataText(stateTimelineNoDataText(Panel()))
    , m_windowStart(std::numeric_limits<double>::quiet_NaN())
    , m_windowEnd(std::numeric_limits<double>::quiet_NaN())
{
}

void StateTimelineModel::rebuild()
{
    ++m_builds;
    if (input() && input()->build().theme) {
        const PanelBuild &build = input()->build();
        const StateTimelinePanel panel(build.panel, build.frames, *build.theme, build.timeRange);
        m_lanes = std::make_shared<const QList<StateTimelineLane>>(panel.lanes(colors(), inScope()));
        m_noDataText = panel.noDataText();
        m_options = StateTimelineOptions::of(build.panel.options);
        m_windowStart = panel.rangeStartMs();
        m_windowEnd = panel.rangeEndMs();
    } else {
        const Panel panel = input() ? input()->build().panel : Panel();
        m_lanes = std::make_shared<const QList<StateTimelineLane>>();
        m_noDataText = stateTimelineNoDataText(panel);
        m_options = StateTimelineOptions::of(panel.options);
        m_windowStart = std::numeric_limits<double>::quiet_NaN();
        m_windowEnd = std::numeric_limits<double>::quiet_NaN();
    }
    emit lanesChanged();
}

} // namespace korvo

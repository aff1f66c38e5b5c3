/*
 * Keeps the state timeline's lanes, options and window ready for QML. A rebuild passes the panel
 * input through a temporary StateTimelinePanel, copies the results into members and then announces
 * them with one signal.
 */
#include "rendering/panels/statetimeline/statetimelinemodel.h"

#include <limits>

namespace korvo {

// Starts with an empty list, not a null pointer, because hasLanes and laneCount dereference it
// unchecked.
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
        QList<StateTimelineLane> lanes = panel.lanes(colors(), inScope());
        // The painter tells lanes apart by identity: equal lanes keep theirs,
        // so a push of the same states repaints nothing.
        if (!m_lanes || *m_lanes != lanes)
            m_lanes = std::make_shared<const QList<StateTimelineLane>>(std::move(lanes));
        m_noDataText = panel.noDataText();
        m_options = StateTimelineOptions::of(build.panel.options);
        m_windowStart = panel.rangeStartMs();
        m_windowEnd = panel.rangeEndMs();
    } else {
        // Without a theme no lanes can be made, but an existing input still supplies the no-data
        // text and options.
        const Panel panel = input() ? input()->build().panel : Panel();
        if (!m_lanes || !m_lanes->isEmpty())
            m_lanes = std::make_shared<const QList<StateTimelineLane>>();
        m_noDataText = stateTimelineNoDataText(panel);
        m_options = StateTimelineOptions::of(panel.options);
        m_windowStart = std::numeric_limits<double>::quiet_NaN();
        m_windowEnd = std::numeric_limits<double>::quiet_NaN();
    }
    // Emitted even when the lane list was kept, since the text, options or window may differ.
    emit lanesChanged();
}

} // namespace korvo

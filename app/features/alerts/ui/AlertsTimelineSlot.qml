import QtQuick
import Korvo.Alerts

// The alert timeline card of the list, kept as one item whichever layout
// places it.
AlertTimelineCard {
    property Item body
    property AlertsBodyModel model
    // What the card shows before the body's model is there.
    property timelineEventList emptyEvents

    height: implicitHeight
    events: model ? model.timelineEvents : emptyEvents
    presetKey: body ? body.historyKey : "24h"
    now: model ? model.now : new Date()
    compact: body ? body.compact : true
    historyUnavailable: body ? body.historyFailed : false
    onPresetChosen: key => body.chooseHistoryWindow(key)
}

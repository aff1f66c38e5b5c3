import QtQuick
import Korvo.Alerts

// An alert row of the list (the focus card when entry.focus), with the gap
// below it that the row keeps.
AlertRow {
    property var entry: ({})
    property Item body

    alert: entry.alert
    focusCard: entry.focus === true
    bloom: entry.bloom === true
    entrance: entry.entrance || 0
    identity: entry.arrival === true ? "alerts-arrival-row" : ""
}

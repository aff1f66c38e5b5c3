import QtQuick
import Korvo.Alerts

// An alert row of the list (the focus card when entry.focus), with the gap
// below it that the row keeps.
AlertRow {
    property alertsBodyEntry entry
    property Item body

    alert: entry.alert
    focusCard: entry.focus
    bloom: entry.bloom
    entrance: entry.entrance
    identity: entry.arrival ? "alerts-arrival-row" : ""
}

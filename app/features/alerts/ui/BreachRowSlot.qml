import QtQuick
import Korvo.Alerts

// A breach row of the list with 8 px below it; nothing once the panel is no
// longer in breach.
Item {
    id: slot
    property alertsBodyEntry entry
    property Item body

    objectName: "breach-row-" + entry.id
    implicitHeight: entry.breach.valid ? tile.implicitHeight + 8 : 0

    BreachRowTile {
        id: tile
        visible: slot.entry.breach.valid
        width: parent.width
        breach: slot.entry.breach
    }
}

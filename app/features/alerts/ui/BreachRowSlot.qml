import QtQuick
import Korvo.DesignSystem

// A breach row of the list with 8 px below it; nothing once the panel is no
// longer in breach.
Item {
    id: slot
    property var entry: ({})
    property Item body

    objectName: "breach-row-" + (entry.id || "")
    implicitHeight: entry.breach !== undefined ? tile.height + 8 : 0

    Rectangle {
        id: tile
        visible: slot.entry.breach !== undefined
        width: parent.width
        height: 56
        radius: 8
        color: Fernlo.colors.surfaceNested
        border.color: slot.entry.critical ? Fernlo.colors.critical : Fernlo.colors.border
        Text {
            anchors.fill: parent
            anchors.margins: 12
            text: slot.entry.title || ""
            font: Fernlo.type.body.font
            color: Fernlo.colors.textPrimary
            elide: Text.ElideRight
        }
    }
}

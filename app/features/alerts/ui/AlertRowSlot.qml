import QtQuick
import Korvo.DesignSystem

// An alert row of the list (the focus card when entry.focus).
Rectangle {
    id: slot
    property var entry: ({})
    property Item body

    objectName: "alert-row-" + (entry.id || "")
    implicitHeight: entry.focus ? 96 : 64
    radius: 8
    color: Fernlo.colors.surface
    border.color: entry.bloom ? Fernlo.colors.critical : Fernlo.colors.border

    Text {
        anchors.fill: parent
        anchors.margins: 12
        text: slot.entry.title || ""
        font: Fernlo.type.body.font
        color: Fernlo.colors.textPrimary
        elide: Text.ElideRight
    }
}

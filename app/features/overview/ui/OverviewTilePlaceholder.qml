import QtQuick
import Korvo.DesignSystem

// A tile of a group card until the slot tiles arrive: the panel's title on
// the nested surface; tapping it opens the overview dashboard.
Rectangle {
    id: tile
    objectName: "overview-tile"
    required property var tile
    signal drill()

    radius: 12
    color: Fernlo.colors.surfaceNested
    border.color: Fernlo.colors.borderSubtle
    implicitHeight: 208
    Accessible.role: Accessible.Button
    Accessible.name: tile.tile.title

    Text {
        anchors.fill: parent
        anchors.margins: 12
        text: tile.tile.title
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        font: Fernlo.type.label.font
        color: Fernlo.colors.textSecondary
    }
    MouseArea {
        anchors.fill: parent
        onClicked: tile.drill()
    }
}

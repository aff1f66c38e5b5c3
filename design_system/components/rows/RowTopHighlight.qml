import QtQuick
import Korvo.DesignSystem

// The lit top rim of a card surface (dark theme only): the top edge and the
// upper arcs of the corners, laid over the surface.
Item {
    id: rim
    property real radius: 0
    anchors.fill: parent
    visible: Fernlo.effects.hasTopHighlight && width > 2 && height > 2
    clip: true
    Item {
        width: parent.width
        height: rim.radius + 1
        clip: true
        Rectangle {
            width: rim.width
            height: rim.height
            radius: rim.radius
            color: "transparent"
            border.width: 1
            border.color: Fernlo.effects.topHighlight
        }
    }
}

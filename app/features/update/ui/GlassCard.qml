import QtQuick
import Korvo.DesignSystem

// The overlay's card: a raised surface with rounded corners, a faint border
// and glow in the brand colour, and its content inset by `padding`.
Item {
    id: card

    default property alias content: inner.data
    property real padding: 2 * Fernlo.spacing.unit

    implicitHeight: inner.childrenRect.height + 2 * padding

    // The glow: a soft brand-coloured ring just outside the card.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: surface.radius + 3
        color: "transparent"
        border.width: 3
        border.color: Qt.alpha(Fernlo.colors.brand, 0.10)
    }
    Rectangle {
        id: surface
        anchors.fill: parent
        radius: Fernlo.elevation.cardRadius
        color: Fernlo.colors.surfaceRaised
        border.width: 1
        border.color: Qt.alpha(Fernlo.colors.brand, 0.28)
    }
    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.padding
    }
}

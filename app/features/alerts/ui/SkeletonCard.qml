import QtQuick
import Korvo.DesignSystem

// A bordered placeholder card with the card radius; its bars in a column.
Rectangle {
    id: card
    default property alias bars: column.data
    property real padding: 16
    property real gap: 8

    radius: 16
    color: "transparent"
    border.width: 1
    border.color: Fernlo.colors.border

    Column {
        id: column
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        spacing: card.gap
    }
}

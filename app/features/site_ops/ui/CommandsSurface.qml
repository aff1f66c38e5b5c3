import QtQuick
import Korvo.DesignSystem

// The card surface of the commands card's rows: card colour, a subtle 1 px
// border, radius 12 and the dark theme's top highlight.
Rectangle {
    id: surface
    default property alias content: holder.data
    property real padding: Fernlo.spacing.cardPadding

    implicitHeight: holder.childrenRect.height + 2 * padding
    color: Fernlo.colors.surface
    border.width: 1
    border.color: Fernlo.colors.borderSubtle
    radius: 12

    Item {
        id: holder
        x: surface.padding
        y: surface.padding
        width: surface.width - 2 * surface.padding
        height: childrenRect.height
    }
    KorvoTopHighlight {
        anchors.fill: parent
        cornerRadius: 12
    }
}

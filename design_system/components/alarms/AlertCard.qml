import QtQuick
import Korvo.DesignSystem

// The card of one alert: the glow halo (a cached blurred image whose
// opacity alone breathes and fades), the surface with its border, the
// accent bar along the left edge, and the row or focus body. With an
// onOpen handler the whole card is one tap target behind a focus ring.
// The card speaks one sentence; its controls stay reachable.
AlertCardItem {
    id: card

    readonly property real inset: bodyInset(width)
    readonly property real bodyWidth: Math.max(0, width - 2 * inset - accentWidth)
    readonly property real radius: Fernlo.elevation.cardRadius

    colors: Fernlo.colors
    effects: Fernlo.effects
    elevation: Fernlo.elevation
    spacing: Fernlo.spacing
    implicitWidth: 360
    implicitHeight: body.implicitHeight + 2 * inset

    Accessible.role: Accessible.Grouping
    Accessible.name: semanticsLabel

    BoxShadowItem {
        objectName: "alert-card-glow"
        anchors.fill: parent
        anchors.margins: -margin
        visible: card.glowPresent && card.glowOpacity > 0
        shadows: card.glowShadows
        cornerRadius: card.radius
        opacity: card.glowOpacity
    }

    Rectangle {
        id: surface
        objectName: "alert-card-surface"
        anchors.fill: parent
        radius: card.radius
        color: card.backgroundColor
        border.width: card.borderWidth
        border.color: card.borderColor
    }

    // The accent bar, clipped to the card's left corners.
    Item {
        objectName: "alert-card-accent"
        width: card.accentWidth
        height: parent.height
        clip: true
        Rectangle {
            width: card.accentWidth + 2 * card.radius
            height: parent.height
            radius: card.radius
            color: card.accentColor
        }
    }

    KorvoTopHighlight {
        anchors.fill: parent
        cornerRadius: card.radius
    }

    KorvoFocusRing {
        objectName: "alert-card-open"
        anchors.fill: parent
        activatable: card.openOffered
        visible: card.openOffered
        cornerRadius: card.radius
        outset: 2
        onActivated: card.open()
        Accessible.ignored: true

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.open()
        }
    }

    Loader {
        id: body
        objectName: "alert-card-body"
        x: card.inset + card.accentWidth
        y: card.inset
        width: card.bodyWidth
        opacity: card.bodyOpacity
        sourceComponent: card.variant === AlertCardVariant.AlertCardVariant.focus ? focusBody : rowBody
    }

    Component {
        id: rowBody
        AlertCardRowBody { card: card; width: card.bodyWidth }
    }
    Component {
        id: focusBody
        AlertCardFocusBody { card: card; width: card.bodyWidth }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The card of one alert: the glow halo (a cached blurred image whose
// opacity alone breathes and fades, drawn as a ring around the opaque
// surface), the surface with its border, the
// accent bar along the left edge, and the row or focus body. With an
// onOpen handler the whole card is one tap target behind a focus ring.
// The card speaks one sentence; its controls stay reachable.
AlertCardItem {
    id: root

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
        visible: root.glowPresent && root.glowOpacity > 0
        shadows: root.glowShadows
        cornerRadius: root.radius
        // The surface covers the inside: a breath step repaints the ring alone.
        hollow: root.backgroundColor.a >= 1
        opacity: root.glowOpacity
    }

    Rectangle {
        id: surface
        objectName: "alert-card-surface"
        anchors.fill: parent
        radius: root.radius
        color: root.backgroundColor
        border.width: root.borderWidth
        border.color: root.borderColor
    }

    // The accent bar, clipped to the card's left corners.
    Item {
        objectName: "alert-card-accent"
        width: root.accentWidth
        height: parent.height
        clip: true
        Rectangle {
            width: root.accentWidth + 2 * root.radius
            height: parent.height
            radius: root.radius
            color: root.accentColor
        }
    }

    KorvoTopHighlight {
        anchors.fill: parent
        cornerRadius: root.radius
    }

    KorvoFocusRing {
        objectName: "alert-card-open"
        anchors.fill: parent
        activatable: root.openOffered
        visible: root.openOffered
        cornerRadius: root.radius
        outset: 2
        onActivated: root.open()
        Accessible.ignored: true

        // Press feedback, clipped to the card's corners.
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: Fernlo.colors.textPrimary
            opacity: press.pressed ? 0.06 : 0
        }
        MouseArea {
            id: press
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: root.open()
        }
    }

    Loader {
        id: body
        objectName: "alert-card-body"
        x: root.inset + root.accentWidth
        y: root.inset
        width: root.bodyWidth
        opacity: root.bodyOpacity
        sourceComponent: root.variant === AlertCardVariant.AlertCardVariant.focus ? focusBody : rowBody
    }

    Component {
        id: rowBody
        AlertCardRowBody { card: root; width: root.bodyWidth }
    }
    Component {
        id: focusBody
        AlertCardFocusBody { card: root; width: root.bodyWidth }
    }
}

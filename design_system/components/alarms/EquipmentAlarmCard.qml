import QtQuick
import Korvo.DesignSystem

// The equipment alarm card. The chrome (glow, background, border, accent
// bar, content opacity) follows the item's choreography frame; the glow is a
// cached blurred picture whose opacity alone breathes. The body, stacked or
// split, is laid out once per input change. Inputs as on
// EquipmentAlarmCardItem; the callbacks are the signals opened(),
// acknowledged() and panelOpened(), offered while opens, acknowledges and
// opensPanel are set.
EquipmentAlarmCardItem {
    id: card

    readonly property real radius: Fernlo.elevation.cardRadius
    readonly property real inset: Fernlo.spacing.cardPadding
    readonly property real accentWidth: effects.criticalEmphasis.hasAccentBar
        ? effects.criticalEmphasis.accentBar.width : 0

    colors: Fernlo.colors
    effects: Fernlo.effects
    typography: Fernlo.type
    implicitWidth: 360
    implicitHeight: body.implicitHeight + 2 * inset

    BoxShadowItem {
        objectName: "equipment-card-glow"
        visible: card.glowShown && card.glowOpacity > 0
        anchors.fill: parent
        anchors.margins: -margin
        shadows: card.glowShadows
        cornerRadius: card.radius
        opacity: Math.min(1, card.glowOpacity)
    }

    KorvoFocusRing {
        id: ring
        objectName: "equipment-card-focus"
        anchors.fill: parent
        activatable: card.opens
        cornerRadius: card.radius
        outset: 2
        onActivated: card.activateOpen()

        Rectangle {
            id: box
            objectName: "equipment-card-box"
            anchors.fill: parent
            radius: card.radius
            color: card.background
            border.width: card.effects.criticalEmphasis.hasBorder ? card.effects.criticalEmphasis.border.width : 0
            border.color: card.borderColor
        }

        // The accent bar: the card's rounded shape cut to the bar's width.
        Item {
            objectName: "equipment-card-accent"
            visible: card.accentWidth > 0
            width: card.accentWidth
            height: parent.height
            clip: true
            Rectangle {
                width: box.width
                height: box.height
                radius: card.radius
                color: card.effects.criticalEmphasis.accentBar.color
            }
        }

        MouseArea {
            id: ink
            objectName: "equipment-card-tap"
            anchors.fill: parent
            enabled: card.opens
            hoverEnabled: card.opens
            cursorShape: card.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: card.activateOpen()
        }
        Rectangle {
            anchors.fill: parent
            radius: card.radius
            color: Fernlo.colors.textPrimary
            opacity: ink.pressed ? 0.08 : ink.containsMouse ? 0.04 : 0
            enabled: false
        }

        Loader {
            id: body
            objectName: "equipment-card-body"
            x: card.inset + card.accentWidth
            y: card.inset
            width: Math.max(0, card.width - 2 * card.inset - card.accentWidth)
            height: item ? item.implicitHeight : 0
            opacity: card.reveal
            sourceComponent: card.layout === AlarmCardLayout.AlarmCardLayout.split ? splitBody : stackedBody
        }

        KorvoTopHighlight {
            anchors.fill: parent
            cornerRadius: card.radius
        }
    }

    Component {
        id: stackedBody
        EquipmentCardStackedBody { card: card }
    }
    Component {
        id: splitBody
        EquipmentCardSplitBody { card: card }
    }
}

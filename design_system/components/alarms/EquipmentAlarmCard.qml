import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The equipment alarm root. The chrome (glow, background, border, accent
// bar, content opacity) follows the item's choreography frame; the glow is a
// cached blurred picture whose opacity alone breathes. The body, stacked or
// split, is laid out once per input change. Inputs as on
// EquipmentAlarmCardItem; the callbacks are the signals opened(),
// acknowledged() and panelOpened(), offered while opens, acknowledges and
// opensPanel are set.
EquipmentAlarmCardItem {
    id: root

    readonly property real radius: Fernlo.elevation.cardRadius
    readonly property real inset: Fernlo.spacing.cardPadding
    readonly property real accentWidth: effects.criticalEmphasis.hasAccentBar
        ? effects.criticalEmphasis.accentBar.width : 0

    // An acknowledgement runs: the acknowledge control stays shown but off.
    property bool acknowledging: false

    colors: Fernlo.colors
    effects: Fernlo.effects
    typography: FernloText.type
    implicitWidth: 360
    implicitHeight: body.implicitHeight + 2 * inset

    BoxShadowItem {
        objectName: "equipment-card-glow"
        visible: root.glowShown && root.glowOpacity > 0
        anchors.fill: parent
        anchors.margins: -margin
        shadows: root.glowShadows
        cornerRadius: root.radius
        // The box covers the inside: a breath step repaints the ring alone.
        hollow: root.background.a >= 1
        opacity: Math.min(1, root.glowOpacity)
    }

    KorvoFocusRing {
        id: ring
        objectName: "equipment-card-focus"
        anchors.fill: parent
        activatable: root.opens
        cornerRadius: root.radius
        outset: 2
        onActivated: root.activateOpen()

        Rectangle {
            id: box
            objectName: "equipment-card-box"
            anchors.fill: parent
            radius: root.radius
            color: root.background
            border.width: root.effects.criticalEmphasis.hasBorder ? root.effects.criticalEmphasis.border.width : 0
            border.color: root.borderColor
        }

        // The accent bar: the card's rounded shape cut to the bar's width.
        Item {
            objectName: "equipment-card-accent"
            visible: root.accentWidth > 0
            width: root.accentWidth
            height: parent.height
            clip: true
            Rectangle {
                width: box.width
                height: box.height
                radius: root.radius
                color: root.effects.criticalEmphasis.accentBar.color
            }
        }

        MouseArea {
            id: ink
            objectName: "equipment-card-tap"
            anchors.fill: parent
            enabled: root.opens
            hoverEnabled: root.opens
            cursorShape: root.opens ? Qt.PointingHandCursor : Qt.ArrowCursor
            onClicked: root.activateOpen()
        }
        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: Fernlo.colors.textPrimary
            opacity: ink.pressed ? 0.08 : ink.containsMouse ? 0.04 : 0
            enabled: false
        }

        Loader {
            id: body
            objectName: "equipment-card-body"
            x: root.inset + root.accentWidth
            y: root.inset
            width: Math.max(0, root.width - 2 * root.inset - root.accentWidth)
            height: item ? item.implicitHeight : 0
            opacity: root.reveal
            sourceComponent: root.layout === AlarmCardLayout.AlarmCardLayout.split ? splitBody : stackedBody
        }

        KorvoTopHighlight {
            anchors.fill: parent
            cornerRadius: root.radius
        }
    }

    Component {
        id: stackedBody
        EquipmentCardStackedBody { card: root }
    }
    Component {
        id: splitBody
        EquipmentCardSplitBody { card: root }
    }
}

import QtQuick
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The compact alarm row's "Ack" text button: at least the large target in
// both directions, spoken "Acknowledge", with that word as a tooltip that is
// not spoken.
T.AbstractButton {
    id: button

    required property color labelColor
    property font labelFont: FernloText.type.label.font

    implicitWidth: Math.max(Fernlo.spacing.largeTarget, word.implicitWidth + 2 * Fernlo.spacing.unit)
    implicitHeight: Math.max(Fernlo.spacing.largeTarget, word.implicitHeight)
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.5
    hoverEnabled: true
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    Accessible.role: Accessible.Button
    Accessible.name: AlarmWords.acknowledge

    background: Rectangle {
        radius: Fernlo.elevation.buttonRadius
        color: button.pressed || button.hovered || button.visualFocus
               ? Qt.rgba(button.labelColor.r, button.labelColor.g, button.labelColor.b, button.pressed ? 0.16 : 0.08)
               : "transparent"
        border.width: button.visualFocus ? Fernlo.effects.focusBorder.width : 0
        border.color: Fernlo.effects.focusBorder.color
    }
    contentItem: Text {
        id: word
        objectName: "korvo-alarm-ack-label"
        text: AlarmWords.ack
        textFormat: Text.PlainText
        font: button.labelFont
        color: button.labelColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.ignored: true
    }

    DelayedCondition { id: hoverHeld; condition: button.hovered; delay: 500 }

    T.ToolTip {
        id: tip
        objectName: "korvo-alarm-ack-tooltip"
        parent: button
        visible: hoverHeld.met
        implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                implicitContentWidth + leftPadding + rightPadding)
        implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                                 implicitContentHeight + topPadding + bottomPadding)
        x: (button.width - implicitWidth) / 2
        y: button.height + 4
        padding: 6
        text: AlarmWords.acknowledge
        contentItem: Text {
            text: tip.text
            textFormat: Text.PlainText
            font: FernloText.type.caption.font
            color: Fernlo.colors.textPrimary
            Accessible.ignored: true
        }
        background: Rectangle {
            radius: 4
            color: Fernlo.colors.surfaceRaised
            border.color: Fernlo.colors.borderSubtle
        }
    }
}

import QtQuick
import Korvo.DesignSystem

// A text button of the error face. The focus ring around it takes keyboard
// focus and runs the action on Enter or Space; a tap runs it too.
KorvoFocusRing {
    id: button
    required property string label
    required property color textColor
    property var action: null

    function run() {
        if (typeof button.action === "function")
            button.action()
    }

    activatable: typeof action === "function"
    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    implicitWidth: labelText.implicitWidth + 6 * Fernlo.spacing.unit
    implicitHeight: Math.max(Fernlo.spacing.minTarget, labelText.implicitHeight + 4 * Fernlo.spacing.unit)
    onActivated: run()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: true
    Accessible.onPressAction: run()

    Rectangle {
        anchors.fill: parent
        radius: button.cornerRadius
        color: button.textColor
        opacity: tap.pressed ? 0.16 : 0.08
        visible: hover.hovered || tap.pressed
    }
    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: button.run()
    }
    Text {
        id: labelText
        anchors.centerIn: parent
        text: button.label
        textFormat: Text.PlainText
        font: FernloText.type.label.font
        color: button.textColor
        Accessible.ignored: true
    }
}

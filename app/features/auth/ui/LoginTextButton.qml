import QtQuick
import Korvo.DesignSystem

// A text-only button of the sign-in screen ("Forgot password?", "Back to
// sign in", the legal links): the label alone, underlined while hovered,
// with the design system's focus ring.
KorvoFocusRing {
    id: root

    required property string label
    property color textColor: Fernlo.colors.accent
    property font textFont: Fernlo.type.label.font

    signal clicked()

    activatable: enabled
    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    implicitWidth: text.implicitWidth + 4 * Fernlo.spacing.unit
    implicitHeight: Math.max(Fernlo.spacing.minTarget, text.implicitHeight)
    onActivated: root.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.focusable: enabled
    Accessible.onPressAction: if (root.enabled) root.clicked()

    Text {
        id: text
        anchors.centerIn: parent
        text: root.label
        textFormat: Text.PlainText
        font.family: root.textFont.family
        font.pixelSize: root.textFont.pixelSize
        font.weight: root.textFont.weight
        font.letterSpacing: root.textFont.letterSpacing
        font.underline: ink.containsMouse
        color: root.enabled ? root.textColor : Fernlo.colors.textMuted
        Accessible.ignored: true
    }

    MouseArea {
        id: ink
        anchors.fill: parent
        hoverEnabled: true
        enabled: root.enabled
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}

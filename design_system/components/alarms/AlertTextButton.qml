import QtQuick
import Korvo.DesignSystem

// A row card's action button, at least 48 by 48: a plain text button, or
// outlined for Acknowledge. Keyboard focus and activation go through the
// focus ring.
KorvoFocusRing {
    id: button

    required property string label
    property color textColor: Fernlo.colors.textSecondary
    property bool outlined: false
    property color outlineColor: "transparent"
    property real horizontalInset: 1.5 * Fernlo.spacing.unit

    signal clicked()

    cornerRadius: Fernlo.elevation.buttonRadius
    outset: 2
    implicitWidth: Math.max(48, caption.implicitWidth + 2 * horizontalInset)
    implicitHeight: 48
    onActivated: button.clicked()

    Accessible.role: Accessible.Button
    Accessible.name: label
    Accessible.onPressAction: button.clicked()

    Rectangle {
        anchors.fill: parent
        visible: button.outlined
        radius: Fernlo.elevation.buttonRadius
        color: "transparent"
        border.width: 1
        border.color: button.outlineColor
    }
    Text {
        id: caption
        anchors.centerIn: parent
        text: button.label
        textFormat: Text.PlainText
        font: FernloText.type.label.font
        color: button.textColor
        Accessible.ignored: true
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: button.clicked()
    }
}

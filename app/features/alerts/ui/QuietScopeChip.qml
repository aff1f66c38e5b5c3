import QtQuick
import Korvo.DesignSystem

// A scope chip of the mute sheet: tinted, with a thicker border and heavier
// text while selected; a tap, Enter or Space emits activated().
KorvoFocusRing {
    id: chip

    required property string label
    required property bool selected

    implicitWidth: text.implicitWidth + 2 * Fernlo.spacing.unit * 4
    implicitHeight: Math.max(36, text.implicitHeight + 2 * Fernlo.spacing.unit * 2)
    activatable: true
    cornerRadius: height / 2
    Accessible.role: Accessible.Button
    Accessible.name: chip.label
    Accessible.checkable: true
    Accessible.checked: chip.selected
    Accessible.onPressAction: chip.activated()

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.selected ? Fernlo.colors.accentTint
                             : tap.containsMouse ? Fernlo.colors.surfaceNested : "transparent"
        border.width: chip.selected ? 2 : 1
        border.color: chip.selected ? Fernlo.colors.accent : Fernlo.colors.border
    }
    Text {
        id: text
        anchors.centerIn: parent
        width: Math.min(implicitWidth, chip.width - 2 * Fernlo.spacing.unit * 4)
        text: chip.label
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font: chip.selected ? FernloText.type.labelStrong.font : FernloText.type.label.font
        color: chip.selected ? Fernlo.colors.textPrimary : Fernlo.colors.textSecondary
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.activated()
    }
}

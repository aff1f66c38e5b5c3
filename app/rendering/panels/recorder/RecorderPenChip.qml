import QtQuick
import Korvo.DesignSystem

// One chip of the full-screen recorder's pen rack: a dot in the pen colour
// (only its outline while the pen is hidden), the pen's short name and its
// last value; the whole chip fades to 40 % while hidden. A tap or Space
// toggles the pen.
Rectangle {
    id: chip
    required property int penIndex
    required property color penColor
    required property string seriesShort
    required property string lastText
    required property color lastColor
    required property bool hidden

    signal toggled(int penIndex)

    implicitWidth: row.implicitWidth + 20
    implicitHeight: Math.max(Fernlo.spacing.minTarget, row.implicitHeight + 12)
    radius: height / 2
    opacity: hidden ? 0.4 : 1.0
    color: area.containsMouse || area.pressed || activeFocus ? Qt.rgba(Fernlo.colors.textPrimary.r, Fernlo.colors.textPrimary.g, Fernlo.colors.textPrimary.b, area.pressed ? 0.14 : 0.08) : "transparent"
    border.color: Fernlo.colors.borderSubtle
    activeFocusOnTab: true
    Keys.onSpacePressed: chip.toggled(chip.penIndex)
    Keys.onReturnPressed: chip.toggled(chip.penIndex)

    Accessible.role: Accessible.CheckBox
    Accessible.name: seriesShort
    Accessible.checked: !hidden
    Accessible.onPressAction: chip.toggled(chip.penIndex)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        Rectangle {
            objectName: "korvo-recorder-chip-dot"
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 5
            color: chip.hidden ? "transparent" : chip.penColor
            border.width: 1.5
            border.color: chip.penColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.seriesShort
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: Fernlo.type.label.font
            color: Fernlo.colors.textSecondary
        }
        Text {
            objectName: "korvo-recorder-chip-last"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.lastText
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: Fernlo.type.bodyFigure.font
            color: chip.hidden ? Fernlo.colors.textMuted : chip.lastColor
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.toggled(chip.penIndex)
    }
}

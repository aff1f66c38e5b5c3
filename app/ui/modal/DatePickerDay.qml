import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// One cell of the date picker's month grid: the day number in a circle,
// filled when selected, outlined for today, dimmed outside the bounds.
Item {
    id: cell

    required property int index
    required property int day
    required property string label
    required property bool selectable
    required property bool selected
    required property bool today
    property bool focusShown: false
    property real size: 10 * Fernlo.spacing.unit

    signal picked(int index)

    width: size
    height: size

    Accessible.role: Accessible.Button
    Accessible.name: cell.label
    Accessible.ignored: cell.day === 0
    Accessible.onPressAction: if (cell.selectable) cell.picked(cell.index)

    Rectangle {
        objectName: "korvo-date-picker-day"
        visible: cell.day > 0
        anchors.centerIn: parent
        width: cell.size - Fernlo.spacing.unit
        height: width
        radius: width / 2
        color: cell.selected ? Fernlo.colorScheme.primary
                             : mouse.containsMouse && cell.selectable ? Fernlo.colors.neutralFill : "transparent"
        border.width: cell.focusShown ? Fernlo.effects.focusBorder.width : cell.today ? Fernlo.elevation.borderWidth : 0
        border.color: cell.focusShown ? Fernlo.effects.focusBorder.color : Fernlo.colorScheme.primary

        Text {
            anchors.centerIn: parent
            text: cell.day
            textFormat: Text.PlainText
            font: cell.selected ? Fernlo.type.labelStrong.font : Fernlo.type.bodySmall.font
            color: cell.selected ? Fernlo.colorScheme.onPrimary
                                 : cell.selectable ? Fernlo.colors.textPrimary : Fernlo.colors.textMuted
            opacity: cell.selectable ? 1 : 0.5
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: cell.selectable
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: cell.picked(cell.index)
    }
}

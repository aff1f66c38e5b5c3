import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The month view of the date picker: the month's name with buttons to the
// previous and next month, the weekday initials from Sunday, and six weeks
// of days. It takes the keyboard: arrows move the day, PageUp/PageDown the
// month, Enter chooses.
FocusScope {
    id: root

    required property KorvoCalendarModel calendar
    readonly property real cellSize: 10 * Fernlo.spacing.unit

    implicitWidth: 7 * cellSize
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: 7 * root.cellSize
        anchors.horizontalCenter: parent.horizontalCenter

        Item {
            width: parent.width
            height: Fernlo.spacing.minTarget

            Text {
                objectName: "korvo-date-picker-month"
                anchors.left: parent.left
                anchors.leftMargin: Fernlo.spacing.unit * 2
                anchors.verticalCenter: parent.verticalCenter
                text: root.calendar.monthLabel
                textFormat: Text.PlainText
                font: Fernlo.type.label.font
                color: Fernlo.colors.textPrimary
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                KorvoIconButton {
                    objectName: "korvo-date-picker-previous"
                    glyph: Icon.ChevronRight
                    contentItem.rotation: 180
                    tooltip: KorvoModal.previousMonthLabel
                    enabled: root.calendar.canShowPreviousMonth
                    opacity: enabled ? 1 : 0.38
                    onClicked: root.calendar.showPreviousMonth()
                }
                KorvoIconButton {
                    objectName: "korvo-date-picker-next"
                    glyph: Icon.ChevronRight
                    tooltip: KorvoModal.nextMonthLabel
                    enabled: root.calendar.canShowNextMonth
                    opacity: enabled ? 1 : 0.38
                    onClicked: root.calendar.showNextMonth()
                }
            }
        }

        Row {
            Repeater {
                model: root.calendar.weekdayInitials
                delegate: Text {
                    required property string modelData
                    width: root.cellSize
                    height: root.cellSize
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font: Fernlo.type.caption.font
                    color: Fernlo.colors.textMuted
                    Accessible.ignored: true
                }
            }
        }

        Grid {
            id: days
            objectName: "korvo-date-picker-grid"
            columns: 7
            focus: true
            activeFocusOnTab: true
            Keys.onPressed: event => event.accepted = root.calendar.handleKey(event.key)
            Accessible.role: Accessible.Table
            Accessible.name: root.calendar.monthLabel
            Accessible.description: root.calendar.selectedLabel

            Repeater {
                model: root.calendar
                delegate: DatePickerDay {
                    size: root.cellSize
                    focusShown: days.activeFocus && selected
                    onPicked: index => {
                        days.forceActiveFocus()
                        root.calendar.select(index)
                    }
                }
            }
        }
    }
}

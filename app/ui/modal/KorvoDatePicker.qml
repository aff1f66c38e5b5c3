import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The date picker dialog: the help text as header, the selected date, the
// month grid, then "Cancel" and "OK". OK and Enter choose the selected date.
KorvoDialog {
    id: root

    required property KorvoCalendarModel calendar
    required property string helpText

    KorvoModalBody {
        Text {
            objectName: "korvo-date-picker-help"
            text: root.helpText.length > 0 ? root.helpText : KorvoModal.selectDateLabel
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.labelSmall.font
            color: Fernlo.colors.textSecondary
        }
        Text {
            objectName: "korvo-date-picker-selected"
            topPadding: Fernlo.spacing.unit * 2
            bottomPadding: Fernlo.spacing.unit * 3
            text: root.calendar.selectedLabel
            textFormat: Text.PlainText
            font: Fernlo.type.figure.font
            color: Fernlo.colors.textPrimary
        }
        Rectangle {
            implicitHeight: Fernlo.elevation.borderWidth
            color: Fernlo.colors.borderSubtle
        }
        DatePickerGrid {
            focus: true
            calendar: root.calendar
        }

        actions: [
            KorvoButton {
                objectName: "korvo-date-picker-cancel"
                label: KorvoModal.cancelLabel
                variant: KorvoButtonVariant.Secondary
                onClicked: KorvoModalRoute.dismiss()
            },
            KorvoButton {
                objectName: "korvo-date-picker-ok"
                label: KorvoModal.okLabel
                variant: KorvoButtonVariant.Primary
                onClicked: root.calendar.choose()
            }
        ]
    }
}

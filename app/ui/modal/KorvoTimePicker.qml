import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The time-of-day picker dialog (24-hour): the help text as header, the hour
// and minute fields, then "Cancel" and "OK". Digits type, Up/Down step, Enter
// chooses; typing a full hour moves on to the minute.
KorvoDialog {
    id: root

    required property KorvoTimePickerModel picker
    required property string helpText

    KorvoModalBody {
        Text {
            objectName: "korvo-time-picker-help"
            bottomPadding: Fernlo.spacing.unit * 4
            text: root.helpText.length > 0 ? root.helpText : KorvoModal.enterTimeLabel
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.labelSmall.font
            color: Fernlo.colors.textSecondary
        }
        Item {
            implicitWidth: fields.implicitWidth
            implicitHeight: fields.implicitHeight

            Row {
                id: fields
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: Fernlo.spacing.unit * 2

                TimeField {
                    id: hourField
                    focus: true
                    picker: root.picker
                    which: KorvoTimePickerModel.Hour
                    text: root.picker.hourText
                    caption: KorvoModal.hourLabel
                }
                Text {
                    height: 18 * Fernlo.spacing.unit
                    verticalAlignment: Text.AlignVCenter
                    text: ":"
                    textFormat: Text.PlainText
                    font: Fernlo.type.figureXLarge.font
                    color: Fernlo.colors.textPrimary
                    Accessible.ignored: true
                }
                TimeField {
                    id: minuteField
                    picker: root.picker
                    which: KorvoTimePickerModel.Minute
                    text: root.picker.minuteText
                    caption: KorvoModal.minuteLabel
                }
            }

            // Typing a full hour moves the keyboard on to the minute.
            Connections {
                target: root.picker
                function onActiveFieldChanged() {
                    (root.picker.activeField === KorvoTimePickerModel.Hour ? hourField : minuteField).forceActiveFocus()
                }
            }
        }

        actions: [
            KorvoButton {
                objectName: "korvo-time-picker-cancel"
                label: KorvoModal.cancelLabel
                variant: KorvoButtonVariant.Secondary
                onClicked: KorvoModalRoute.dismiss()
            },
            KorvoButton {
                objectName: "korvo-time-picker-ok"
                label: KorvoModal.okLabel
                variant: KorvoButtonVariant.Primary
                onClicked: root.picker.choose()
            }
        ]
    }
}

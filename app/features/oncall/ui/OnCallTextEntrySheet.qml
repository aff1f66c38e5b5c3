import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// The one-line text entry sheet: the field (focused, pre-filled), an
// optional note, "Cancel" and the action, which takes the trimmed text and
// is enabled only while that is not empty. Enter submits the same way.
KorvoModalBody {
    id: root
    objectName: "oncall-text-entry"

    required property string actionLabel
    required property string fieldLabel
    property string initial
    property string note

    OnCallTextEntryModel {
        id: entry
        text: field.text
    }

    ColumnLayout {
        spacing: 0

        KorvoModalTextField {
            id: field
            objectName: "oncall-text-entry-field"
            Layout.fillWidth: true
            label: root.fieldLabel
            text: root.initial
            autoFocus: true
            onSubmitted: entry.submit(root)
        }

        Text {
            objectName: "oncall-text-entry-note"
            visible: root.note.length > 0
            Layout.fillWidth: true
            Layout.topMargin: Fernlo.spacing.sectionGap
            text: root.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
    }

    actions: [
        KorvoButton {
            objectName: "oncall-text-entry-cancel"
            label: entry.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "oncall-text-entry-submit"
            enabled: entry.canSubmit
            label: root.actionLabel
            variant: KorvoButtonVariant.Primary
            onClicked: entry.submit(root)
        }
    ]
}

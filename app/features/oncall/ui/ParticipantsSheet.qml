import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// Who is in a rotation and in what order: the member editor, a note on who
// stays on call (a warning when the holder is taken out), "Cancel" and
// "Save the order", which is always enabled.
KorvoModalBody {
    id: root
    objectName: "participants-sheet"
    required property rotationSheetInput input

    ParticipantsSheetModel {
        id: sheet
        input: root.input
    }

    title: sheet.title

    ColumnLayout {
        spacing: Fernlo.spacing.gap

        ParticipantEditor {
            Layout.fillWidth: true
            members: sheet.members
        }
        Text {
            objectName: "participants-sheet-note"
            Layout.fillWidth: true
            text: sheet.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: sheet.noteWarning ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
        }
    }

    actions: [
        KorvoButton {
            objectName: "participants-sheet-cancel"
            label: sheet.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "participants-sheet-save"
            label: sheet.saveLabel
            variant: KorvoButtonVariant.Primary
            onClicked: sheet.save(root)
        }
    ]
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The dialog of showKorvoConfirm: the title, the message, then "Cancel"
// (closes with false) and the confirm button (closes with true).
KorvoDialog {
    id: root

    required property string title
    required property string message
    required property string confirmLabel

    maxWidth: KorvoModal.dialogMaxWidth

    KorvoModalBody {
        title: root.title

        Text {
            objectName: "korvo-confirm-message"
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }

        actions: [
            KorvoButton {
                objectName: "korvo-confirm-cancel"
                label: KorvoModal.cancelLabel
                variant: KorvoButtonVariant.Secondary
                onClicked: KorvoModalRoute.close(false)
            },
            KorvoButton {
                objectName: "korvo-confirm-confirm"
                label: root.confirmLabel
                variant: KorvoButtonVariant.Primary
                tall: true
                onClicked: KorvoModalRoute.close(true)
            }
        ]
    }
}

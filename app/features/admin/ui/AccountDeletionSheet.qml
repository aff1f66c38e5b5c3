import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Admin

// Deleting one's own account: what deletion means and the confirmation,
// then the failure notice with "Try again", the demo account's refusal or
// the scheduled message.
KorvoModalBody {
    id: root
    objectName: "account-deletion-sheet"

    required property AccountDeletionSheetModel sheet

    title: sheet.title

    Column {
        spacing: 2 * Fernlo.spacing.unit

        Repeater {
            model: root.sheet.paragraphs

            Text {
                required property string modelData
                required property int index
                objectName: "account-deletion-paragraph-" + index
                width: parent.width
                text: modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: "account-deletion-notice"
            visible: text.length > 0
            width: parent.width
            text: root.sheet.notice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.warningText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    actions: [
        KorvoButton {
            objectName: "account-deletion-cancel"
            visible: root.sheet.offersCancel
            label: root.sheet.cancelLabel
            variant: KorvoButtonVariant.Secondary
            enabled: !root.sheet.sending
            onClicked: root.KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "account-deletion-primary"
            label: root.sheet.primaryLabel
            variant: KorvoButtonVariant.Primary
            enabled: !root.sheet.sending
            busy: root.sheet.sending
            onClicked: {
                if (root.sheet.primaryCloses)
                    root.KorvoModalRoute.close(true)
                else
                    root.sheet.send()
            }
        }
    ]
}

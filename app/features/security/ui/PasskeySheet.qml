import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Security

// One passkey's sheet: its facts, its name (saved with "Save") and
// "Remove passkey". It closes itself once a change went through.
KorvoModalBody {
    id: sheet

    required property passkeyValue passkey
    readonly property PasskeySheetModel model: PasskeySheetModel {
        passkey: sheet.passkey
        onCloseRequested: sheet.finish()
    }

    function finish() {
        KorvoModalRoute.close(true)
    }

    objectName: "passkey-sheet"
    title: model.title

    Column {
        spacing: Fernlo.spacing.panelPadding

        Text {
            objectName: "passkey-sheet-subtitle"
            anchors.left: parent.left
            anchors.right: parent.right
            visible: text.length > 0
            text: sheet.model.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textSecondary
        }
        SecurityNameField {
            id: field
            anchors.left: parent.left
            anchors.right: parent.right
            label: sheet.model.nameLabel
            text: sheet.model.name
            errorText: sheet.model.error
            enabled: !sheet.model.busy
            onSubmitted: sheet.model.rename(field.currentText)
        }
    }

    actions: [
        KorvoButton {
            objectName: "passkey-sheet-remove"
            label: sheet.model.removeLabel
            variant: KorvoButtonVariant.Secondary
            enabled: !sheet.model.busy
            onClicked: sheet.model.remove(sheet)
        },
        KorvoButton {
            objectName: "passkey-sheet-save"
            label: sheet.model.saveLabel
            variant: KorvoButtonVariant.Primary
            tall: true
            busy: sheet.model.busy
            enabled: !sheet.model.busy
            onClicked: sheet.model.rename(field.currentText)
        }
    ]
}

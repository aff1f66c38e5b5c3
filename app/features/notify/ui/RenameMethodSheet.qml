import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Notify

// The rename sheet: one name field; closes with the name, trimmed.
KorvoModalBody {
    id: sheet
    objectName: "rename-method-sheet"

    required property string currentLabel
    required property string display

    title: form.title

    RenameSheetModel {
        id: form
        currentLabel: sheet.currentLabel
        display: sheet.display
        onCloseRequested: result => sheet.KorvoModalRoute.close(result)
        onFocusRequested: nameField.focusField()
    }

    Component.onCompleted: nameField.focusField()

    Column {
        spacing: Fernlo.spacing.panelPadding

        NotifyTextField {
            id: nameField
            width: parent.width
            fieldName: "rename-method-name"
            label: form.nameLabel
            text: form.name
            message: form.message
            onEdited: text => form.name = text
            onSubmitted: form.submit()
        }
        NotifyCaption {
            objectName: "rename-method-caption"
            width: parent.width
            text: form.caption
        }
    }

    actions: [
        KorvoButton {
            objectName: "rename-method-cancel"
            label: form.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: sheet.KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "rename-method-save"
            label: form.submitLabel
            variant: KorvoButtonVariant.Primary
            onClicked: form.submit()
        }
    ]
}

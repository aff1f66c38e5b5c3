import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Notify

// The add sheet: the destination and its name, checked only on submit;
// closes with {label, value}, trimmed.
KorvoModalBody {
    id: sheet
    objectName: "add-method-sheet"

    required property addMethodSpec spec

    title: form.title

    AddMethodSheetModel {
        id: form
        spec: sheet.spec
        onCloseRequested: result => sheet.KorvoModalRoute.close(result)
        onFocusRequested: field => (field === 0 ? destinationField : nameField).focusField()
    }

    Component.onCompleted: destinationField.focusField()

    Column {
        spacing: Fernlo.spacing.panelPadding

        NotifyTextField {
            id: destinationField
            width: parent.width
            fieldName: "add-method-destination"
            label: form.fieldLabel
            text: form.destination
            help: form.help
            placeholder: form.placeholder
            prefix: form.prefix
            message: form.destinationMessage
            inputMethodHints: form.inputHints
            onEdited: text => form.destination = text
            onSubmitted: nameField.focusField()
        }
        NotifyTextField {
            id: nameField
            width: parent.width
            fieldName: "add-method-name"
            label: form.nameLabel
            text: form.name
            message: form.nameMessage
            onEdited: text => form.name = text
            onSubmitted: form.submit()
        }
        NotifyCaption {
            objectName: "add-method-caption"
            width: parent.width
            text: form.caption
        }
        NotifyCaption {
            objectName: "add-method-disclaimer"
            width: parent.width
            text: form.disclaimer
        }
    }

    actions: [
        KorvoButton {
            objectName: "add-method-cancel"
            label: form.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: sheet.KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "add-method-submit"
            label: form.submitLabel
            variant: KorvoButtonVariant.Primary
            onClicked: form.submit()
        }
    ]
}

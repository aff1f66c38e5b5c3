import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Security

// Names a further passkey once the step-up was verified, then creates it.
KorvoModalBody {
    id: body

    required property string challengeId
    readonly property AddPasskeyModel model: AddPasskeyModel {
        challengeId: body.challengeId
        onCloseRequested: body.finish()
    }

    function finish() {
        KorvoModalRoute.close(true)
    }
    function cancel() {
        KorvoModalRoute.dismiss()
    }

    objectName: "add-passkey-body"
    title: model.title
    Component.onCompleted: field.focusField()

    SecurityNameField {
        id: field
        label: body.model.nameLabel
        errorText: body.model.error
        enabled: !body.model.busy
        onSubmitted: body.model.create(field.currentText)
    }

    actions: [
        KorvoButton {
            objectName: "add-passkey-cancel"
            label: body.model.cancelLabel
            variant: KorvoButtonVariant.Secondary
            enabled: !body.model.busy
            onClicked: body.cancel()
        },
        KorvoButton {
            objectName: "add-passkey-create"
            label: body.model.createLabel
            variant: KorvoButtonVariant.Primary
            tall: true
            busy: body.model.busy
            enabled: !body.model.busy
            onClicked: body.model.create(field.currentText)
        }
    ]
}

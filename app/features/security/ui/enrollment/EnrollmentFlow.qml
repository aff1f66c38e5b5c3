import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Security

// The two-step verification set-up inside its modal: the step the model is
// on, drawn as one modal body. Closes the modal with the model's result.
KorvoModalBody {
    id: flow
    objectName: "enrollment-flow"

    property bool startAtPasskey: false

    readonly property bool onWhy: flowModel.step === EnrollmentFlowModel.Why
    readonly property bool onPasskey: flowModel.step === EnrollmentFlowModel.Passkey
    readonly property bool onBackup: flowModel.step === EnrollmentFlowModel.Backup
    readonly property bool onDone: flowModel.step === EnrollmentFlowModel.Done
    readonly property bool showsForm: onPasskey && !flowModel.passkeyUnavailable
    readonly property real gap: Fernlo.spacing.contentPadding

    title: flowModel.title

    EnrollmentFlowModel {
        id: flowModel
        startAtPasskey: flow.startAtPasskey
        view: flow
        onCloseRequested: result => flow.KorvoModalRoute.close(result)
    }

    // why
    EnrollmentParagraph { visible: flow.onWhy; text: EnrollmentTexts.whyIntro }
    Item { visible: flow.onWhy; implicitHeight: flow.gap }
    EnrollmentParagraph { visible: flow.onWhy; text: flowModel.whyDetail }

    // passkey
    EnrollmentParagraph {
        objectName: "enrollment-cannot-create"
        visible: flow.onPasskey && flowModel.passkeyUnavailable
        text: EnrollmentTexts.cannotCreate
    }
    EnrollmentParagraph { visible: flow.showsForm; text: flowModel.passkeyIntro }
    Item { visible: flow.showsForm; implicitHeight: flow.gap }
    EnrollmentNameField {
        visible: flow.showsForm
        enabled: !flowModel.busy
        text: flowModel.name
        onEdited: value => flowModel.name = value
        onSubmitted: flowModel.createPasskey()
    }
    Item { visible: flow.showsForm && flowModel.errorText.length > 0; implicitHeight: Fernlo.spacing.unit }
    EnrollmentParagraph {
        objectName: "enrollment-error"
        visible: flow.showsForm && flowModel.errorText.length > 0
        error: true
        text: flowModel.errorText
    }

    // backup
    EnrollmentParagraph { visible: flow.onBackup; text: EnrollmentTexts.backupIntro }
    Item { visible: flow.onBackup; implicitHeight: flow.gap }
    EnrollmentParagraph {
        objectName: "enrollment-backup-status"
        visible: flow.onBackup
        text: flowModel.backupSentence
    }

    // done
    EnrollmentParagraph { visible: flow.onDone; text: EnrollmentTexts.doneText }

    actions: [
        KorvoButton {
            visible: flow.onWhy
            label: EnrollmentTexts.notNow
            variant: KorvoButtonVariant.Secondary
            onClicked: flowModel.cancel()
        },
        KorvoButton {
            visible: flow.onWhy
            label: EnrollmentTexts.continueLabel
            variant: KorvoButtonVariant.Primary
            onClicked: flowModel.proceed()
        },
        KorvoButton {
            visible: flow.onPasskey && flowModel.passkeyUnavailable
            label: EnrollmentTexts.close
            variant: KorvoButtonVariant.Secondary
            onClicked: flowModel.cancel()
        },
        KorvoButton {
            objectName: "enrollment-passkey-secondary"
            visible: flow.showsForm
            enabled: !flowModel.busy
            label: flowModel.passkeySecondaryLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: flowModel.passkeySecondary()
        },
        KorvoButton {
            objectName: "enrollment-create"
            visible: flow.showsForm
            enabled: flowModel.createEnabled
            busy: flowModel.busy
            label: EnrollmentTexts.createPasskey
            variant: KorvoButtonVariant.Primary
            onClicked: flowModel.createPasskey()
        },
        KorvoButton {
            visible: flow.onBackup && flowModel.offersVerify
            label: EnrollmentTexts.verifyNow
            variant: KorvoButtonVariant.Secondary
            onClicked: flowModel.verifyPhone()
        },
        KorvoButton {
            visible: flow.onBackup
            label: EnrollmentTexts.continueLabel
            variant: KorvoButtonVariant.Primary
            onClicked: flowModel.toDone()
        },
        KorvoButton {
            visible: flow.onDone
            label: EnrollmentTexts.done
            variant: KorvoButtonVariant.Primary
            onClicked: flowModel.finish()
        }
    ]
}

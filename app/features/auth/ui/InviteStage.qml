import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The invitation: choose a first password for the invited address, or learn
// that the link has expired.
Column {
    id: root

    required property LoginViewModel model

    spacing: Fernlo.spacing.panelPadding

    StageHeading {
        text: AuthTexts.inviteTitle
    }
    StageLine {
        objectName: "korvo-login-address"
        text: root.model.inviteAddressLine
    }

    StageLine {
        objectName: "korvo-login-link-expired"
        visible: root.model.inviteInvalid
        text: AuthTexts.inviteExpired
        color: Fernlo.colorScheme.error
    }

    NewPasswordFields {
        visible: !root.model.inviteInvalid
        width: root.width
        model: root.model
        onSubmitted: root.model.completeInvite()
    }
    StageLine {
        objectName: "korvo-login-failure"
        visible: !root.model.inviteInvalid && text.length > 0
        text: root.model.inviteError
        color: Fernlo.colorScheme.error
    }
    KorvoButton {
        objectName: "korvo-login-main"
        visible: !root.model.inviteInvalid
        width: root.width
        tall: true
        label: AuthTexts.setPasswordAndSignIn
        variant: KorvoButtonVariant.Primary
        busy: root.model.busy
        enabled: !root.model.busy
        onClicked: root.model.completeInvite()
    }

    LoginTextButton {
        objectName: "korvo-login-back"
        x: (root.width - width) / 2
        label: AuthTexts.backToSignIn
        enabled: !root.model.busy
        onClicked: root.model.leaveInviteStage()
    }
}

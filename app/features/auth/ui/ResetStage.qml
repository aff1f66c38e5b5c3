import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The password reset opened from a reset link: choose the new password, or,
// when the link has expired, ask for a new one. Everything is locked while
// a flow runs or a link is being sent.
Column {
    id: root

    required property LoginViewModel model

    spacing: Fernlo.spacing.panelPadding

    StageHeading {
        text: AuthTexts.resetTitle
    }
    StageLine {
        objectName: "korvo-login-address"
        text: root.model.resetAddress
    }

    StageLine {
        objectName: "korvo-login-link-expired"
        visible: root.model.resetLinkInvalid
        text: AuthTexts.resetLinkExpired
        color: Fernlo.colorScheme.error
    }
    StageLine {
        objectName: "korvo-login-error-notice"
        visible: root.model.resetLinkInvalid && text.length > 0
        text: root.model.errorNotice
        color: Fernlo.colorScheme.error
    }
    KorvoButton {
        objectName: "korvo-login-new-link"
        visible: root.model.resetLinkInvalid
        width: root.width
        tall: true
        label: AuthTexts.emailMeNewLink
        variant: KorvoButtonVariant.Primary
        busy: root.model.sendingResetLink
        enabled: !root.model.resetLocked
        onClicked: root.model.emailNewResetLink()
    }

    NewPasswordFields {
        visible: !root.model.resetLinkInvalid
        width: root.width
        model: root.model
        locked: root.model.resetLocked
        onSubmitted: root.model.resetPassword()
    }
    StageLine {
        objectName: "korvo-login-failure"
        visible: !root.model.resetLinkInvalid && text.length > 0
        text: root.model.resetError
        color: Fernlo.colorScheme.error
    }
    KorvoButton {
        objectName: "korvo-login-main"
        visible: !root.model.resetLinkInvalid
        width: root.width
        tall: true
        label: AuthTexts.setPasswordAndSignIn
        variant: KorvoButtonVariant.Primary
        busy: root.model.busy
        enabled: !root.model.resetLocked
        onClicked: root.model.resetPassword()
    }

    LoginTextButton {
        objectName: "korvo-login-back"
        x: (root.width - width) / 2
        label: AuthTexts.backToSignIn
        enabled: !root.model.resetLocked
        onClicked: root.model.leaveResetStage()
    }
}

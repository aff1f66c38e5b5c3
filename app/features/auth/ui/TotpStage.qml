import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The authenticator code that follows a passkey sign-in on accounts with an
// authenticator app.
Column {
    id: root

    required property LoginViewModel model

    spacing: Fernlo.spacing.panelPadding
    Component.onCompleted: codeField.focusField()

    StageHeading {
        text: AuthTexts.totpTitle
    }
    StageLine {
        text: AuthTexts.totpText
    }

    LoginTextField {
        id: codeField
        objectName: "korvo-login-code"
        width: root.width
        label: AuthTexts.sixDigitCode
        text: root.model.totpCode
        enabled: !root.model.busy
        input.maximumLength: 6
        input.validator: TotpCodeValidator {}
        input.inputMethodHints: Qt.ImhDigitsOnly
        onEdited: value => root.model.totpCode = value
        onSubmitted: root.model.continueTotp()
    }

    StageLine {
        objectName: "korvo-login-failure"
        text: root.model.totpFailure
        color: Fernlo.colorScheme.error
    }

    KorvoButton {
        objectName: "korvo-login-main"
        width: root.width
        tall: true
        label: AuthTexts.continueLabel
        variant: KorvoButtonVariant.Primary
        busy: root.model.busy
        enabled: !root.model.busy
        onClicked: root.model.continueTotp()
    }
    LoginTextButton {
        objectName: "korvo-login-back"
        x: (root.width - width) / 2
        label: AuthTexts.backToSignIn
        enabled: !root.model.busy
        onClicked: root.model.backFromTotp()
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The sign-in stage: the e-mail, then (for password accounts) the password
// with its forgotten-password link, the notices and failure line, the main
// button and the demo.
Column {
    id: root

    required property LoginViewModel model

    function focusEmail() {
        emailField.focusField()
    }

    spacing: Fernlo.spacing.panelPadding
    // Typing starts in the field the stage asks for.
    Component.onCompleted: {
        if (root.model.passwordStep)
            passwordField.focusField()
        else
            emailField.focusField()
    }

    KorvoButton {
        objectName: "korvo-login-passkey"
        visible: root.model.passkeyOffered
        width: root.width
        label: AuthTexts.signInWithPasskey
        variant: KorvoButtonVariant.Primary
        busy: root.model.passkeyButtonBusy
        enabled: !root.model.busy
        onClicked: root.model.signInWithPasskey()
    }
    StageLine {
        visible: root.model.passkeyOffered
        text: AuthTexts.orWithEmail
        color: Fernlo.colors.textMuted
    }

    LoginTextField {
        id: emailField
        objectName: "korvo-login-email"
        width: root.width
        label: AuthTexts.email
        text: root.model.email
        errorText: root.model.emailError
        enabled: !root.model.busy
        input.inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
        onEdited: value => root.model.email = value
        onSubmitted: {
            root.model.submitEmail()
            if (root.model.passwordStep)
                passwordField.focusField()
        }
    }

    LoginTextButton {
        objectName: "korvo-login-change-email"
        visible: root.model.passwordStep
        label: AuthTexts.useDifferentEmail
        enabled: !root.model.busy
        onClicked: root.model.changeEmail()
    }
    // Made when the password step first shows: the e-mail step, which the
    // form opens with, does without the field and its switch.
    Loader {
        id: passwordField
        visible: root.model.passwordStep
        width: root.width

        readonly property bool wanted: root.model.passwordStep

        function make() {
            if (!item)
                setSource(Qt.resolvedUrl("RevealPasswordField.qml"), {
                    objectName: "korvo-login-password",
                    label: AuthTexts.password,
                    controller: root.model.password
                })
        }
        function focusField() {
            make()
            item.focusField()
        }

        onWantedChanged: {
            if (wanted)
                make()
        }
        Component.onCompleted: {
            if (wanted)
                make()
        }
        onLoaded: {
            item.controller = Qt.binding(() => root.model.password)
            item.errorText = Qt.binding(() => root.model.passwordError)
            item.enabled = Qt.binding(() => !root.model.busy)
            item.submitted.connect(() => root.model.signIn())
        }
    }
    LoginTextButton {
        objectName: "korvo-login-forgot"
        visible: root.model.passwordStep
        x: root.width - width
        label: AuthTexts.forgotPassword
        enabled: root.model.forgotPasswordEnabled
        onClicked: root.model.forgotPassword()
    }

    StageLine {
        objectName: "korvo-login-notice"
        text: root.model.notice
    }
    StageLine {
        objectName: "korvo-login-error-notice"
        text: root.model.errorNotice
        color: Fernlo.colorScheme.error
    }

    StageLine {
        visible: root.model.showsResetRequired
        text: AuthTexts.passwordWasReset
        color: Fernlo.colorScheme.error
    }
    KorvoButton {
        objectName: "korvo-login-reset-required"
        visible: root.model.showsResetRequired
        width: root.width
        label: AuthTexts.emailMeResetLink
        variant: KorvoButtonVariant.Secondary
        busy: root.model.sendingResetLink
        enabled: !root.model.busy && !root.model.sendingResetLink
        onClicked: root.model.emailResetLink()
    }
    StageLine {
        objectName: "korvo-login-failure"
        text: root.model.failureLine
        color: Fernlo.colorScheme.error
    }

    KorvoButton {
        objectName: "korvo-login-main"
        width: root.width
        tall: true
        label: root.model.mainButtonLabel
        variant: KorvoButtonVariant.Primary
        busy: root.model.mainButtonBusy
        enabled: !root.model.busy
        onClicked: root.model.mainAction()
    }
    KorvoButton {
        objectName: "korvo-login-demo"
        visible: root.model.demoOffered
        width: root.width
        label: AuthTexts.viewDemo
        variant: KorvoButtonVariant.Secondary
        busy: root.model.demoButtonBusy
        enabled: !root.model.busy
        onClicked: root.model.viewDemo()
    }
}

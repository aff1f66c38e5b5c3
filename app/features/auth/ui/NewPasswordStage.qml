import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The new password that the identity provider asks for at a first sign-in.
Column {
    id: root

    required property LoginViewModel model

    spacing: Fernlo.spacing.panelPadding

    Rectangle {
        objectName: "korvo-login-new-password-panel"
        width: root.width
        height: panelText.implicitHeight + 2 * Fernlo.spacing.cardPadding
        radius: Fernlo.elevation.cardRadius
        color: Fernlo.colors.hasAccentTint ? Fernlo.colors.accentTint : Fernlo.colors.surfaceRaised
        border.width: Fernlo.elevation.borderWidth
        border.color: Fernlo.colors.accent

        Column {
            id: panelText
            x: Fernlo.spacing.cardPadding
            y: Fernlo.spacing.cardPadding
            width: parent.width - 2 * Fernlo.spacing.cardPadding
            spacing: Fernlo.spacing.unit

            Text {
                width: parent.width
                text: AuthTexts.newPasswordTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.labelStrong.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: AuthTexts.newPasswordText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.bodySmall.font
                color: Fernlo.colors.textSecondary
            }
        }
    }

    NewPasswordFields {
        width: root.width
        model: root.model
        onSubmitted: root.model.setNewPassword()
    }

    StageLine {
        objectName: "korvo-login-failure"
        text: root.model.newPasswordFailure
        color: Fernlo.colorScheme.error
    }

    KorvoButton {
        objectName: "korvo-login-main"
        width: root.width
        tall: true
        label: AuthTexts.setPasswordAndSignIn
        variant: KorvoButtonVariant.Primary
        busy: root.model.busy
        enabled: !root.model.busy
        onClicked: root.model.setNewPassword()
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Auth

// The new password and its confirmation, as the new-password, invitation and
// reset stages ask for them. Submitting the confirmation submits the stage.
Column {
    id: root

    required property LoginViewModel model
    property bool locked: model.busy

    signal submitted()

    spacing: Fernlo.spacing.panelPadding

    RevealPasswordField {
        objectName: "korvo-login-new-password"
        width: root.width
        label: AuthTexts.newPassword
        helperText: AuthTexts.newPasswordRules
        controller: root.model.newPassword
        errorText: root.model.newPasswordError
        enabled: !root.locked
        onSubmitted: confirmField.focusField()
    }
    RevealPasswordField {
        id: confirmField
        objectName: "korvo-login-confirm-password"
        width: root.width
        label: AuthTexts.confirmNewPassword
        controller: root.model.confirmPassword
        errorText: root.model.confirmError
        enabled: !root.locked
        onSubmitted: root.submitted()
    }
}

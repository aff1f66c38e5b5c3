pragma Singleton
import QtQml

// The sign-in and splash screens' fixed labels. The sentences that depend on
// state come from the view models (logintexts.h).
QtObject {
    readonly property string brandName: "Fernlo"
    readonly property string signInWithPasskey: "Sign in with a passkey"
    readonly property string orWithEmail: "or with your email"
    readonly property string email: "Email"
    readonly property string useDifferentEmail: "Use a different email"
    readonly property string password: "Password"
    readonly property string forgotPassword: "Forgot password?"
    readonly property string passwordWasReset: "Your password was reset. We'll email you a link to choose a new one."
    readonly property string emailMeResetLink: "Email me a reset link"
    readonly property string viewDemo: "View demo"
    readonly property string newPasswordTitle: "One login for everything"
    readonly property string newPasswordText: "Your monitoring and alerting logins are now one. Set a new password — it works for both."
    readonly property string newPassword: "New password"
    readonly property string newPasswordRules: "At least 12 characters, with a mix of cases, a number, and a symbol."
    readonly property string confirmNewPassword: "Confirm new password"
    readonly property string setPasswordAndSignIn: "Set password & sign in"
    readonly property string totpTitle: "Enter your authenticator code"
    readonly property string totpText: "Your passkey was accepted. Your account also uses an authenticator app — type its 6-digit code."
    readonly property string sixDigitCode: "6-digit code"
    readonly property string continueLabel: "Continue"
    readonly property string backToSignIn: "Back to sign in"
    readonly property string inviteTitle: "Welcome to Fernlo Korvo"
    readonly property string inviteExpired: "This invite link has expired or was already used. Ask your Fernlo administrator to send a new one."
    readonly property string resetTitle: "Choose a new password"
    readonly property string resetLinkExpired: "This reset link has expired or was already used."
    readonly property string emailMeNewLink: "Email me a new link"
    readonly property string legalSeparator: "·"
    // The text fields' context menu.
    readonly property string cut: "Cut"
    readonly property string copy: "Copy"
    readonly property string paste: "Paste"
    readonly property string selectAll: "Select all"
}

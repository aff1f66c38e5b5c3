/*
 * Supplies the user-facing English sentences of the sign-in flow as shared constants, plus small
 * functions for the sentences that need a value spliced in. The field rules return some of them as
 * errors, and the view model shows others as button labels, dialog text and notices. The constants
 * are inline, so several sources can include the header and still share one object for each
 * sentence. The functions build a new string on each call and insert the argument unchanged, so
 * trimming is up to the caller.
 */
#pragma once
// The sentences that the sign-in screen's C++ chooses. The fixed labels that
// the views only lay out are in AuthTexts.qml.

#include <QString>

namespace korvo::auth::texts {

using namespace Qt::StringLiterals;

// Field rules.
inline const QString enterEmail = u"Enter your email"_s;
inline const QString enterValidEmail = u"Enter a valid email"_s;
inline const QString enterPassword = u"Enter your password"_s;
inline const QString enterNewPassword = u"Enter a new password"_s;
// The number in this sentence repeats the literal 12 in validateNewPassword(); change both
// together.
inline const QString useTwelveCharacters = u"Use at least 12 characters"_s;
// This hint and the three after it come up one at a time, because the password rule stops at the
// first class that is missing.
inline const QString addUppercase = u"Add an uppercase letter"_s;
inline const QString addLowercase = u"Add a lowercase letter"_s;
inline const QString addNumber = u"Add a number"_s;
inline const QString addSymbol = u"Add a symbol"_s;
inline const QString reenterNewPassword = u"Re-enter the new password"_s;
inline const QString passwordsDontMatch = u"Passwords don't match"_s;

// Sign-in stage.
inline const QString signIn = u"Sign in"_s;
inline const QString continueLabel = u"Continue"_s;
// forgotPassword() shows this for a malformed e-mail as well as for an empty one.
inline const QString enterEmailAboveFirst = u"Enter your email above first."_s;
// Title, message and confirm label fill the confirmation spec by position, in that order.
inline const QString resetLinkTitle = u"Email a reset link?"_s;
inline const QString resetLinkConfirm = u"Send link"_s;
[[nodiscard]] inline QString resetLinkMessage(const QString &email)
{
    return u"We'll send a link to choose a new password to "_s + email
        + u". Your current password keeps working until you use it."_s;
}
// The closing full stop is added after the address, so the argument should not bring its own.
[[nodiscard]] inline QString resetLinkSent(const QString &email)
{
    return u"Check your email. We sent a link to reset your password to "_s + email + u"."_s;
}
// Also covers a send that throws, which sendResetLink() treats like a refused one.
inline const QString resetLinkNotSent = u"Couldn't send the link. Please try again in a moment."_s;
inline const QString unreachable = u"Couldn't reach Fernlo. Check your connection and try again."_s;
inline const QString demoFailed = u"Demo sign-in failed. Please try again."_s;
inline const QString tooManyAttempts = u"Too many sign-in attempts just now. Try again in a moment."_s;
inline const QString passkeyTurnedOff = u"Passkey sign-in is turned off for this account. Use your password."_s;
inline const QString passkeyDidntWork = u"Passkey sign-in didn't work. Try again, or continue with your email."_s;
inline const QString signInFailed = u"Sign-in failed. Check your details and try again."_s;
inline const QString sessionExpired = u"Your session expired. Sign in again."_s;

// The failures of the session notifier that the screen words differently.
inline const QString tooManyPasskeySignIns = u"Too many passkey sign-ins"_s;
inline const QString passkeySignInOff = u"Passkey sign-in is off for this account"_s;

// New-password and authenticator-code stages.
inline const QString newPasswordFailed = u"Couldn't set your password. Make sure it meets the rules and try again."_s;
inline const QString codeNotAccepted = u"That code wasn't accepted. Try again."_s;

// Invitation and reset stages.
[[nodiscard]] inline QString choosePasswordFor(const QString &email)
{
    return u"Choose a password for "_s + email;
}
inline const QString invitePasswordSet = u"Your password is set. Sign in to continue."_s;
inline const QString passwordPolicy = u"That password doesn't meet the rules. Try a different one."_s;
inline const QString inviteFailed = u"Couldn't set your password. Check your connection and try again."_s;
inline const QString resetPasswordSet = u"Password updated. Sign in with your new password."_s;
inline const QString resetFailed = u"Couldn't reset your password. Check your connection and try again."_s;

// The password field's switch.
inline const QString showPassword = u"Show password"_s;
inline const QString hidePassword = u"Hide password"_s;

// Legal links.
inline const QString privacyPolicy = u"Privacy Policy"_s;
inline const QString termsOfService = u"Terms of Service"_s;
[[nodiscard]] inline QString couldntOpen(const QString &label)
{
    return u"Couldn't open "_s + label;
}

} // namespace korvo::auth::texts

/*
 * Gathers the section's fixed wording as shared inline constants, with small functions for the
 * sentences that carry a name, title or day. The functions only join strings: what they get goes
 * in unchanged, so callers pass text that is already formatted and not empty. Card models and
 * SecuritySection read these directly, so an edit here changes each place that uses the text.
 */
#pragma once
// The fixed texts of the "Sign-in & verification" section's cards and
// sheets. The sentences built from the overview live in securitytexts.h.

#include <QString>

namespace korvo::securityui {

using namespace Qt::StringLiterals;

// The section.
inline const QString sectionTitle = u"Sign-in & verification"_s;
inline const QString sectionDescription = u"Passkeys, codes and the devices that can verify it is you."_s;
// A code point, not a text; SecuritySection::icon casts it to int for QML.
inline constexpr char32_t sectionIcon = 0xE1FF; // Lucide shield-check

// Cards.
inline const QString passkeysTitle = u"Passkeys"_s;
inline const QString passkeysCaption =
    u"A passkey signs you in and verifies a command with Face ID, Touch ID or your screen lock. Keep one on each device you use."_s;
// Read in two places: SecuritySection exposes it to QML and PasskeyLoginBodyModel titles its row
// with it.
inline const QString passkeyLoginTitle = u"Sign in with passkey"_s;
inline const QString approvalDevicesTitle = u"Devices that can approve"_s;
inline const QString approvalDevicesCaption =
    u"A device can approve requests from your other devices once you've signed in or verified with a passkey on it."_s;
inline const QString mobileNumberTitle = u"Mobile number"_s;
inline const QString mobileNumberCaption =
    u"A texted code backs up your passkey. Your on-call text number is used automatically; a manager can also add one from the Team page."_s;
inline const QString emailCodesTitle = u"Email codes"_s;

// Passkeys card.
inline const QString demoNotice =
    u"This is a shared demo account, so its sign-in and verification settings can't be changed. On your own account, this is where you add passkeys and choose how you prove it's you."_s;
inline const QString passkeyFallbackName = u"Passkey"_s;
inline const QString noPasskeys = u"No passkeys yet"_s;
inline const QString noPasskeysSubtitle = u"Commands stay off until you add one."_s;
inline const QString noPasskeysDemoSubtitle = u"The shared demo account has no passkeys."_s;
inline const QString addPasskeyRow = u"Add a passkey on this device"_s;
inline const QString verifyBeforeAdding = u"Verify before adding a passkey"_s;
inline const QString verifyBeforeRemoving = u"Verify before removing"_s;
inline const QString couldNotVerify = u"Couldn't verify."_s;

// Add-passkey sheet.
inline const QString addPasskeyTitle = u"Add a passkey"_s;
inline const QString addPasskeyNameLabel = u"Name this passkey"_s;
inline const QString cancel = u"Cancel"_s;
inline const QString createPasskey = u"Create passkey"_s;
inline const QString nameRequired = u"Give this passkey a name."_s;

// One passkey's sheet.
inline const QString passkeyNameLabel = u"Name"_s;
inline const QString removePasskey = u"Remove passkey"_s;
inline const QString save = u"Save"_s;
inline const QString removePasskeyTitle = u"Remove this passkey?"_s;
inline const QString remove = u"Remove"_s;
// "\"<name>\" will no longer sign you in or verify a command. …"
[[nodiscard]] inline QString removePasskeyMessage(const QString &name)
{
    // The quotes belong to the sentence, so pass the bare name: Laptop gives "Laptop" will no
    // longer sign you in, with the quotes around the name.
    return u"\""_s + name
        + u"\" will no longer sign you in or verify a command. If it is your last passkey, commands switch off until you add another."_s;
}

// Approval devices card.
inline const QString noDevices = u"No devices yet"_s;
// Visible counterpart of thisDeviceSpokenLabel; change the two wordings together.
inline const QString thisDevicePill = u"This device"_s;
inline const QString removedDevices = u"Removed devices"_s;
inline const QString allowAgain = u"Allow again"_s;
inline const QString removeThisDeviceTitle = u"Remove this device?"_s;
// Names no device, unlike removeDeviceMessage, which starts with the title.
inline const QString removeThisDeviceMessage =
    u"This device will no longer approve requests from your other devices. It won't be added back until you allow it again here."_s;
// A row's semantic label is read instead of its title, so the title has to be repeated here:
// "Kitchen tablet" becomes "Kitchen tablet, this device".
[[nodiscard]] inline QString thisDeviceSpokenLabel(const QString &title) { return title + u", this device"_s; }
// `day` comes as finished text: "3 May" gives "Removed 3 May".
[[nodiscard]] inline QString removedOn(const QString &day) { return u"Removed "_s + day; }
[[nodiscard]] inline QString removeDeviceTitle(const QString &title) { return u"Remove "_s + title + u"?"_s; }
[[nodiscard]] inline QString removeDeviceMessage(const QString &title)
{
    // The title opens the sentence and its first letter is left as it is, so "kitchen tablet"
    // would start in lower case.
    return title
        + u" will no longer approve requests from your other devices. It won't be added back until you allow it again here."_s;
}
[[nodiscard]] inline QString couldNotAllow(const QString &title)
{
    // "Kitchen tablet" gives "Couldn't allow Kitchen tablet again. Please try again."
    return u"Couldn't allow "_s + title + u" again. Please try again."_s;
}
[[nodiscard]] inline QString couldNotRemove(const QString &title)
{
    return u"Couldn't remove "_s + title + u". Please try again."_s;
}

// Mobile number card.
inline const QString noMobileNumber = u"No mobile number"_s;
inline const QString noNumberDemo = u"The shared demo account has no text number."_s;
inline const QString noNumberNoAlerts =
    u"Your on-call text number is used automatically once you have one. Ask your manager to add one from the Team page."_s;
inline const QString noNumberAdd =
    u"Add a text number under Notifications for any site and it will be used here, or set one now."_s;
inline const QString add = u"Add"_s;
inline const QString verifyToUse = u"Verify it to use texted codes."_s;
inline const QString addedByManager = u"Added by your manager."_s;
// Adds the closing full stop itself: "Sam" gives "Added by Sam." For a text without a name there
// is addedByManager.
[[nodiscard]] inline QString addedBy(const QString &name) { return u"Added by "_s + name + u"."_s; }
inline const QString verifyNow = u"Verify now"_s;
// A whole sentence with its full stop, which another sentence can follow; `verified` is the bare
// word.
inline const QString verifiedPlain = u"Verified."_s;
// " Because it replaced another number, texted codes start <d>/<M> at <hh>:<mm>."
[[nodiscard]] inline QString codesStart(const QString &when)
{
    // The leading space lets this follow another sentence directly: verifiedPlain plus
    // codesStart("3/5 at 14:00") reads "Verified. Because it replaced another number, texted codes
    // start 3/5 at 14:00."
    return u" Because it replaced another number, texted codes start "_s + when + u"."_s;
}
inline const QString usableSoon = u"Usable soon"_s;
inline const QString textedCodesGoHere = u"Texted codes go here."_s;
inline const QString verified = u"Verified"_s;
inline const QString changeNumber = u"Change number"_s;
inline const QString changeNumberSubtitle = u"Add or change your text number under Notifications."_s;
// A route, not a text to show. It spells out the prefix that notificationsPath also holds, so
// moving that page means editing both.
inline const QString contactMethodsPath = u"/settings/notifications/contact-methods"_s;
inline const QString notificationsPath = u"/settings/notifications"_s;

// E-mail codes card.
inline const QString yourEmail = u"Your email"_s;
// Shown whether the row's title is the masked address or the `yourEmail` fallback.
inline const QString emailSubtitle = u"A code can always be emailed here."_s;
inline const QString alwaysOn = u"Always on"_s;

// Passkey sign-in card.
inline const QString on = u"On"_s;
// With `on`, the value of the passkey sign-in row on a demo account, where the row has no switch.
inline const QString off = u"Off"_s;
// Stands in for the switch as long as the overview lists no passkeys.
inline const QString addPasskeyFirst = u"Add a passkey first."_s;
// Used when isWebProvider reads false; the web wording below names no platform feature. The escape
// is an em dash.
inline const QString passkeyLoginSubtitle = u"Open the app and sign in with Windows Hello \u2014 no password."_s;
inline const QString passkeyLoginSubtitleWeb = u"Sign in with a passkey instead of a password."_s;
// Used when stepUpErrorText has no wording for the failure.
inline const QString couldNotSave = u"Couldn't save."_s;

} // namespace korvo::securityui

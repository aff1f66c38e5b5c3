/*
 * Keeps the wording as inline QString constants, one object each for the whole program, with small
 * functions where a count, a time or a masked address goes into the sentence. Those functions
 * insert what they are given without checking it, so the caller chooses the right sentence first.
 * For example, stepUpExpiryLine calls expiresInMinutes only with 1 or more, and stepUpRungRows
 * calls deviceCount only with 2 or more.
 */
#pragma once
// The sentences that the step-up views' C++ chooses. The fixed labels that
// the views only lay out are in StepUpTexts.qml.

#include <QString>

namespace korvo::stepupview {

using namespace Qt::StringLiterals;

// Code entry.
inline const QString enterSixDigits = u"Enter the 6-digit code from your message."_s;
inline const QString newCodeOnItsWay = u"A new code is on its way."_s;
// The unit follows the number directly, so 30 reads "in 30s." Zero and negative values have no
// wording of their own.
[[nodiscard]] inline QString countdownLine(int seconds)
{
    return u"You can send a new code in "_s + QString::number(seconds) + u"s."_s;
}

// Step-up sheet.
inline const QString followThePrompt = u"Follow the prompt on this device."_s;
inline const QString endedHeadline = u"This verification can't be used any more. Close this and start again."_s;
inline const QString chooseHeadline = u"Choose how to verify this is you."_s;
// The adjacent literals are joined before the _s suffix applies, so one suffix on the last piece
// makes a single QString. Keep the trailing space of the first piece, or two words run together.
inline const QString noWayHeadline =
    u"There is no way to verify you on this device right now. Set up a passkey or a mobile number in "
    u"Settings \u203A Sign-in & verification."_s;
inline const QString passkeyRowTitle = u"Use Windows Hello"_s;
inline const QString passkeyRowSubtitle = u"The quickest way"_s;
inline const QString pushRowTitle = u"Approve on another device"_s;
inline const QString smsRowTitle = u"Text me a code"_s;
inline const QString emailRowTitle = u"Email me a code"_s;
inline const QString deniedElsewhere = u"Denied on your other device."_s;
inline const QString verificationExpired = u"This verification expired. Start again."_s;
inline const QString unexpectedResponse = u"Unexpected response"_s;
inline const QString checkYourEmail = u"Check your email"_s;
inline const QString checkYourPhone = u"Check your phone"_s;
inline const QString close = u"Close"_s;
inline const QString cancel = u"Cancel"_s;
[[nodiscard]] inline QString codeMessage(const QString &masked)
{
    return u"Type the 6-digit code we sent to "_s + masked + u"."_s;
}
// The noun is always plural; 1 would read "1 devices", which is why a lone device is shown by its
// label.
[[nodiscard]] inline QString deviceCount(qsizetype count) { return QString::number(count) + u" devices"_s; }
[[nodiscard]] inline QString pushWaiting(int devicesAsked)
{
    // Only exactly 1 takes the singular sentence; any other number is shown in brackets.
    if (devicesAsked == 1)
        return u"We asked your other device to approve this. Open the notification there and approve it."_s;
    return u"We asked your other devices ("_s + QString::number(devicesAsked)
        + u") to approve this. Open the notification on one of them and approve it."_s;
}

// Approval screen.
inline const QString couldNotLoad = u"Couldn't load this request."_s;
inline const QString couldNotApprove = u"Couldn't approve. Try again."_s;
inline const QString commandFallback = u"Command"_s;
inline const QString siteTitle = u"Site"_s;
inline const QString requestedFrom = u"Requested from"_s;
inline const QString expired = u"Expired"_s;
inline const QString lessThanAMinute = u"Expires in less than a minute"_s;
// Takes whole minutes already rounded down: 150 seconds left arrives as 2 and reads "Expires in 2
// min".
[[nodiscard]] inline QString expiresInMinutes(qint64 minutes)
{
    return u"Expires in "_s + QString::number(minutes) + u" min"_s;
}
// Shown only while the request is pending, a passkey exists and there are options, so it is the
// last warning before the command goes out.
inline const QString canApproveHeadline =
    u"Approving sends this command to the equipment. Only approve it if you asked for it, or know who did."_s;
inline const QString checkingDeviceHeadline = u"Checking this device\u2026"_s;
// For a device that has a passkey but was given no options; noPasskeyHeadline covers the device
// without one.
inline const QString noOptionsHeadline =
    u"This request can't be approved with a passkey from here. Use a texted or emailed code on the device that "
    u"asked."_s;
inline const QString noPasskeyHeadline =
    u"This device has no passkey, so it cannot approve. Approve from a device that has one, or use a texted or "
    u"emailed code on the device that asked."_s;
inline const QString approvedHeadline =
    u"Approved. The command is being sent to the equipment now; the device that asked shows its progress."_s;
// Says less than approvedHeadline on purpose of accuracy: it does not state that the command is
// being sent, only where its result appears.
inline const QString handedOffHeadline = u"Approved. The device that asked shows what happened to the command."_s;
inline const QString deniedHeadline = u"Denied. Nothing was sent to the equipment."_s;
inline const QString expiredHeadline =
    u"This request expired. Nothing was sent. Start again from the device that asked."_s;
// Chosen for a request that already counts as verified; it says nothing about how the command
// went.
inline const QString consumedHeadline = u"This request was already approved."_s;
inline const QString approveSpokenLabel = u"Approve: Use Windows Hello"_s;

} // namespace korvo::stepupview

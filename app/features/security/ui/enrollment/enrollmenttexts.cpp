/*
 * Chooses and fills in the sentences that depend on state: the kind of build, the device label,
 * the held overview, the current time or a running send. Each function works only from its
 * arguments and stores nothing, so the same input gives the same text. The backup sentence and the
 * rule for offering verification read the same phone record, so a change to the cases of one has
 * to be matched in the other.
 */
#include "features/security/ui/enrollment/enrollmenttexts.h"

using namespace Qt::StringLiterals;

namespace korvo::enrollment {

QString defaultPasskeyName(const std::optional<QString> &deviceLabel, bool web)
{
    // A missing label and one of only spaces both end up empty here, so "  " in a browser build
    // gives "This browser".
    const QString label = deviceLabel.value_or(QString()).trimmed();
    if (!label.isEmpty())
        return label;
    return web ? u"This browser"_s : u"This device"_s;
}

QString authenticatorWord(bool web) { return web ? u"a passkey"_s : u"Windows Hello"_s; }

QString backupStatusSentence(const std::optional<SecurityOverview> &overview, const QDateTime &now)
{
    const std::optional<PhoneFactor> phone = overview ? overview->phone : std::nullopt;
    if (!phone) {
        // An overview without an address would leave "emailed to ." behind.
        const QString email = overview && !overview->emailMasked.trimmed().isEmpty() ? overview->emailMasked
                                                                                     : u"your email"_s;
        return u"No mobile number yet. A text number you add under Notifications for any site is used here "
               u"automatically, or your manager can add one from the Team page. Until then, codes can only be "
               u"emailed to %1."_s.arg(email);
    }
    if (!phone->verified)
        return u"Your manager added %1. Verify it now so a texted code can back up your passkey."_s.arg(phone->masked);
    // The order of the tests matters: an unverified number has already returned, so the
    // cooling-off wording is only reached for a verified one.
    if (phone->isCoolingOffAt(now))
        return u"%1 is verified and becomes usable for codes shortly."_s.arg(phone->masked);
    return u"%1 is verified and ready for codes."_s.arg(phone->masked);
}

bool backupOffersVerify(const std::optional<SecurityOverview> &overview)
{
    // No overview, or one without a phone, gives false, so there is nothing to verify until a
    // number is known.
    return overview && overview->phone && !overview->phone->verified;
}

QString whyDetail(bool web)
{
    return u"A passkey on this device does that in one step — %1 — and it signs you in the same way, with no "
           u"password to type. A mobile number backs it up with a texted code."_s.arg(authenticatorWord(web));
}

QString passkeyIntro(bool web)
{
    return u"You'll confirm with %1. The passkey stays on this device (or in its keychain) and is never sent to "
           u"Fernlo."_s.arg(authenticatorWord(web));
}

QString phoneSendLine(const QString &masked, bool sending)
{
    return sending ? u"Sending a code to %1…"_s.arg(masked) : u"A code goes to %1."_s.arg(masked);
}

QString phoneCodeMessage(const QString &masked) { return u"Type the 6-digit code we sent to %1."_s.arg(masked); }

} // namespace korvo::enrollment

#include "moc_enrollmenttexts.cpp"

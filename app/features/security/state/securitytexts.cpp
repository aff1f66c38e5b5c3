/*
 * Turns security records and failures into the short lines the cards show. Subtitles are put
 * together from optional parts, and a missing field drops its part together with the separator.
 * Dates go through securityDayLabel, which takes the present moment from its caller, so the same
 * input gives the same text within one time zone. Failure texts rethrow the exception pointer to
 * sort it by type, after underlying has unwrapped a step-up exception.
 */
#include "features/security/state/securitytexts.h"

#include "core/device/deviceplatform.h"
#include "core/network/appexception.h"
#include "features/stepup/data/stepupexception.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

const QString separator = u" \u00b7 "_s;

QString monthAbbreviation(int month)
{
    static const char *const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The clamp keeps the index between 0 and 11. June (6) reads names[5]; an invalid date has
    // month 0, which becomes 1 and gives "Jan" instead of reading before the array.
    return QString::fromLatin1(names[qBound(1, month, 12) - 1]);
}

// The phrases start in lower case because they usually follow a date; approverRowSubtitle raises
// the first letter when one stands alone.
std::optional<QString> enrolmentPhrase(ApproverEnrolledVia via)
{
    switch (via) {
    case ApproverEnrolledVia::passkeySignIn:
        return u"after a passkey sign-in"_s;
    case ApproverEnrolledVia::command:
        return u"after verifying a command"_s;
    case ApproverEnrolledVia::security:
        return u"after a security check"_s;
    case ApproverEnrolledVia::passkeyAdded:
        return u"when a passkey was added"_s;
    case ApproverEnrolledVia::unknown:
        break;
    }
    return std::nullopt;
}

// The failure a row should speak of: a security call's own cause, else the failure.
std::exception_ptr underlying(std::exception_ptr failure)
{
    // Rethrowing a null pointer is undefined, so a caller must test failure first, as both callers
    // here do. Only one level is unwrapped, and a step-up exception without a cause comes back
    // unchanged.
    try {
        std::rethrow_exception(failure);
    } catch (const StepUpException &stepUp) {
        if (stepUp.cause())
            return stepUp.cause()->toExceptionPtr();
    } catch (...) {
    }
    return failure;
}

} // namespace

QString securityDayLabel(const QDateTime &instant, const QDateTime &now)
{
    // Both moments are converted to local time before the date is taken, so a UTC timestamp falls
    // on the user's own day. 23:50 seen at 00:10 is one day apart and reads "yesterday", though
    // only 20 minutes have passed.
    const QDate day = instant.toLocalTime().date();
    const QDate today = now.toLocalTime().date();
    // Calendar days, so a change of daylight-saving time between the two
    // midnights (a 23- or 25-hour day) still counts as one day.
    const qint64 days = day.daysTo(today);
    if (days == 0)
        return u"today"_s;
    if (days == 1)
        return u"yesterday"_s;
    // Also reached when the instant lies on a later day than now: the count is negative and the
    // plain date is shown.
    QString label = QString::number(day.day()) + u' ' + monthAbbreviation(day.month());
    // 31 Dec 2023 seen on 2 Jan 2024 reads "31 Dec 2023", while on 1 Jan it is still "yesterday"
    // without a year.
    if (day.year() != today.year())
        label += u' ' + QString::number(day.year());
    return label;
}

QString passkeyRowSubtitle(const PasskeySummary &passkey, const QDateTime &now)
{
    QStringList parts;
    if (passkey.createdAt)
        parts.append(u"Added "_s + securityDayLabel(*passkey.createdAt, now));
    if (passkey.lastUsedAt)
        parts.append(u"Last used "_s + securityDayLabel(*passkey.lastUsedAt, now));
    if (passkey.backedUp)
        parts.append(u"Synced"_s);
    // Joining puts separators only between parts that exist; with none the subtitle is empty.
    return parts.join(separator);
}

QString approverDeviceTitle(const QString &label, const QString &platformWire)
{
    const QString trimmed = label.trimmed();
    if (!trimmed.isEmpty())
        return trimmed;
    return platformLabel(devicePlatformFromWire(platformWire));
}

QString approverRowSubtitle(const ApprovalDeviceSummary &device, const QDateTime &now)
{
    const std::optional<QString> phrase = enrolmentPhrase(device.enrolledVia);
    // Without a date the phrase opens the line: "after a security check" becomes "After a security
    // check". With neither, the subtitle is empty.
    if (!device.enrolledAt) {
        if (!phrase)
            return {};
        return phrase->left(1).toUpper() + phrase->mid(1);
    }
    QString subtitle = u"Added "_s + securityDayLabel(*device.enrolledAt, now);
    if (phrase)
        subtitle += separator + *phrase;
    return subtitle;
}

std::optional<QString> phoneSourceLine(const PhoneFactor &phone, const std::optional<QString> &siteName)
{
    // Trimming serves only the test for blankness; a name that passes is shown exactly as given.
    const std::optional<QString> site =
        siteName && !siteName->trimmed().isEmpty() ? siteName : std::optional<QString>();
    switch (phone.source) {
    case PhoneSource::goalert:
    case PhoneSource::goalertImport:
        if (site)
            return u"Your on-call text number at "_s + *site + u" is used automatically."_s;
        return u"Your on-call text number is used automatically."_s;
    case PhoneSource::manager: {
        QString line = u"Set by your site manager"_s;
        if (site)
            line += u" at "_s + *site;
        // The closing full stop depends on this: with a name the line ends in "(name).", with a
        // missing or blank one in "." alone.
        const QString setBy = phone.setBy.value_or(QString()).trimmed();
        if (!setBy.isEmpty())
            line += u" ("_s + setBy + u")."_s;
        else
            line += u'.';
        return line;
    }
    case PhoneSource::self:
        return u"Verified by you."_s;
    case PhoneSource::unknown:
        break;
    }
    return std::nullopt;
}

QString securityErrorRowTitle()
{
    return u"Couldn't load your sign-in settings"_s;
}

QString securityErrorRowSubtitle(std::exception_ptr failure)
{
    if (!failure)
        return u"Tap to try again."_s;
    // Asked before the network test, since a refusal brings its own message and a hint to retry
    // would not help.
    if (std::optional<QString> refusal = viewAsRefusalMessage(failure))
        return *refusal;
    try {
        std::rethrow_exception(underlying(failure));
    } catch (const NetworkException &) {
        return u"Check your connection, then tap to retry."_s;
    } catch (...) {
    }
    return u"Tap to try again."_s;
}

std::optional<QString> viewAsRefusalMessage(std::exception_ptr failure)
{
    if (!failure)
        return std::nullopt;
    try {
        // The refusal comes as either of two types, and an AuthException counts only with the
        // actingReadOnly reason. Anything else gives none, which lets callers fall back on their
        // own sentence.
        std::rethrow_exception(underlying(failure));
    } catch (const ActingReadOnlyException &refusal) {
        return refusal.message();
    } catch (const AuthException &auth) {
        if (auth.reason() == AuthFailureReason::actingReadOnly)
            return auth.message();
    } catch (...) {
    }
    return std::nullopt;
}

QString securityLoadingLabel()
{
    return u"Loading\u2026"_s;
}

QString passkeysLoadingLabel()
{
    return u"Loading your passkeys\u2026"_s;
}

} // namespace korvo

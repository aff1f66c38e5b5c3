/*
 * Words the time since a last activity for rows, sheets and speech, and picks the avatar's
 * presence. lastActiveLabel chooses the wording by age; the row and spoken texts wrap its result,
 * and the absolute form builds its own date. Nothing here reads the clock: ages and calendar days
 * both come from the caller's now.
 */
#include "ui/people/lastactivity.h"

#include "design_system/formats/korvoformats.h"

#include <array>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString monthAbbreviation(int month)
{
    static const std::array<QString, 12> names{u"Jan"_s, u"Feb"_s, u"Mar"_s, u"Apr"_s, u"May"_s, u"Jun"_s,
                                               u"Jul"_s, u"Aug"_s, u"Sep"_s, u"Oct"_s, u"Nov"_s, u"Dec"_s};
    // An invalid QDate reports month 0, which gives an empty text here and not an index out of
    // range.
    return month >= 1 && month <= 12 ? names.at(static_cast<std::size_t>(month - 1)) : QString();
}

// "Oct 3", with ", 2026" when asked.
QString dayText(const QDate &date, bool withYear)
{
    QString text = monthAbbreviation(date.month()) + u' ' + QString::number(date.day());
    if (withYear)
        text += u", "_s + QString::number(date.year());
    return text;
}

// Continues a sentence: "just now", "yesterday 3:04 PM".
QString mid(const QString &text)
{
    // Only these two words lose their capital; month names such as "Oct 3" must keep theirs.
    if (text.startsWith(u"Just"_s) || text.startsWith(u"Yesterday"_s))
        return text.left(1).toLower() + text.mid(1);
    return text;
}

// The instant in the reference's kind of zone: UTC, or local time.
QDateTime inZoneOf(const QDateTime &instant, const QDateTime &reference)
{
    // Only a reference marked Qt::UTC is read as UTC; any other kind falls back to the local zone.
    return reference.timeSpec() == Qt::UTC ? instant.toUTC() : instant.toLocalTime();
}

bool isYesterday(const QDateTime &instant, const QDateTime &now)
{
    // Yesterday is the previous calendar day in that zone, not an age of 24 to 48 hours.
    const QDate today = inZoneOf(now, now).date();
    return inZoneOf(instant, now).date() == today.addDays(-1);
}

QString trackedSince(bool withYear)
{
    // Read in UTC whatever the zone of now, so that the day stays Oct 12 where local time is still
    // on Oct 11.
    return dayText(kActivityTrackedSince.toUTC().date(), withYear);
}

QString unrecorded(bool neverSignedIn, bool withYear = false)
{
    return neverSignedIn ? u"Never"_s : u"Before "_s + trackedSince(withYear);
}

// Whole seconds from the instant to now, truncated toward zero.
qint64 secondsSince(const QDateTime &instant, const QDateTime &now)
{
    return instant.msecsTo(now) / 1000;
}

} // namespace

bool neverSignedIn(AccountState state)
{
    // The unknown state answers false, as it does not prove that nobody signed in.
    return state == AccountState::notInvited || state == AccountState::invited || state == AccountState::inviteExpired;
}

QString lastActiveLabel(const std::optional<QDateTime> &instant, const QDateTime &now, bool neverSignedIn)
{
    if (!instant)
        return unrecorded(neverSignedIn);
    const qint64 s = secondsSince(*instant, now);
    // An instant in the future gives a negative age and so also reads "Just now".
    if (s < 60)
        return u"Just now"_s;
    // Integer division rounds down: 3599 seconds read "59m ago", and 3600 move on to "1h ago".
    if (s < 3600)
        return QString::number(s / 60) + u"m ago"_s;
    if (s < 86'400)
        return QString::number(s / 3600) + u"h ago"_s;
    const QDateTime at = inZoneOf(*instant, now);
    // Reached only from 24 hours on. At 10:00, 04:00 the day before is 30 hours ago and reads
    // "Yesterday", while 11:00 two days before is 47 hours ago and gets a date.
    if (isYesterday(*instant, now))
        return u"Yesterday "_s + ds::KorvoFormats::wallClockFields(at);
    return dayText(at.date(), at.date().year() != inZoneOf(now, now).date().year());
}

QString lastActiveRowText(const std::optional<QDateTime> &instant, const QDateTime &now, bool neverSignedIn)
{
    const QString label = lastActiveLabel(instant, now, neverSignedIn);
    // The limit matches the last second of the label's "h ago" range, so "Active" never precedes
    // "Yesterday" or a date.
    if (instant && secondsSince(*instant, now) <= 86'399)
        return u"Active "_s + mid(label);
    return label;
}

QString lastActiveSpoken(const std::optional<QDateTime> &instant, const QDateTime &now, bool neverSignedIn)
{
    if (instant)
        return u"last active "_s + mid(lastActiveLabel(instant, now, neverSignedIn));
    return neverSignedIn ? u"never active"_s : u"not active since "_s + trackedSince(false);
}

QString lastActiveAbsolute(const std::optional<QDateTime> &instant, const QDateTime &now, bool neverSignedIn)
{
    if (!instant)
        return unrecorded(neverSignedIn, true);
    const QDateTime at = inZoneOf(*instant, now);
    return dayText(at.date(), true) + u" · "_s + ds::KorvoFormats::wallClockFields(at);
}

ds::AvatarPresence avatarPresenceFor(bool enabled, const std::optional<QDateTime> &instant, const QDateTime &now,
                                 AccountState state)
{
    // Tested first, so that recent activity cannot show a disabled account as active.
    if (!enabled || state == AccountState::disabled)
        return ds::AvatarPresence::inactive;
    if (state == AccountState::unknown || !instant)
        return ds::AvatarPresence::none;
    // Compared in milliseconds: exactly 10 minutes still counts as active, and so does an instant
    // in the future.
    if (instant->msecsTo(now) > 600'000)
        return ds::AvatarPresence::none;
    return ds::AvatarPresence::active;
}

} // namespace korvo

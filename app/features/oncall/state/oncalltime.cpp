/*
 * Turns minute counts, instants and rule clocks into short English text. Both formatDayTime
 * overloads first move the time and now into one zone and then share onCallDayTime, which picks
 * the day word or falls back to weekday and date; formatWindow is two such calls joined. Clock
 * texts all pass through onCallClockText, so moments and rule clocks look alike.
 */
#include "features/oncall/state/oncalltime.h"

#include "design_system/formats/korvoformats.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// Monday comes first because QDate::dayOfWeek() runs from 1 for Monday to 7 for Sunday, and
// weekdayShortOf subtracts one.
const char *const kOnCallWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char *const kOnCallMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QString onCallClockText(const QDateTime &t)
{
    return ds::KorvoFormats::wallClockFields(t);
}

// The day word by calendar dates, both times already in one zone.
QString onCallDayTime(const QDateTime &t, const QDateTime &nowThere)
{
    // Counts calendar dates, not spans of 24 hours: from 23:50 to 00:10 is one day, hence
    // "Tomorrow", though only 20 minutes pass.
    const qint64 d = nowThere.date().daysTo(t.date());
    if (d == 0)
        return u"Today "_s + onCallClockText(t);
    if (d == 1)
        return u"Tomorrow "_s + onCallClockText(t);
    if (d == -1)
        return u"Yesterday "_s + onCallClockText(t);
    return weekdayShortOf(t) + u' ' + formatDayMonth(t) + u' ' + onCallClockText(t);
}

} // namespace

QString describeMinutes(int minutes)
{
    if (minutes < 60)
        return minutes == 1 ? u"1 minute"_s : u"%1 minutes"_s.arg(minutes);
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    // 90 minutes split into 1 and 30 and give "1h 30m"; 120 leave no rest and give "2 hours".
    if (rest != 0)
        return u"%1h %2m"_s.arg(hours).arg(rest);
    return hours == 1 ? u"1 hour"_s : u"%1 hours"_s.arg(hours);
}

QString formatDelay(int minutes)
{
    return u"after "_s + describeMinutes(minutes);
}

QString formatDayTime(const QDateTime &time, const QDateTime &now)
{
    return onCallDayTime(time.toLocalTime(), now.toLocalTime());
}

QString formatDayTime(const QDateTime &time, const QDateTime &now, const QTimeZone &zone)
{
    return onCallDayTime(time.toTimeZone(zone), now.toTimeZone(zone));
}

QString formatUntil(const QDateTime &then, const QDateTime &now)
{
    // QDateTime keeps milliseconds; whole units count toward zero.
    const qint64 ms = now.msecsTo(then);
    // Moments already past give a negative count and so also read "now".
    if (ms / 1000 < 1)
        return u"now"_s;
    const qint64 minutes = ms / 60'000;
    if (minutes < 60)
        return u"in %1m"_s.arg(minutes);
    const qint64 hours = ms / 3'600'000;
    // Days take over from 48 hours and drop the remainder: 47 hours read "in 47h", 71 hours "in 2
    // days".
    if (hours >= 48)
        return u"in %1 days"_s.arg(ms / 86'400'000);
    // The minutes here are the whole span, not the rest: 150 minutes are 2 hours, and 150 - 120
    // leaves "in 2h 30m".
    if (minutes == 60 * hours)
        return u"in %1h"_s.arg(hours);
    return u"in %1h %2m"_s.arg(hours).arg(minutes - 60 * hours);
}

QString formatWindow(const QDateTime &start, const QDateTime &end, const QDateTime &now)
{
    return formatDayTime(start, now) + u" until "_s + formatDayTime(end, now);
}

QString formatWindow(const QDateTime &start, const QDateTime &end, const QDateTime &now, const QTimeZone &zone)
{
    return formatDayTime(start, now, zone) + u" until "_s + formatDayTime(end, now, zone);
}

QString zoneNote(const QString &zone)
{
    if (zone.isEmpty())
        return u"Hours are in the schedule\u2019s own time zone."_s;
    return u"Hours are in %1, the schedule\u2019s own time zone."_s.arg(zone);
}

QString formatRuleClock(const QString &clock)
{
    const QStringList parts = clock.split(u':');
    if (parts.size() != 2)
        return clock;
    bool hourOk = false;
    bool minuteOk = false;
    const int hour = parts[0].toInt(&hourOk, 10);
    const int minute = parts[1].toInt(&minuteOk, 10);
    if (!hourOk || !minuteOk || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return clock;
    // The date only carries the time. UTC has no daylight-saving gap, so each valid hour and
    // minute exists on it.
    return onCallClockText(QDateTime(QDate(2000, 1, 1), QTime(hour, minute), Qt::UTC));
}

QString formatDayMonth(const QDateTime &date)
{
    const QDate d = date.date();
    // An invalid date has month 0, which would index before the start of the table.
    if (!d.isValid())
        return QString();
    return QString::number(d.day()) + u' ' + QLatin1String(kOnCallMonths[d.month() - 1]);
}

QString weekdayShortOf(const QDateTime &date)
{
    const QDate d = date.date();
    // As with the month, an invalid date has weekday 0 and must not reach the table.
    if (!d.isValid())
        return QString();
    return QLatin1String(kOnCallWeekdays[d.dayOfWeek() - 1]);
}

} // namespace korvo

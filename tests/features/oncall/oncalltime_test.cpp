// On-call time words: lengths, rule clocks, day words under pinned zones
// (across daylight-saving changes), "until" texts and zone notes.
#include "features/oncall/state/oncalltime.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Takes the wall-clock fields as local to the zone, so the UTC offset follows from the zone's
// rules on that date. Berlin at 23:30 on 2 June is 21:30 UTC; in January the same clock would be
// 22:30 UTC.
QDateTime at(const QTimeZone &zone, int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), zone);
}

} // namespace

TEST(OnCallTime, Lengths)
{
    // The singular is used at exactly 1 minute and 60 minutes. Whole hours drop the minute part
    // and mixed lengths take the short form: 119 is 60 + 59, so "1h 59m". Hours do not roll over
    // into days (1440 is "24 hours"), and a negative length keeps its sign.
    const QList<std::pair<int, QString>> cases{
        {0, u"0 minutes"_s},  {1, u"1 minute"_s},     {59, u"59 minutes"_s}, {60, u"1 hour"_s},
        {61, u"1h 1m"_s},     {90, u"1h 30m"_s},      {119, u"1h 59m"_s},    {120, u"2 hours"_s},
        {1440, u"24 hours"_s}, {-5, u"-5 minutes"_s},
    };
    for (const auto &[minutes, text] : cases)
        EXPECT_EQ(describeMinutes(minutes), text) << minutes;
    // The delay uses the same wording as describeMinutes with "after" in front, down to zero.
    EXPECT_EQ(formatDelay(45), u"after 45 minutes"_s);
    EXPECT_EQ(formatDelay(60), u"after 1 hour"_s);
    EXPECT_EQ(formatDelay(90), u"after 1h 30m"_s);
    EXPECT_EQ(formatDelay(0), u"after 0 minutes"_s);
}

TEST(OnCallTime, RuleClocks)
{
    // Hour 0 and hour 12 both show as 12, told apart by AM and PM, and "9:5" gets its minute
    // padded. Text that is not an in-range hour and minute comes back unchanged, so 09:60 and
    // 24:00 are neither wrapped nor blanked.
    const QList<std::pair<QString, QString>> cases{
        {u"09:30"_s, u"9:30 AM"_s}, {u"00:00"_s, u"12:00 AM"_s}, {u"12:00"_s, u"12:00 PM"_s},
        {u"17:45"_s, u"5:45 PM"_s}, {u"9:5"_s, u"9:05 AM"_s},     {u""_s, u""_s},
        {u"0930"_s, u"0930"_s},     {u"09:30:00"_s, u"09:30:00"_s}, {u"09:60"_s, u"09:60"_s},
        {u"24:00"_s, u"24:00"_s},   {u"ab:00"_s, u"ab:00"_s},     {u"-1:00"_s, u"-1:00"_s},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(formatRuleClock(in), out) << in.toStdString();
}

TEST(OnCallTime, DayWordsByCalendarDate)
{
    const QTimeZone berlin("Europe/Berlin");
    // A zone missing from the system's time zone data gives an invalid QTimeZone. Stopping here
    // names that cause instead of failing each expectation below.
    ASSERT_TRUE(berlin.isValid());
    // Tuesday 2 June 23:30.
    const QDateTime now = at(berlin, 2026, 6, 2, 23, 30);
    // Only 30 minutes ahead, yet "Tomorrow": the date decides, not the elapsed time.
    EXPECT_EQ(formatDayTime(at(berlin, 2026, 6, 3, 0, 0), now, berlin), u"Tomorrow 12:00 AM"_s);
    // Two days away there is no day word left, so the weekday and date appear.
    EXPECT_EQ(formatDayTime(at(berlin, 2026, 6, 4, 6, 0), now, berlin), u"Thu 4 Jun 6:00 AM"_s);
    EXPECT_EQ(formatDayTime(at(berlin, 2026, 6, 1, 9, 5), now, berlin), u"Yesterday 9:05 AM"_s);
    // The year is left out even when it differs from that of now.
    EXPECT_EQ(formatDayTime(at(berlin, 2025, 12, 31, 13, 0), now, berlin), u"Wed 31 Dec 1:00 PM"_s);
    EXPECT_EQ(formatWindow(at(berlin, 2026, 6, 2, 18, 0), at(berlin, 2026, 6, 3, 6, 0), now, berlin),
              u"Today 6:00 PM until Tomorrow 6:00 AM"_s);
    // A UTC instant shows the zone's date and clock: 22:15 UTC is 00:15 next day.
    EXPECT_EQ(formatDayTime(QDateTime(QDate(2026, 6, 2), QTime(22, 15), Qt::UTC), now, berlin),
              u"Tomorrow 12:15 AM"_s);

    // Spring forward (29 March 2026 is 23 hours long) and fall back (25
    // October, 25 hours): one calendar day either way.
    EXPECT_EQ(formatDayTime(at(berlin, 2026, 3, 29, 23, 0), at(berlin, 2026, 3, 28, 0, 30), berlin),
              u"Tomorrow 11:00 PM"_s);
    // 46 hours apart in real time, but on neighbouring dates.
    EXPECT_EQ(formatDayTime(at(berlin, 2026, 3, 28, 0, 30), at(berlin, 2026, 3, 29, 23, 30), berlin),
              u"Yesterday 12:30 AM"_s);
    // 25 hours and 5 minutes pass here, because the 25th repeats an hour.
    EXPECT_EQ(formatDayTime(at(berlin, 2026, 10, 26, 0, 10), at(berlin, 2026, 10, 25, 0, 5), berlin),
              u"Tomorrow 12:10 AM"_s);
    EXPECT_EQ(formatDayTime(at(berlin, 2026, 10, 24, 23, 59), at(berlin, 2026, 10, 25, 23, 55), berlin),
              u"Yesterday 11:59 PM"_s);

    const QTimeZone newYork("America/New_York");
    // One minute before the clocks jump at 2:00, so only 21 hours and 31 minutes remain until the
    // target.
    EXPECT_EQ(formatDayTime(at(newYork, 2026, 3, 9, 0, 30), at(newYork, 2026, 3, 8, 1, 59), newYork),
              u"Tomorrow 12:30 AM"_s);
}

TEST(OnCallTime, DayWordsInTheDeviceZone)
{
    // Without a zone argument formatDayTime falls back to the device's zone, which TZ sets for the
    // whole process. The old value is kept so that later tests see it again.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "America/New_York");
    // Makes the C library read the changed TZ.
    tzset();
    // 03:30 UTC on 8 March is 22:30 the day before in New York; 8 March has 23 hours there.
    const QDateTime now(QDate(2026, 3, 8), QTime(3, 30), Qt::UTC);
    // Exactly 24 hours after now, but New York has moved from UTC-5 to UTC-4, so the clock reads
    // 11:30 PM rather than 10:30 PM.
    const QString late = formatDayTime(QDateTime(QDate(2026, 3, 9), QTime(3, 30), Qt::UTC), now);
    const QString same = formatDayTime(QDateTime(QDate(2026, 3, 8), QTime(4, 0), Qt::UTC), now);
    // qgetenv gives a null array for an unset variable, which differs from one set to empty text;
    // the first must be removed again, not set.
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    tzset();
    EXPECT_EQ(late, u"Tomorrow 11:30 PM"_s);
    EXPECT_EQ(same, u"Today 11:00 PM"_s);
}

TEST(OnCallTime, Until)
{
    const QDateTime now(QDate(2026, 6, 2), QTime(12, 0), Qt::UTC);
    // Offsets are in milliseconds. Anything under a full second, past times included, is "now";
    // after that units round down. One second short of 72 hours is still "in 2 days", and days
    // take over from hours at 48.
    const QList<std::pair<qint64, QString>> cases{
        {-3'600'000, u"now"_s},          {0, u"now"_s},
        {500, u"now"_s},                 {999, u"now"_s},
        {1000, u"in 0m"_s},              {30'000, u"in 0m"_s},
        {(59 * 60 + 59) * 1000LL, u"in 59m"_s}, {60 * 60'000LL, u"in 1h"_s},
        {90 * 60'000LL, u"in 1h 30m"_s}, {(47 * 60 + 59) * 60'000LL, u"in 47h 59m"_s},
        {48 * 3'600'000LL, u"in 2 days"_s}, {(72 * 3600 - 1) * 1000LL, u"in 2 days"_s},
        {72 * 3'600'000LL, u"in 3 days"_s},
    };
    for (const auto &[ms, text] : cases)
        EXPECT_EQ(formatUntil(now.addMSecs(ms), now), text) << ms;
    // Zones do not matter: the instants do.
    EXPECT_EQ(formatUntil(now.addSecs(3600).toTimeZone(QTimeZone("Asia/Tokyo")), now), u"in 1h"_s);
}

TEST(OnCallTime, ZoneNotesAndDates)
{
    EXPECT_EQ(zoneNote(u"Europe/Berlin"_s), u"Hours are in Europe/Berlin, the schedule\u2019s own time zone."_s);
    // Without a zone name the note drops the name and still reads as a full sentence.
    EXPECT_EQ(zoneNote(QString()), u"Hours are in the schedule\u2019s own time zone."_s);
    const QDateTime sat(QDate(2026, 6, 13), QTime(23, 30), QTimeZone("Pacific/Auckland"));
    // The date's own fields, not converted.
    EXPECT_EQ(formatDayMonth(sat), u"13 Jun"_s);
    EXPECT_EQ(weekdayShortOf(sat), u"Sat"_s);
    // The day of the month has no leading zero.
    EXPECT_EQ(formatDayMonth(QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC)), u"1 Jan"_s);
    EXPECT_EQ(weekdayShortOf(QDateTime(QDate(2026, 6, 14), QTime(0, 0), Qt::UTC)), u"Sun"_s);
}

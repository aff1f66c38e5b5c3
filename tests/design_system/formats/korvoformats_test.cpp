/*
 * Compares the text KorvoFormats builds for ages, clock times, stamps, acknowledgements and
 * numbers with literal strings. Ages and clock times run as tables whose rows each go through two
 * formatters, so a pair that drifts apart shows up in one row. Most times are built in one fixed
 * zone, which is also handed to the formatter, so results do not follow the machine's zone. The
 * exception sets the process zone through TZ and has to put it back, since that state is shared by
 * the whole test process.
 */
#include "design_system/formats/korvoformats.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <chrono>
#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using korvo::ds::KorvoFormats;

namespace {

// A zone with a fixed offset, so the cases hold on any machine.
const QTimeZone kZone(QByteArrayLiteral("Europe/Berlin"));

// The result carries kZone itself, so formatting it in kZone shifts nothing and the expected text
// shows the hour passed in.
QDateTime local(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), kZone);
}

struct AgeCase
{
    // The rows mix us, ms, s, min and h. Chrono converts implicitly only where nothing is lost, so
    // an integer Duration must count microseconds or finer for the table to compile.
    KorvoFormats::Duration duration;
    const char *relative;
    const char *word;
};

class DurationTable : public ::testing::TestWithParam<AgeCase> {};

TEST_P(DurationTable, RelativeAgeAndDurationWord)
{
    const AgeCase &c = GetParam();
    EXPECT_EQ(KorvoFormats::relativeAgo(c.duration), QString::fromUtf8(c.relative));
    EXPECT_EQ(KorvoFormats::durationWord(c.duration), QString::fromUtf8(c.word));
}

// Units are cut down, not rounded: 59.9 s stays "59s ago", 3599 s is 59 full minutes and 86399 s
// is 23 full hours. Each limit is tested on both sides, and negative ages clamp to zero.
INSTANTIATE_TEST_SUITE_P(
    Edges, DurationTable,
    ::testing::Values(AgeCase{59'900'000us, "59s ago", "<1 min"}, AgeCase{0us, "0s ago", "<1 min"},
                      AgeCase{-5s, "0s ago", "<1 min"}, AgeCase{-500ms, "0s ago", "<1 min"},
                      AgeCase{59s, "59s ago", "<1 min"}, AgeCase{60s, "1m ago", "1 min"},
                      AgeCase{3599s, "59m ago", "59 min"}, AgeCase{3600s, "1h ago", "1 h"},
                      AgeCase{90min, "1h ago", "1 h"}, AgeCase{86399s, "23h ago", "23 h"},
                      AgeCase{86400s, "1d ago", "1 d"}, AgeCase{72h, "3d ago", "3 d"}));

struct ClockCase
{
    int hour;
    int minute;
    const char *text;
};

class ClockTable : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTable, TwelveHourClock)
{
    const ClockCase &c = GetParam();
    // Already in kZone, so clockTime has nothing to convert and must agree with wallClockFields.
    const QDateTime t = local(2025, 3, 4, c.hour, c.minute);
    EXPECT_EQ(KorvoFormats::wallClockFields(t), QString::fromUtf8(c.text));
    EXPECT_EQ(KorvoFormats::clockTime(t, kZone), QString::fromUtf8(c.text));
}

// Hours 0 and 12 both print as 12 and differ only in AM or PM; 13 becomes 13 - 12 = 1. The hour
// has no leading zero, the minute does.
INSTANTIATE_TEST_SUITE_P(Edges, ClockTable,
                         ::testing::Values(ClockCase{0, 5, "12:05 AM"}, ClockCase{12, 0, "12:00 PM"},
                                           ClockCase{13, 7, "1:07 PM"}, ClockCase{23, 59, "11:59 PM"},
                                           ClockCase{9, 30, "9:30 AM"}, ClockCase{11, 59, "11:59 AM"}));

TEST(KorvoFormats, ClockTimeConvertsUtcWhileWallClockFieldsKeepIt)
{
    const QDateTime utc(QDate(2025, 3, 4), QTime(8, 5), QTimeZone::utc());
    EXPECT_EQ(KorvoFormats::wallClockFields(utc), u"8:05 AM"_s);
    EXPECT_EQ(KorvoFormats::clockTime(utc, kZone), u"9:05 AM"_s); // UTC+1 in March
}

TEST(KorvoFormats, ClockTimeWithoutZoneUsesTheDeviceZone)
{
    // Pin the process zone for this case, then restore it.
    const QByteArray saved = qgetenv("TZ");
    // This zone is UTC+5:30, so 8:05 UTC becomes 13:35, or 1:35 PM. The half hour also catches a
    // conversion that shifts whole hours only.
    qputenv("TZ", "Asia/Kolkata");
    // The C library keeps its own copy of the zone; tzset makes it read TZ again.
    tzset();
    const QDateTime utc(QDate(2025, 3, 4), QTime(8, 5), QTimeZone::utc());
    // Both calls must run while the zone is pinned. The comparisons work on the finished strings
    // and can wait until it is restored.
    const QString text = KorvoFormats::clockTime(utc);
    const QString stamp = KorvoFormats::stampShort(utc, utc);
    // qgetenv returns a null array for an unset variable, so unset is told apart from set but
    // empty and each is restored as it was.
    if (saved.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", saved);
    }
    tzset();
    EXPECT_EQ(text, u"1:35 PM"_s);
    EXPECT_EQ(stamp, u"1:35 PM"_s);
}

TEST(KorvoFormats, StampShort)
{
    const QDateTime t = local(2025, 3, 4, 9, 5);
    // The reference time decides how much date is shown: none given prints everything, the same
    // day only the time, the same year drops the year. A date exactly one year later brings the
    // year back.
    EXPECT_EQ(KorvoFormats::stampShort(t, std::nullopt, kZone), u"Mar 4, 2025, 9:05 AM"_s);
    EXPECT_EQ(KorvoFormats::stampShort(t, local(2025, 3, 4, 23, 59), kZone), u"9:05 AM"_s);
    EXPECT_EQ(KorvoFormats::stampShort(t, local(2025, 12, 31, 8, 0), kZone), u"Mar 4, 9:05 AM"_s);
    EXPECT_EQ(KorvoFormats::stampShort(t, local(2026, 3, 4, 9, 5), kZone), u"Mar 4, 2025, 9:05 AM"_s);
    // The same day is judged in the zone: 23:30 UTC on the 3rd is the 4th in Berlin.
    const QDateTime lateUtc(QDate(2025, 3, 3), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(KorvoFormats::stampShort(lateUtc, t, kZone), u"12:30 AM"_s);
}

TEST(KorvoFormats, AckAttributionTable)
{
    const QDateTime at = local(2025, 3, 4, 13, 7);
    // The time and the name are independent: a name swaps "Acknowledged" for "Acked by", and a
    // time is appended behind a middle dot in either form.
    EXPECT_EQ(KorvoFormats::ackAttribution(std::nullopt, std::nullopt, kZone), u"Acknowledged"_s);
    EXPECT_EQ(KorvoFormats::ackAttribution(at, std::nullopt, kZone), u"Acknowledged \u00B7 1:07 PM"_s);
    EXPECT_EQ(KorvoFormats::ackAttribution(std::nullopt, u"Ana"_s, kZone), u"Acked by Ana"_s);
    EXPECT_EQ(KorvoFormats::ackAttribution(at, u"Ana"_s, kZone), u"Acked by Ana \u00B7 1:07 PM"_s);
    // Only absence counts: an empty name stays.
    EXPECT_EQ(KorvoFormats::ackAttribution(std::nullopt, QString(), kZone), u"Acked by "_s);
}

TEST(KorvoFormats, SinceLineAndTimePair)
{
    const QDateTime start = local(2025, 3, 4, 13, 7);
    // 90 * 60 s is one and a half hours, which the duration word cuts to "1 h".
    EXPECT_EQ(KorvoFormats::sinceLine(start, start.addSecs(90 * 60), kZone), u"Since 1:07 PM \u00B7 1 h"_s);
    // A start after now reads as under a minute.
    EXPECT_EQ(KorvoFormats::sinceLine(start, start.addSecs(-120), kZone), u"Since 1:07 PM \u00B7 <1 min"_s);
    EXPECT_EQ(KorvoFormats::timePair(start, start.addSecs(75), kZone), u"1:07 PM \u00B7 1m ago"_s);
    EXPECT_EQ(KorvoFormats::timePair(start, start.addSecs(-5), kZone), u"1:07 PM \u00B7 0s ago"_s);
}

TEST(KorvoFormats, NumberHasOneDecimalAndARealMinus)
{
    // The sign is U+2212, not the ASCII hyphen, so text compared or parsed elsewhere must expect
    // that character.
    EXPECT_EQ(KorvoFormats::number(-3.14159), u"\u22123.1"_s);
    EXPECT_EQ(KorvoFormats::number(2), u"2.0"_s);
    // The sign comes from the value before rounding, so it stays although the digits round to
    // zero.
    EXPECT_EQ(KorvoFormats::number(-0.04), u"\u22120.0"_s);
    EXPECT_EQ(KorvoFormats::number(0.05), u"0.1"_s);  // 0.05 is stored just above 0.05
    EXPECT_EQ(KorvoFormats::number(0.25), u"0.3"_s);  // an exact half goes away from zero
    EXPECT_EQ(KorvoFormats::number(-0.25), u"\u22120.3"_s);
    EXPECT_EQ(KorvoFormats::number(1234.56), u"1234.6"_s);
}

} // namespace

/*
 * Tests the date units of getValueFormat, which turn epoch milliseconds and a set of options into
 * text. Checks made through dftUtc name the zone "utc" and so do not depend on the machine, while
 * the device-zone test first pins TZ with DftPinnedZone. The remaining cases cover the ends of the
 * date range, values that are no date, zones that are refused, and the helper behind the 12-hour
 * clock.
 */
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/formats/valueformats_detail.h"

#include "core/config/platformswitches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// 2024-01-02 03:04:05.123 UTC.
constexpr double dftInstant = 1704164645123.0;

// Returns only the text part of the result. An empty zone leaves the option unset, which is not
// the same input as an empty name, though both select the device's zone.
QString dftFormat(const QString &unit, double value, std::optional<QString> zone, bool showMs = false)
{
    FormatOptions options;
    options.timeZone = std::move(zone);
    options.showMs = showMs;
    return getValueFormat(unit)(value, options).text;
}

QString dftUtc(const QString &unit, double value, bool showMs = false)
{
    return dftFormat(unit, value, u"utc"_s, showMs);
}

// Pins the process's local zone for one test and puts the old one back.
class DftPinnedZone {
public:
    // The old value is copied before setenv, because the pointer from getenv may not stay valid
    // after it. tzset makes the C library take up the new zone.
    explicit DftPinnedZone(const char *zone)
    {
        if (const char *old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Runs on every way out of the scope, a failed assertion included, so later tests see the old
    // zone. A TZ that was not set is removed again rather than left empty.
    ~DftPinnedZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // A copy would put the old zone back when it was destroyed, while the first object was still
    // in use.
    DftPinnedZone(const DftPinnedZone &) = delete;
    DftPinnedZone &operator=(const DftPinnedZone &) = delete;

private:
    // No value means TZ was not set at all; an empty string means it was set to nothing.
    std::optional<std::string> m_old;
};

TEST(DateTimeFormatTest, PatternsInUtc)
{
    EXPECT_EQ(dftUtc(u"dateTimeAsIso"_s, dftInstant), u"2024-01-02 03:04:05"_s);
    // This unit puts the month first and writes the hour without a leading zero, with "am" in
    // lower case. The local unit pads the hour and puts a narrow no-break space, U+202F, before
    // "AM".
    EXPECT_EQ(dftUtc(u"dateTimeAsUS"_s, dftInstant), u"01/02/2024 3:04:05 am"_s);
    EXPECT_EQ(dftUtc(u"dateTimeAsSystem"_s, dftInstant, true), u"2024-01-02 03:04:05.123"_s);
    EXPECT_EQ(dftUtc(u"dateTimeAsSystem"_s, dftInstant), u"2024-01-02 03:04:05"_s);
    EXPECT_EQ(dftUtc(u"dateTimeAsLocal"_s, dftInstant), u"01/02/2024, 03:04:05\u202FAM"_s);
    EXPECT_EQ(dftUtc(u"time:HH:mm"_s, dftInstant), u"03:04"_s);
    // 16:04:05 and 00:30 the same day.
    EXPECT_EQ(dftUtc(u"dateTimeAsUS"_s, dftInstant + 13 * 3600000.0), u"01/02/2024 4:04:05 pm"_s);
    EXPECT_EQ(dftUtc(u"dateTimeAsLocal"_s, dftInstant + 13 * 3600000.0), u"01/02/2024, 04:04:05\u202FPM"_s);
    // Hour 0 reads as 12 on this clock, with either hour token.
    EXPECT_EQ(dftUtc(u"time:hh:mm A|h a"_s, 1704155400000.0), u"12:30 AM|12 am"_s);
    EXPECT_EQ(dftUtc(u"time:h A"_s, 1704196800000.0), u"12 PM"_s); // noon
    // Letters outside the token list are copied.
    EXPECT_EQ(dftUtc(u"time:YY ddd D M Y"_s, dftInstant), u"YY ddd D M Y"_s);
    // The first four Y form the year and the fifth is copied. Brackets do not protect their
    // content: SSS inside them still becomes 123, and the spare S is copied.
    EXPECT_EQ(dftUtc(u"time:YYYYY [SSSS]"_s, dftInstant), u"2024Y [123S]"_s);
    // scaledDecimals and decimals change nothing.
    FormatOptions options;
    options.timeZone = u"utc"_s;
    options.decimals = 5;
    EXPECT_EQ(getValueFormat(u"dateTimeAsIso"_s)(dftInstant, options).text, u"2024-01-02 03:04:05"_s);
    // Comparing the whole result shows that the date is all in the text and the other two parts
    // stay empty.
    EXPECT_EQ(getValueFormat(u"dateTimeAsIso"_s)(dftInstant, options), (FormattedValue{{}, {}, u"2024-01-02 03:04:05"_s}));
}

TEST(DateTimeFormatTest, WholeRangeOfDatesInUtc)
{
    // The limits of 8.64e15 ms are 100,000,000 days on either side of 1970. Years are padded to
    // four digits, and those before year 0 get a minus sign.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {0, "1970-01-01 00:00:00.000"},
        {-1, "1969-12-31 23:59:59.999"},
        {-1.5, "1969-12-31 23:59:59.999"}, // truncated towards zero
        {1.9, "1970-01-01 00:00:00.001"},
        {951782400000, "2000-02-29 00:00:00.000"},
        {-62167219200000, "0000-01-01 00:00:00.000"},
        {-62198755200000, "-0001-01-01 00:00:00.000"},
        {253402300799999, "9999-12-31 23:59:59.999"},
        {8.64e15, "275760-09-13 00:00:00.000"},
        {-8.64e15, "-271821-04-20 00:00:00.000"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(dftUtc(u"dateTimeAsSystem"_s, c.value, true), QString::fromLatin1(c.text)) << c.text;
}

TEST(DateTimeFormatTest, ValuesThatAreNoDateReadAsTheirNumber)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const QString &unit : {u"dateTimeAsIso"_s, u"dateTimeAsUS"_s, u"dateTimeAsLocal"_s, u"dateTimeAsSystem"_s,
                                u"time:HH"_s}) {
        EXPECT_EQ(dftUtc(unit, std::numeric_limits<double>::quiet_NaN()), u"NaN"_s) << unit.toStdString();
        EXPECT_EQ(dftUtc(unit, -inf), u"-Infinity"_s) << unit.toStdString();
        // One millisecond past the limit is no longer a date. The sum is exact, because it is
        // still below 2^53.
        EXPECT_EQ(dftUtc(unit, 8.64e15 + 1), u"8640000000000001"_s) << unit.toStdString();
        EXPECT_EQ(dftFormat(unit, 1e300, {}), u"1e+300"_s) << unit.toStdString();
    }
}

TEST(DateTimeFormatTest, OnlyUtcAndTheDeviceZoneAreSupported)
{
    for (const QString &unit : {u"dateTimeAsIso"_s, u"dateTimeAsLocal"_s, u"dateTimeAsSystem"_s, u"time:HH"_s}) {
        // The exception is caught by hand so that its message can be read: it must name the
        // refused zone and both accepted ones.
        try {
            (void)dftFormat(unit, dftInstant, u"Europe/Paris"_s);
            // Reached only if nothing was thrown; the loop then goes on with the next unit.
            ADD_FAILURE() << "no failure for " << unit.toStdString();
        } catch (const UnsupportedOperationError &error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Europe/Paris"), std::string::npos) << message;
            EXPECT_NE(message.find("\"utc\""), std::string::npos) << message;
            EXPECT_NE(message.find("\"browser\""), std::string::npos) << message;
        }
    }
    // The zone is refused even for a value that is no date, and "UTC" is not "utc".
    EXPECT_THROW((void)dftFormat(u"dateTimeAsIso"_s, std::numeric_limits<double>::quiet_NaN(), u"UTC"_s),
                 UnsupportedOperationError);
    // Number units never read the zone.
    EXPECT_EQ(dftFormat(u"short"_s, 1000, u"Europe/Paris"_s), u"1"_s);
}

TEST(DateTimeFormatTest, DeviceZoneForBrowserAbsentAndEmpty)
{
    // One hour ahead of UTC, and two from the last Sunday in March to the last Sunday in October.
    // The object must live until the end of the test.
    const DftPinnedZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    // An unset zone, an empty name and "browser" must all give the device's zone.
    for (const std::optional<QString> &name : {std::optional<QString>(), std::optional(u""_s), std::optional(u"browser"_s)}) {
        EXPECT_EQ(dftFormat(u"dateTimeAsIso"_s, dftInstant, name), u"2024-01-02 04:04:05"_s);
        // Summer time: 2024-07-01 12:00 UTC.
        EXPECT_EQ(dftFormat(u"dateTimeAsSystem"_s, 1719835200000.0, name, true), u"2024-07-01 14:00:00.000"_s);
        // 15:04:05 UTC is 16:04:05 here, shown as 04:04:05 PM.
        EXPECT_EQ(dftFormat(u"dateTimeAsLocal"_s, dftInstant + 12 * 3600000.0, name), u"01/02/2024, 04:04:05\u202FPM"_s);
        // New Year's Eve 23:30 UTC is already next year here.
        EXPECT_EQ(dftFormat(u"time:YYYY-MM-DD HH:mm"_s, 1704065400000.0, name), u"2024-01-01 00:30"_s);
    }
    // A zone named "utc" is not affected by the pinned one.
    EXPECT_EQ(dftUtc(u"dateTimeAsIso"_s, dftInstant), u"2024-01-02 03:04:05"_s);
    // The ends of the range do not fail in a local zone either.
    EXPECT_FALSE(dftFormat(u"dateTimeAsIso"_s, 8.64e15, {}).isEmpty());
    EXPECT_FALSE(dftFormat(u"dateTimeAsIso"_s, -8.64e15, {}).isEmpty());
}

TEST(DateTimeFormatTest, TwelveHourClock)
{
    using valueformats_detail::twelveHour;
    // Midnight and noon both read as 12, so only the afternoon flag tells them apart. Later hours
    // lose 12: 23 becomes 11.
    EXPECT_EQ(twelveHour(0).hour, 12);
    EXPECT_FALSE(twelveHour(0).afternoon);
    EXPECT_EQ(twelveHour(11).hour, 11);
    EXPECT_EQ(twelveHour(12).hour, 12);
    EXPECT_TRUE(twelveHour(12).afternoon);
    EXPECT_EQ(twelveHour(23).hour, 11);
}

} // namespace
} // namespace korvo

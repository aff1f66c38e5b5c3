/*
 * Tests the coercions that turn JSON values into numbers, texts and times by JavaScript's loose
 * rules. There are two routes to a number, and they must not be swapped: anyToNumber and
 * jsValueToNumber disagree on null and true, and jsNumberCoerce accepts the empty text and signed
 * hex where anyToNumber gives NaN. Most checks are tables of input and expected result. The
 * local-zone test changes TZ for the whole process and restores it before it checks anything.
 */
#include "grafana_compat/display/jscoerce.h"

#include <QJsonArray>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

namespace korvo {
namespace {

const double coerceTestInf = std::numeric_limits<double>::infinity();
const double coerceTestNaN = std::numeric_limits<double>::quiet_NaN();

// NaN is not equal to itself, so a plain equality check would fail even where NaN is the right
// answer. The last argument names the case in the failure message.
void coerceTestExpectSame(double actual, double expected, const QString &what)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << what.toStdString() << " gave " << actual;
    else
        EXPECT_EQ(actual, expected) << what.toStdString();
}

TEST(JsCoerceTest, AnyToNumberFollowsTheLooseRules)
{
    // Pairs worth noting: "0x1F" is 31 but a sign in front makes it NaN; the empty text is NaN but
    // blanks alone are 0; "-Infinity" is read but "infinity" is not. Blanks around a number
    // include U+00A0 and U+3000. Too large a number becomes infinity, too small a one 0, and an
    // array is NaN even with a single number in it.
    const struct {
        QJsonValue value;
        double expected;
    } cases[] = {
        {QStringLiteral("0x1F"), 31},         {QStringLiteral("-0x1F"), coerceTestNaN},
        {QStringLiteral("+0X1f"), coerceTestNaN}, {QStringLiteral("0b101"), 5},
        {QStringLiteral("0O17"), 15},         {QStringLiteral(" 12 "), 12},
        {QStringLiteral("\u00a012\u3000"), 12}, {QStringLiteral("1."), 1},
        {QStringLiteral(".5"), 0.5},          {QStringLiteral("-.5"), -0.5},
        {QStringLiteral("+.5"), 0.5},         {QStringLiteral("12px"), coerceTestNaN},
        {QStringLiteral(""), coerceTestNaN},  {QStringLiteral("  "), 0},
        {QStringLiteral("0b102"), coerceTestNaN}, {QStringLiteral("0o"), coerceTestNaN},
        {QStringLiteral("1.e3"), 1000},       {QStringLiteral("-Infinity"), -coerceTestInf},
        {QStringLiteral("infinity"), coerceTestNaN}, {QStringLiteral("NaN"), coerceTestNaN},
        {QStringLiteral("1e400"), coerceTestInf}, {QStringLiteral("-1e400"), -coerceTestInf},
        {QStringLiteral("1e-400"), 0},        {QStringLiteral("."), coerceTestNaN},
        {QStringLiteral("1e"), coerceTestNaN}, {QStringLiteral("--1"), coerceTestNaN},
        {true, 1},                            {false, 0},
        {QJsonValue(), coerceTestNaN},        {QJsonArray{1}, coerceTestNaN},
        {42.5, 42.5},                         {QJsonValue(coerceTestNaN), coerceTestNaN},
    };
    for (const auto &c : cases)
        coerceTestExpectSame(anyToNumber(c.value), c.expected, jsValueToString(c.value));
}

TEST(JsCoerceTest, NumberCoercionReadsHexToASigned64BitLimit)
{
    // 2^63 - 1 has no exact double, so both the result and the literal round to 2^63. One more, in
    // the next case, leaves the signed range and gives NaN instead of that same double.
    coerceTestExpectSame(jsNumberCoerce(u"0x7FFFFFFFFFFFFFFF"), 9223372036854775807.0, QStringLiteral("max"));
    coerceTestExpectSame(jsNumberCoerce(u"0x8000000000000000"), coerceTestNaN, QStringLiteral("beyond"));
    coerceTestExpectSame(jsNumberCoerce(u"0x"), coerceTestNaN, QStringLiteral("no digits"));
    coerceTestExpectSame(jsNumberCoerce(u"0x1G"), coerceTestNaN, QStringLiteral("bad digit"));
    // Unlike anyToNumber, this route accepts a sign before hex.
    coerceTestExpectSame(jsNumberCoerce(u" -0x10 "), -16, QStringLiteral("negated"));
    coerceTestExpectSame(jsNumberCoerce(u"+Infinity"), coerceTestInf, QStringLiteral("+Infinity"));
    coerceTestExpectSame(jsNumberCoerce(u""), 0, QStringLiteral("empty"));
    // A value that is not a string is coerced through its text: true is NaN here.
    coerceTestExpectSame(jsValueToNumber(true), coerceTestNaN, QStringLiteral("true"));
    // Null has the empty text, and the empty text counts as 0.
    coerceTestExpectSame(jsValueToNumber(QJsonValue()), 0, QStringLiteral("null"));
}

TEST(JsCoerceTest, BinaryAndOctalBeyond64BitsRoundToTheNearestDouble)
{
    // 2^53 + 1 is a tie and goes to the even 2^53; 2^53 + 3 goes up to 2^53 + 4.
    const QString tieDown = QStringLiteral("0b1") + QString(52, u'0') + QStringLiteral("1");
    // Both texts have 54 binary digits, one more than a double can hold, so the last bit has to be
    // rounded. 2^53 + 3 lies halfway between 2^53 + 2 and 2^53 + 4.
    const QString tieUp = QStringLiteral("0b1") + QString(51, u'0') + QStringLiteral("11");
    EXPECT_EQ(jsValueToNumber(tieDown), 9007199254740992.0);
    EXPECT_EQ(jsValueToNumber(tieUp), 9007199254740996.0);
    // 64 ones are 2^64 - 1, which rounds up to 2^64.
    EXPECT_EQ(jsValueToNumber(QStringLiteral("0b") + QString(64, u'1')), 18446744073709551616.0);
    // 400 octal digits need 1200 bits, beyond the largest double, which is just under 2^1024.
    EXPECT_EQ(jsValueToNumber(QStringLiteral("0o") + QString(400, u'7')), coerceTestInf);
    // Leading zeros must not count towards the size: what remains is octal 17, or 15.
    EXPECT_EQ(jsValueToNumber(QStringLiteral("0o") + QString(300, u'0') + QStringLiteral("17")), 15);
}

TEST(JsCoerceTest, NormalisesNumericTexts)
{
    // A missing zero before the point is added, a point at the end is dropped, and a plus sign
    // goes while a minus stays.
    const struct {
        const char16_t *in;
        const char16_t *out;
    } cases[] = {{u"1.", u"1"}, {u".5", u"0.5"}, {u"-.5", u"-0.5"}, {u"+.5", u"0.5"}, {u"1.5", u"1.5"}, {u"-1.", u"-1"}};
    for (const auto &c : cases)
        EXPECT_EQ(normaliseJsNumeric(QStringView(c.in)), QString::fromUtf16(c.out));
}

TEST(JsCoerceTest, ValuesBecomeTextsAsStringDoes)
{
    // Nested arrays flatten into the same comma list, and null leaves an empty place: "3,,a".
    const QJsonArray nested{1, QJsonArray{2, 3}, QJsonValue(), QStringLiteral("a"), true};
    const struct {
        QJsonValue value;
        const char *text;
    } cases[] = {
        {QJsonValue(), ""}, {QJsonValue(coerceTestNaN), "NaN"}, {QJsonValue(-coerceTestInf), "-Infinity"},
        {1.0, "1"}, {0.1 + 0.2, "0.30000000000000004"}, {false, "false"}, {QStringLiteral(" x "), " x "},
        {nested, "1,2,3,,a,true"}, {QJsonArray{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(jsValueToString(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(JsCoerceTest, ParsesIsoDateTimesWithZonesOffsetsAndFractions)
{
    // The expected values are written as distances from this instant. An offset ahead of UTC is
    // subtracted, so +01:00 gives base - 3600000, and -01:30 adds 5400000.
    const qint64 base = 1704164645000; // 2024-01-02T03:04:05Z
    // Fractions are cut to milliseconds, not rounded: .123456 gives 123, and .9999 in the last
    // second before 1970 gives -1000 + 999 = -1. Missing minutes or seconds count as 0, so "T03Z"
    // lies 4 min 5 s, or 245000 ms, before base.
    const struct {
        const char16_t *text;
        qint64 ms;
    } cases[] = {
        {u"2024-01-02T03:04:05Z", base},
        {u"2024-01-02t03:04:05z", base},
        {u"2024-01-02T03:04:05.123456Z", base + 123},
        {u"2024-01-02T03:04:05.9Z", base + 900},
        {u"2024-01-02 03:04:05,5+01:00", base + 500 - 3600000},
        {u"2024-01-02T03:04:05 -01:30", base + 5400000},
        {u"20240102T030405-0130", base + 5400000},
        {u"2024-01-02T03:04:05+05", base - 5 * 3600000},
        {u"2024-01-02T03:04Z", base - 5000},
        {u"2024-01-02T03Z", base - 245000},
        {u"+002024-01-02T03:04:05Z", base},
        {u"1969-12-31T23:59:59.9999Z", -1},
        {u"1970-01-01T00:00:00Z", 0},
        {u"2024-02-29T00:00:00Z", 1709164800000},
    };
    for (const auto &c : cases) {
        const auto ms = parseIsoDateTimeMs(QStringView(c.text));
        // The optional must hold a value before it is read below.
        ASSERT_TRUE(ms.has_value()) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(*ms, c.ms) << QString::fromUtf16(c.text).toStdString();
    }
    // Refused are days that do not exist, hour 24, second 60, one-digit months, a zone without a
    // time, and two blanks before the zone, where one is accepted above.
    for (const char16_t *bad : {u"", u"abc", u"2024-02-30", u"2023-02-29T00:00Z", u"2024-13-01", u"2024-1-2",
                                u"2024-01-02T", u"2024-01-02T24:00Z", u"2024-01-02T03:04:60Z", u"2024-01-02Z",
                                u"2024-01-02T03:04:05.Z", u"2024-01-02T03:04:05+2400", u"2024-01-02T03:04:05Zx",
                                u"2024-01-02T03:04:05+01:3", u"99-01-02", u"2024-01-02T03:04:05  Z"}) {
        EXPECT_FALSE(parseIsoDateTimeMs(QStringView(bad)).has_value()) << QString::fromUtf16(bad).toStdString();
    }
}

TEST(JsCoerceTest, IsoTextsWithoutZoneAreReadInTheLocalZone)
{
    const QByteArray saved = qgetenv("TZ");
    // Kept apart from the saved text, because an empty TZ and an unset one would otherwise look
    // alike.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    // POSIX zone strings count the other way round: -05:30 means 5 h 30 min ahead of UTC.
    qputenv("TZ", "<+0530>-05:30");
    tzset();
    // Both texts are parsed while the zone is pinned, but checked only after TZ is back, since a
    // failed ASSERT leaves the test at once.
    const auto local = parseIsoDateTimeMs(u"2024-01-02T03:04:05.250");
    const auto dateOnly = parseIsoDateTimeMs(u"2024-01-02");
    if (hadTz)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    // The C library reads TZ again here; without this call it could go on using the pinned zone.
    tzset();
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(*local, 1704164645250 - (5 * 60 + 30) * 60000);
    ASSERT_TRUE(dateOnly.has_value());
    // A date without a time is midnight in the local zone, not in UTC.
    EXPECT_EQ(*dateOnly, 1704153600000 - (5 * 60 + 30) * 60000);
}

TEST(JsCoerceTest, EpochSecondsOfNumbersAndDateTexts)
{
    // Numbers are taken as milliseconds, so 1500 gives 1.5 seconds.
    EXPECT_EQ(epochSeconds(1500.0), 1.5);
    EXPECT_EQ(epochSeconds(QStringLiteral("2024-01-02T03:04:05.123Z")), 1704164645.123);
    EXPECT_TRUE(std::isnan(epochSeconds(QStringLiteral("soon"))));
    // Only numbers and readable dates count: true is NaN here, although anyToNumber makes it 1.
    EXPECT_TRUE(std::isnan(epochSeconds(true)));
    EXPECT_TRUE(std::isnan(epochSeconds(QJsonValue())));
}

TEST(JsCoerceTest, BooleanUnitsAndLiteralChecks)
{
    EXPECT_TRUE(isBooleanUnit(u"bool"));
    EXPECT_TRUE(isBooleanUnit(u"bool_on_off"));
    EXPECT_FALSE(isBooleanUnit(u""));
    EXPECT_FALSE(isBooleanUnit(u"Bool"));
    // The prefix letter may be in either case, but at least one valid digit must follow.
    EXPECT_TRUE(reIsBinary(u"0B1"));
    EXPECT_FALSE(reIsBinary(u"0b"));
    EXPECT_TRUE(reIsOctal(u"0o7"));
    EXPECT_FALSE(reIsOctal(u"0o8"));
    // This matches hex with a sign in front, the form anyToNumber turns into NaN; unsigned hex
    // does not match.
    EXPECT_TRUE(reIsBadHex(u"+0XaF"));
    EXPECT_FALSE(reIsBadHex(u"0xaf"));
    EXPECT_FALSE(reIsBadHex(u"-0x"));
}

} // namespace
} // namespace korvo

/*
 * Checks how numbers become display texts, from rounding up to whole values with units. toFixed
 * turns a number into digits and chooses the decimals itself when none are given; getValueFormat
 * maps a unit id to a function that scales the value and returns prefix, text and suffix as
 * separate parts. vftFormat looks up that function, calls it and joins the parts, so the unit
 * table compares plain strings, while PartsOfTheResult compares the parts before they are joined.
 */
#include "grafana_compat/formats/valueformats.h"
#include "grafana_compat/formats/valueformats_detail.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

const double vftInf = std::numeric_limits<double>::infinity();
const double vftNaN = std::numeric_limits<double>::quiet_NaN();

QString vftJoined(const FormattedValue &value)
{
    // An absent part and an empty one read the same here, so tests that must tell them apart
    // compare FormattedValue directly.
    return value.prefix.value_or(QString()) + value.text + value.suffix.value_or(QString());
}

QString vftFormat(const char *unit, double value, std::optional<int> decimals = {})
{
    FormatOptions options;
    options.decimals = decimals;
    return vftJoined(getValueFormat(QString::fromUtf8(unit))(value, options));
}

TEST(ToFixedTest, ChoosesDecimalsFromTheValueWhenNoneAreGiven)
{
    // Decimals are chosen before rounding: 99.99 gets one decimal and then rounds to 100.0. Whole
    // values such as 5 get none.
    const struct {
        double value;
        const char *text;
    } cases[] = {
        {21.456, "21.5"}, {1.5, "1.50"}, {0.1 + 0.2, "0.300"}, {99.99, "100.0"}, {1234.5678, "1235"},
        {5.0, "5"}, {1e-7, "1e-7"}, {1e21, "1e+21"}, {0.0, "0"}, {-0.0, "0"}, {0.5, "0.500"},
        {0.000123, "0.000123"}, {-21.456, "-21.5"},
        // Beyond the reach of the scaling the value's own text stands.
        {1e-150, "1e-150"}, {5e-324, "5e-324"}, {1.7976931348623157e308, "1.7976931348623157e+308"},
        {vftInf, "Infinity"}, {-vftInf, "-Infinity"}, {vftNaN, "NaN"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toFixed(c.value, std::nullopt), QString::fromLatin1(c.text)) << c.text;

    using valueformats_detail::getDecimalsForValue;
    EXPECT_EQ(getDecimalsForValue(21.456), 1);
    EXPECT_EQ(getDecimalsForValue(0.000123), 6);
    EXPECT_EQ(getDecimalsForValue(1000.5), 0); // log10 1000.5 is just above 3
    EXPECT_EQ(getDecimalsForValue(vftNaN), 0);
}

TEST(ToFixedTest, RoundsHalvesUpAndPadsToTheGivenDecimals)
{
    // Ties go towards positive infinity, so 2.5 gives 3 but -2.5 gives -2. 1.005 becomes 1.00
    // because the nearest double lies just below it. A negative count acts as 0, and a result that
    // rounds to zero drops its minus sign. 2e307 with two decimals would scale to 2e309, past the
    // largest double, so the value's own text is expected.
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {123.456, 0, "123"}, {2.5, 0, "3"}, {-2.5, 0, "-2"}, {1.005, 2, "1.00"}, {0.0, 2, "0.00"},
        {0.0, 0, "0"}, {0.0, -3, "0"}, {12.5, -1, "13"}, {1.0, 3, "1.000"}, {-0.001, 2, "0.00"},
        {1e-7, 3, "0.000"}, {12345.678, 1, "12345.7"}, {1.25, 1, "1.3"},
        // A finite value never turns into Infinity or NaN through the scaling.
        {1e300, 10, "1e+300"}, {2e307, 2, "2e+307"},
        // NaN stays bare whatever the decimals.
        {vftNaN, 2, "NaN"}, {vftInf, 2, "Infinity"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toFixed(c.value, c.decimals), QString::fromLatin1(c.text)) << c.value << " / " << c.decimals;
}

TEST(ToFixedTest, PaddingStopsAtOneHundredDecimals)
{
    // The digit 5 already fills one of the hundred decimals, which leaves 99 zeros; with the 1 and
    // the point the whole text is 102 characters.
    EXPECT_EQ(toFixed(1.5, 400), u"1.5"_s + QString(99, u'0'));
    EXPECT_EQ(toFixed(0.0, 1'000'000), u"0."_s + QString(100, u'0'));
    EXPECT_EQ(toFixed(0.25, 100), u"0.25"_s + QString(98, u'0'));
    EXPECT_EQ(toFixed(1.5, std::numeric_limits<int>::max()).size(), 102);
}

TEST(ValueFormatTest, UnitTable)
{
    // Values beyond the last unit stay in it: 1e30 over 1e24 is 1000000 Sept. For seconds a year
    // is slightly longer than 365 days, so 31536000 s is 0.999 year, while for hours it is 365
    // days, so 17520 h is 2 years. An unknown id such as speed:fast becomes the suffix whole. The
    // first colon is the one that splits, so suffix:a:b gives a:b.
    const struct {
        const char *unit;
        double value;
        const char *text;
    } cases[] = {
        {"short", 999, "999"}, {"short", 1000, "1 K"}, {"short", 1234567, "1.23 Mil"}, {"short", 0.5, "0.500"},
        {"short", -1500, "-1.50 K"}, {"short", 1e30, "1000000 Sept"}, {"short", 0, "0"}, {"short", 1e-5, "0.0000100"},
        {"short", vftNaN, "NaN"}, {"short", -vftInf, "-Infinity"},
        {"amp", 0.0015, "1.50 mA"}, {"amp", 1, "1 A"}, {"amp", 3e-18, "0.00300 fA"}, {"amp", 2.5e6, "2.50 MA"},
        {"amp", 0.000002, "2 µA"},
        {"pressurepsi", 2500, "2.50ksi"}, {"pressurepsi", 12, "12psi"}, {"pressurepsi", 3e9, "3000Mpsi"},
        {"cpm", 1500, "1.50K c/m"}, {"cpm", 20, "20 c/m"}, {"cpm", vftNaN, "NaN c/m"},
        {"s", 0, "0 s"}, {"s", 45, "45 s"}, {"s", 0.25, "250 ms"}, {"s", 90, "1.50 mins"}, {"s", 3600, "1 hour"},
        {"s", 7200, "2 hours"}, {"s", 31536000, "0.999 year"}, {"s", -90, "-1.50 mins"}, {"s", 5e-4, "500 µs"},
        {"s", 2e-9, "2 ns"}, {"s", 172800, "2 days"}, {"s", 1209600, "2 weeks"}, {"s", vftNaN, "NaN year"},
        {"h", 12, "12 hour"}, {"h", 30, "1.25 days"}, {"h", 200, "1.19 weeks"}, {"h", 17520, "2 years"},
        {"h", 23.5, "23.5 hour"},
        {"dthms", 3725, "01:02:05"}, {"dthms", 100000, "27:46:40"}, {"dthms", 59.9, "00:00:59"},
        {"dthms", 0, "00:00:00"}, {"dthms", vftNaN, "NaN"}, {"dthms", vftInf, "Infinity"},
        {"dthms", -vftInf, "-Infinity"}, {"dthms", 3.6e9, "1000000:00:00"},
        {"percent", 12.345, "12.3%"}, {"none", 3.14159, "3.14"}, {"degree", 90, "90 °"}, {"ppm", 400, "400 ppm"},
        {"celsius", 21.456, "21.5 °C"}, {"fahrenheit", 70, "70 °F"}, {"farenheit", 70, "70 °F"},
        {"prefix:$", 12.5, "$12.5"}, {"prefix:$", 2.5, "$2.50"}, {"suffix:rpm", 1450, "1450 rpm"},
        {"kwh", 3, "3 kwh"}, {"prefix:", 2.5, "2.50"}, {"suffix:", 2.5, "2.50"}, {"", 2.5, "2.50"},
        {":x", 3, "3 :x"}, {"speed:fast", 3, "3 speed:fast"}, {"Celsius", 3, "3 Celsius"},
        {"suffix:a:b", 3, "3 a:b"}, {"currencyUSD", 3, "3 currencyUSD"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vftFormat(c.unit, c.value), QString::fromUtf8(c.text)) << c.unit << " " << c.value;
}

TEST(ValueFormatTest, PartsOfTheResult)
{
    const FormatOptions none;
    EXPECT_EQ(getValueFormat(u"short"_s)(999, none), (FormattedValue{{}, u""_s, u"999"_s}));
    EXPECT_EQ(getValueFormat(u"cpm"_s)(1500, none), (FormattedValue{{}, u"K c/m"_s, u"1.50"_s}));
    // The sign moves into the suffix: the digits show 90 seconds as 00:01:30 and the suffix says
    // ago.
    EXPECT_EQ(getValueFormat(u"dthms"_s)(-90, none), (FormattedValue{{}, u" ago"_s, u"00:01:30"_s}));
    EXPECT_EQ(getValueFormat(u"dthms"_s)(90, none), (FormattedValue{{}, {}, u"00:01:30"_s}));
    EXPECT_EQ(getValueFormat(u"prefix:$"_s)(2.5, none), (FormattedValue{u"$"_s, {}, u"2.50"_s}));
    EXPECT_EQ(getValueFormat(u"percent"_s)(5, none), (FormattedValue{{}, u"%"_s, u"5"_s}));
    // A prefix unit with nothing after the colon yields no prefix at all, not an empty one.
    EXPECT_EQ(getValueFormat(u"prefix:"_s)(2.5, none), (FormattedValue{{}, {}, u"2.50"_s}));
    EXPECT_EQ(getValueFormat(std::nullopt)(2.5, none), (FormattedValue{{}, {}, u"2.50"_s}));
}

TEST(ValueFormatTest, GivenDecimalsWinAndScaledDecimalsAreIgnored)
{
    EXPECT_EQ(vftFormat("short", 1234567, 1), u"1.2 Mil"_s);
    EXPECT_EQ(vftFormat("celsius", 21.456, 0), u"21 °C"_s);
    // 90 s is first scaled to 1.5 minutes and then rounded to 2.
    EXPECT_EQ(vftFormat("s", 90, 0), u"2 mins"_s);
    EXPECT_EQ(vftFormat("percent", 12.3456, 2), u"12.35%"_s);
    EXPECT_EQ(vftFormat("dthms", 3725, 4), u"01:02:05"_s);
    FormatOptions scaledOnly;
    scaledOnly.scaledDecimals = 5;
    EXPECT_EQ(getValueFormat(u"short"_s)(1234567, scaledOnly).text, u"1.23"_s);
}

TEST(ValueFormatTest, PluralOnlyForTheTimeUnits)
{
    using valueformats_detail::appendPluralIf;
    EXPECT_EQ(appendPluralIf(u" min"_s, true), u" mins"_s);
    EXPECT_EQ(appendPluralIf(u" year"_s, true), u" years"_s);
    EXPECT_EQ(appendPluralIf(u" year"_s, false), u" year"_s);
    // Abbreviated units stay unchanged even when the plural is asked for.
    EXPECT_EQ(appendPluralIf(u" ms"_s, true), u" ms"_s);
    EXPECT_EQ(appendPluralIf(u" s"_s, true), u" s"_s);
}

TEST(ValueFormatTest, JoinsADisplayValue)
{
    // The parts are joined without added spaces; the suffix brings its own.
    EXPECT_EQ(formattedValueToString(DisplayValue{u"12.50"_s, 12.5, u"$"_s, u" kW"_s, {}, {}, {}}), u"$12.50 kW"_s);
    EXPECT_EQ(formattedValueToString(DisplayValue{u"On"_s, vftNaN, {}, {}, u"green"_s, {}, u"Pump"_s}), u"On"_s);
}

TEST(DisplayValueTextTest, NamesEveryFieldInOrder)
{
    // The suffix starts with a space, hence the two spaces after its label in the expected text.
    const DisplayValue full{u"12.5"_s, 12.5, u"$"_s, u" kW"_s, u"#ff0000"_s, 0.25, u"Pump 1"_s};
    EXPECT_EQ(full.toString(),
              u"DisplayValue(text: 12.5, numeric: 12.5, prefix: $, suffix:  kW, color: #ff0000, percent: 0.25, "
              "title: Pump 1)"_s);
    const DisplayValue bare{u"On"_s, vftNaN, {}, {}, {}, {}, {}};
    EXPECT_EQ(bare.toString(),
              u"DisplayValue(text: On, numeric: NaN, prefix: null, suffix: null, color: null, percent: null, "
              "title: null)"_s);

    // Just the title varies from here on: a different one and an absent one must both break
    // equality, and equal values must also hash alike.
    DisplayValue titled = full;
    titled.title = u"Pump 2"_s;
    EXPECT_FALSE(full == titled);
    titled.title.reset();
    EXPECT_FALSE(full == titled);
    titled.title = full.title;
    EXPECT_EQ(full, titled);
    EXPECT_EQ(qHash(full), qHash(titled));
}

} // namespace
} // namespace korvo

/*
 * Tests the callable that getDisplayProcessor builds from a field and a theme: given a raw cell
 * value, it returns a text, an optional prefix and suffix, a number, a percent and a colour. Each
 * test sets up a Field, takes its processor and compares parts of the result. The cases run from
 * units and thresholds through mappings, non-numeric values and decimals to time fields, where the
 * cells held by the field affect how a time is written.
 */
#include "grafana_compat/display/displayprocessor.h"

#include "data/sitedata/frames/field.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <QJsonArray>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvo {
namespace {

const double dpNaN = std::numeric_limits<double>::quiet_NaN();

// Tests keep the result in a local, so that the processor and the expected colours come from the
// same theme.
KorvoGrafanaTheme dpTheme()
{
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

// Absolute mode compares each step with the value itself, so a step of 30.0 means 30 in the
// field's unit and not 30 percent.
ThresholdsConfig dpSteps(std::initializer_list<ThresholdStep> steps)
{
    return ThresholdsConfig{ThresholdsMode::absolute, QList<ThresholdStep>(steps)};
}

// The tests here pass no numbers, so their fields carry a config but no cells to take a range
// from.
Field dpNumberField(FieldConfigDefaults config, std::initializer_list<double> numbers = {})
{
    FieldValues values;
    for (double n : numbers)
        values.appendNumber(n);
    return Field(QStringLiteral("value"), FieldType::number, values, config);
}

TEST(DisplayProcessorTest, FormatsNumbersWithUnitAndThresholdColour)
{
    FieldConfigDefaults config;
    config.unit = QStringLiteral("celsius");
    config.thresholds = dpSteps({{QStringLiteral("green"), std::nullopt}, {QStringLiteral("red"), 30.0}});
    const auto theme = dpTheme();
    const auto display = getDisplayProcessor(dpNumberField(config), theme);

    // The text is rounded to 21.5, while numeric keeps the full 21.456. The unit fills only the
    // suffix, and the prefix stays unset rather than empty.
    const DisplayValue warm = display(21.456);
    EXPECT_EQ(warm.text, QStringLiteral("21.5"));
    EXPECT_EQ(warm.suffix, QStringLiteral(" °C"));
    EXPECT_EQ(warm.prefix, std::nullopt);
    EXPECT_EQ(warm.numeric, 21.456);
    EXPECT_EQ(warm.color, theme.getColorByName(QStringLiteral("green")));
    // With no limits configured and no cells, the scale runs from 0 to 100: 21.456 / 100 =
    // 0.21456.
    EXPECT_DOUBLE_EQ(*warm.percent, 0.21456);
    EXPECT_EQ(display(35).color, theme.getColorByName(QStringLiteral("red")));

    // Null: no value text, the base step's colour at percent 0.
    config.noValue = QStringLiteral("N/A");
    // A new processor is needed to see noValue. The earlier one was built from a copy of the
    // config without it, so at the end of this test it still gives an empty text for null.
    const DisplayValue none = getDisplayProcessor(dpNumberField(config), theme)(QJsonValue::Null);
    EXPECT_EQ(none.text, QStringLiteral("N/A"));
    EXPECT_TRUE(std::isnan(none.numeric));
    EXPECT_EQ(none.color, theme.getColorByName(QStringLiteral("green")));
    EXPECT_EQ(none.percent, 0.0);
    EXPECT_EQ(display(QJsonValue::Null).text, QString());
}

TEST(DisplayProcessorTest, MappingsWinOverFormatting)
{
    FieldConfigDefaults config;
    config.unit = QStringLiteral("celsius");
    // The keys are texts, yet they match the numbers 1 and 2. The second result has no text, only
    // a colour.
    config.mappings = QList<ValueMapping>{
        ValueMapping::valueToText({{QStringLiteral("1"), MappingResult{QStringLiteral("On"), QStringLiteral("red"), {}}},
                                   {QStringLiteral("2"), MappingResult{std::nullopt, QStringLiteral("blue"), {}}}}),
    };
    const auto theme = dpTheme();
    const auto display = getDisplayProcessor(dpNumberField(config), theme);

    // A mapped text replaces the formatted one completely, so the unit is not appended, and
    // percent stays unset too.
    const DisplayValue on = display(1);
    EXPECT_EQ(on.text, QStringLiteral("On"));
    EXPECT_EQ(on.suffix, std::nullopt);
    EXPECT_EQ(on.color, theme.getColorByName(QStringLiteral("red")));
    EXPECT_EQ(on.percent, std::nullopt);

    // A colour-only mapping keeps the formatted text and unit.
    const DisplayValue two = display(2);
    EXPECT_EQ(two.text, QStringLiteral("2"));
    EXPECT_EQ(two.suffix, QStringLiteral(" °C"));
    EXPECT_EQ(two.color, theme.getColorByName(QStringLiteral("blue")));
}

TEST(DisplayProcessorTest, NonNumbersAreWrittenByTheLooseRules)
{
    const auto theme = dpTheme();
    const auto display = getDisplayProcessor(dpNumberField({}), theme);

    // A boolean keeps its word as text but counts as 1, which is 1 / 100 = 0.01 on the default
    // scale.
    const DisplayValue yes = display(true);
    EXPECT_EQ(yes.text, QStringLiteral("true"));
    EXPECT_EQ(yes.numeric, 1.0);
    EXPECT_EQ(yes.percent, 0.01);

    // The outer array is joined with a comma and a space, the inner one with a bare comma, hence
    // "1, 2, 3,4".
    const DisplayValue list = display(QJsonArray{1, 2, QJsonArray{3, 4}});
    EXPECT_EQ(list.text, QStringLiteral("1, 2, 3,4"));
    EXPECT_TRUE(std::isnan(list.numeric));

    FieldConfigDefaults stringUnit;
    stringUnit.unit = QStringLiteral("string");
    // The "string" unit makes even the number 42 plain text: numeric is NaN and percent falls back
    // to 0.
    const DisplayValue fortyTwo = getDisplayProcessor(dpNumberField(stringUnit), theme)(42);
    EXPECT_EQ(fortyTwo.text, QStringLiteral("42"));
    EXPECT_TRUE(std::isnan(fortyTwo.numeric));
    EXPECT_EQ(fortyTwo.color, QStringLiteral("#808080"));
    EXPECT_EQ(fortyTwo.percent, 0.0);

    const Field text(QStringLiteral("state"), FieldType::string, FieldValues{});
    const DisplayValue abc = getDisplayProcessor(text, theme)(QStringLiteral("abc"));
    EXPECT_EQ(abc.text, QStringLiteral("abc"));
    EXPECT_TRUE(std::isnan(abc.numeric));
}

TEST(DisplayProcessorTest, AdjacentDecimalsDropTrailingZeros)
{
    FieldConfigDefaults config;
    config.unit = QStringLiteral("s");
    const auto theme = dpTheme();
    // 0.15 s is scaled to 150 ms. The second argument asks for two decimals, but zeros at the end
    // are cut.
    const DisplayValue trimmed = getDisplayProcessor(dpNumberField(config), theme)(0.15, 2);
    EXPECT_EQ(trimmed.text, QStringLiteral("150"));
    EXPECT_EQ(trimmed.suffix, QStringLiteral(" ms"));

    // Decimals set in the config win over the argument, and their zeros are kept.
    config.decimals = 2;
    EXPECT_EQ(getDisplayProcessor(dpNumberField(config), theme)(0.15, 2).text, QStringLiteral("150.00"));
}

TEST(DisplayProcessorTest, TimeFieldsShowDatesWithMillisecondsOnlyWithinAMinute)
{
    const auto theme = dpTheme();
    // Builds a time field from numbers in epoch milliseconds or from date texts.
    const auto timeField = [](std::initializer_list<QJsonValue> cells) {
        FieldValues values(true);
        for (const QJsonValue &cell : cells) {
            if (cell.isString())
                values.appendString(cell.toString());
            else
                values.appendNumber(cell.toDouble());
        }
        return Field(QStringLiteral("time"), FieldType::time, values);
    };
    const double t = 1704164645123.0;
    // The expected text is made in the device's zone, so the test does not depend on where it
    // runs.
    const QString local =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(t)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));

    // The cells span 30 seconds, so the .123 is shown. The next field spans exactly 60000 ms,
    // which already counts as too long.
    const auto shortSpan = getDisplayProcessor(timeField({t, t + 30000}), theme);
    EXPECT_EQ(shortSpan(t).text, local + QStringLiteral(".123"));
    const auto longSpan = getDisplayProcessor(timeField({t, t + 60000}), theme);
    EXPECT_EQ(longSpan(t).text, local);

    // Date texts are parsed and shown again; an unreadable one shows NaN.
    const auto texts = getDisplayProcessor(timeField({QStringLiteral("2024-01-02T03:04:05Z")}), theme);
    // The fraction .123 in the input is left out of the text here.
    EXPECT_EQ(texts(QStringLiteral("2024-01-02T03:04:05.123Z")).text, local);
    EXPECT_EQ(texts(QStringLiteral("not a date")).text, QStringLiteral("NaN"));
}

} // namespace
} // namespace korvo

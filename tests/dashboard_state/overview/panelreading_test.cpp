/*
 * Checks how query frames and a panel's field settings become a PanelReading, and what is then
 * derived from one: health grade, breached boundary, comparison texts. Many tests build a Panel
 * from a JSON string of defaults and frames from plain cell values, then hand both with the dark
 * theme to resolvePanelReading or resolveWorstPanelReading. The health and boundary tables skip
 * that path and build thresholds or whole readings by hand, so a combination can be tested without
 * finding data that produces it. Colour parsing and the plant-wide count are tested on bare
 * inputs. The tests share no mutable state, so their order does not matter.
 */
#include "dashboard_state/overview/panelreading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// NaN never equals itself, so a NaN result has to be checked with std::isnan and not with
// EXPECT_EQ.
constexpr double prNaN = std::numeric_limits<double>::quiet_NaN();

// Expected colours are looked up by name in this same theme, so the tests do not depend on the
// exact shade behind a name such as red.
KorvoGrafanaTheme prTheme()
{
    return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
}

// Malformed JSON does not fail here: Qt returns a null document, whose object is empty. A typo in
// a defaults string therefore shows up as missing settings in a later expectation.
Panel prPanel(const char *defaultsJson)
{
    const QJsonObject defaults = QJsonDocument::fromJson(QByteArray(defaultsJson)).object();
    Panel panel;
    panel.type = u"stat"_s;
    panel.id = 7;
    panel.title = u"Clearwell level"_s;
    panel.fieldConfig = FieldConfig{FieldConfigDefaults::fromJson(defaults), {}};
    return panel;
}

// A time field and one value field holding `cells` (numbers, texts, nulls).
QList<DataFrame> prFrames(const QList<QJsonValue> &cells, FieldType type = FieldType::number,
                          std::optional<FieldConfigDefaults> config = std::nullopt)
{
    FieldValues times(true);
    FieldValues values;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        // Each row is 1000 later than the one before, so the cells stay in ascending time order;
        // the cell at index 2 gets 1'700'000'002'000.
        times.appendNumber(1'700'000'000'000.0 + 1000.0 * static_cast<double>(i));
        const QJsonValue &cell = cells.at(i);
        // The kind of each cell is decided on its own, whatever `type` says, so a number field can
        // hold a stray text. Anything that is neither number nor string becomes a null, which
        // keeps both fields at one entry per row.
        if (cell.isDouble())
            values.appendNumber(cell.toDouble());
        else if (cell.isString())
            values.appendString(cell.toString());
        else
            values.appendNull();
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"level"_s, type, values, config)},
                      std::nullopt, u"A"_s)};
}

TEST(PanelReadingTest, ResolvesTheLastValueWithTextColourAndSamples)
{
    // A step whose value is null is the base step, which applies below all the others. Here green
    // holds up to 80 and red from 80 on.
    const Panel panel = prPanel(R"({"unit":"percent","decimals":1,
        "thresholds":{"mode":"absolute","steps":[{"color":"green","value":null},{"color":"red","value":80}]}})");
    const std::optional<PanelReading> reading =
        resolvePanelReading(prFrames({1, QJsonValue(), u"x"_s, 2.5, 84.25, QJsonValue()}), panel, prTheme());
    ASSERT_TRUE(reading);
    // The row after 84.25 is null, so the last value means the last one present, not the last row.
    EXPECT_DOUBLE_EQ(reading->value, 84.25);
    // 84.25 is an exact tie in binary, so this also pins the rounding: one decimal gives 84.3,
    // where rounding half to even would give 84.2.
    EXPECT_EQ(reading->text, u"84.3%"_s);
    EXPECT_EQ(reading->color, prTheme().getColorByName(u"red"_s));
    EXPECT_EQ(reading->health, HealthLevel::alarm);
    // Nulls and the text cell are dropped, leaving three samples from six rows. An index into
    // samples is therefore not a row index.
    EXPECT_EQ(reading->samples, (QList<double>{1, 2.5, 84.25}));
    EXPECT_EQ(reading->format(80), u"80.0%"_s);
    EXPECT_EQ(reading->formatWith(80, 3), u"80.000%"_s);
}

TEST(PanelReadingTest, NoReadingWithoutDefaultsFieldOrValue)
{
    const Panel plain = prPanel(R"({})");
    Panel noConfig = plain;
    noConfig.fieldConfig.reset();
    // Three separate causes follow: no field config although a value exists, no frames at all, and
    // a value field that holds only nulls.
    EXPECT_FALSE(resolvePanelReading(prFrames({1}), noConfig, prTheme()));
    EXPECT_FALSE(resolvePanelReading({}, plain, prTheme()));
    EXPECT_FALSE(resolvePanelReading(prFrames({QJsonValue(), QJsonValue()}), plain, prTheme()));

    // A null value with a no-value text is a reading of that text, graded unknown.
    const std::optional<PanelReading> offline = resolvePanelReading(
        prFrames({QJsonValue()}),
        prPanel(R"({"noValue":"Offline","thresholds":{"mode":"absolute","steps":[{"color":"green","value":null}]}})"),
        prTheme());
    ASSERT_TRUE(offline);
    EXPECT_EQ(offline->text, u"Offline"_s);
    EXPECT_TRUE(std::isnan(offline->value));
    // The base step has no lower limit, yet a missing value must not fall onto it and read as
    // green.
    EXPECT_EQ(offline->health, HealthLevel::unknown);
}

TEST(PanelReadingTest, TextValuesGiveNoSamplesAndTheFieldsOwnSettingsWin)
{
    const Panel panel = prPanel(R"({"unit":"celsius","decimals":0})");
    const std::optional<PanelReading> words = resolvePanelReading(prFrames({u"12.5"_s}, FieldType::string), panel, prTheme());
    ASSERT_TRUE(words);
    // The cell is text, so it adds nothing to the samples, even though its content can be read as
    // a number for the value below.
    EXPECT_TRUE(words->samples.isEmpty());
    EXPECT_DOUBLE_EQ(words->value, 12.5); // the display value's number

    // Only decimals is set on the field, so the merge must work setting by setting: two decimals
    // come from the field, and the unit still comes from the panel.
    FieldConfigDefaults own;
    own.decimals = 2;
    const std::optional<PanelReading> merged =
        resolvePanelReading(prFrames({12.5}, FieldType::number, own), panel, prTheme());
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->text, u"12.50 °C"_s);
    EXPECT_EQ(merged->config.unit, u"celsius"_s);
}

ThresholdsConfig prSteps(ThresholdsMode mode, QList<ThresholdStep> steps)
{
    return ThresholdsConfig{mode, std::move(steps)};
}

// readingHealth grades by the colour name of the active step. Shade prefixes such as dark- or
// super-light- leave the grade alone, while a hex colour carries no name and grades as unknown.
TEST(PanelReadingTest, ReadingHealthTable)
{
    const ThresholdsConfig ladder = prSteps(
        ThresholdsMode::absolute, {{u"green"_s, std::nullopt}, {u"semi-dark-orange"_s, 50.0}, {u"dark-red"_s, 80.0}});
    const ThresholdsConfig percent =
        prSteps(ThresholdsMode::percentage, {{u"green"_s, std::nullopt}, {u"red"_s, 90.0}});
    const PercentThresholdRange tank{0, 5}; // a 5 m tank: 90 % is 4.5 m
    struct Case {
        const char *label;
        std::optional<ThresholdsConfig> thresholds;
        std::optional<double> value;
        std::optional<PercentThresholdRange> range;
        HealthLevel expected;
    };
    // The percent rows first place the value on the range: 4.6 of 5 is 92 % and passes the step at
    // 90, 4.4 is 88 % and does not. 4.5 is exactly 90 % and counts as reached, just as 50 does on
    // the absolute ladder.
    const QList<Case> cases = {
        {"base", ladder, 10, std::nullopt, HealthLevel::healthy},
        {"equal to a step activates it", ladder, 50, std::nullopt, HealthLevel::warning},
        {"dark-red", ladder, 80, std::nullopt, HealthLevel::alarm},
        {"hex red is unknown", prSteps(ThresholdsMode::absolute, {{u"#F2495C"_s, std::nullopt}}), 1, std::nullopt,
         HealthLevel::unknown},
        {"super-light-green", prSteps(ThresholdsMode::absolute, {{u"super-light-green"_s, std::nullopt}}), 1,
         std::nullopt, HealthLevel::healthy},
        {"no steps", prSteps(ThresholdsMode::absolute, {}), 1, std::nullopt, HealthLevel::unknown},
        {"no thresholds", std::nullopt, 1, std::nullopt, HealthLevel::unknown},
        {"no value", ladder, std::nullopt, std::nullopt, HealthLevel::unknown},
        {"percent placed on the range: 4.6 m of 5", percent, 4.6, tank, HealthLevel::alarm},
        {"percent placed on the range: 4.4 m of 5", percent, 4.4, tank, HealthLevel::healthy},
        {"percent at the step's place", percent, 4.5, tank, HealthLevel::alarm},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readingHealth(c.thresholds, c.value, c.range), c.expected) << c.label;
}

TEST(PanelReadingTest, PercentageThresholdsAreJudgedOnTheFieldsRange)
{
    // Raw values 4.6 against a step at 90 would read healthy; on the field's
    // 0..5 range 4.6 is 92 %.
    const Panel panel = prPanel(R"({"min":0,"max":5,"decimals":1,"unit":"lengthm",
        "thresholds":{"mode":"percentage","steps":[{"color":"green","value":null},{"color":"orange","value":80},{"color":"red","value":90}]}})");
    const std::optional<PanelReading> high = resolvePanelReading(prFrames({4.2, 4.6}), panel, prTheme());
    ASSERT_TRUE(high);
    EXPECT_EQ(high->health, HealthLevel::alarm);
    // The boundary comes back in the field's own unit, not in percent: 90 % of 0..5 is 4.5. The
    // flag is true when the breach lies upwards.
    EXPECT_EQ(breachInfoFor(*high), (BreachInfo{4.5, true}));
    // 4.2 is below 4.5 and 4.6 is above it, so the breach begins at the second sample.
    EXPECT_EQ(breachIndexFor(high->samples, *breachInfoFor(*high)), 1);

    // Without min and max the data's own lowest and highest value span the range.
    const Panel open = prPanel(R"({"thresholds":{"mode":"percentage","steps":[{"color":"green","value":null},{"color":"red","value":50}]}})");
    const std::optional<PanelReading> mid = resolvePanelReading(prFrames({10, 30, 12}), open, prTheme());
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->range, (PercentThresholdRange{10, 30}));
    EXPECT_EQ(mid->health, HealthLevel::healthy); // 12 is 10 % of 10..30
    // The red step would lie at 20, halfway between 10 and 30, but a healthy reading has crossed
    // nothing and so reports no boundary.
    EXPECT_EQ(boundaryInfoFor(*mid), std::nullopt);
}

TEST(PanelReadingTest, ARangeOfNoWidthGradesOnTheDisplayRangeSoGradeAndColourAgree)
{
    // Green, orange from 50 %, red from 80 %, no min or max: the display
    // processor colours on 0..100, and the grade must say what the colour says.
    const Panel open = prPanel(R"({"thresholds":{"mode":"percentage","steps":[{"color":"green","value":null},
        {"color":"orange","value":50},{"color":"red","value":80}]}})");
    // With only min set, the range runs from 95 to 100. A value of 95 is then at 0 % and green,
    // although the same value is red on 0..100.
    const Panel atFloor = prPanel(R"({"min":95,"thresholds":{"mode":"percentage","steps":[{"color":"green","value":null},
        {"color":"orange","value":50},{"color":"red","value":80}]}})");
    const struct {
        const char *name;
        // A reference and not a copy, so the panels above must be declared before this table and
        // outlive it.
        const Panel &panel;
        QList<QJsonValue> cells;
        HealthLevel health;
        QString colour;
        // Expected only for alarms: a warning such as 60 has passed the orange step but is not a
        // breach. On 0..100 the red step at 80 % lies at a raw 80.
        std::optional<BreachInfo> breach;
    } cases[] = {
        {"one row at 95", open, {95}, HealthLevel::alarm, u"red"_s, BreachInfo{80, true}},
        {"one row at 60", open, {60}, HealthLevel::warning, u"orange"_s, std::nullopt},
        {"one row at 10", open, {10}, HealthLevel::healthy, u"green"_s, std::nullopt},
        {"a flat series at 95", open, {95, 95, QJsonValue(), 95}, HealthLevel::alarm, u"red"_s, BreachInfo{80, true}},
        {"min 95, one row at 95: 95..100", atFloor, {95}, HealthLevel::healthy, u"green"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        const std::optional<PanelReading> reading = resolvePanelReading(prFrames(c.cells), c.panel, prTheme());
        ASSERT_TRUE(reading) << c.name;
        EXPECT_EQ(reading->health, c.health) << c.name;
        EXPECT_EQ(reading->color, prTheme().getColorByName(c.colour)) << c.name;
        EXPECT_EQ(breachInfoFor(*reading), c.breach) << c.name;
    }
}

// One frame: a time field and one number field per bar, one row each, as a
// "latest" query answers a bank of filters.
QList<DataFrame> prBankFrames(const QList<std::pair<QString, double>> &bars)
{
    FieldValues times(true);
    times.appendNumber(1'700'000'000'000.0);
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    // The fields keep the order of `bars`. The bank test relies on that, because among bars of
    // equal health the first one is expected.
    for (const auto &[name, value] : bars) {
        FieldValues values;
        values.appendNumber(value);
        fields.append(Field(name, FieldType::number, values));
    }
    return {DataFrame(fields, std::nullopt, u"A"_s)};
}

TEST(PanelReadingTest, ABankReadsAsItsWorstBar)
{
    // The overview's "Filter differential pressure": 0..0.5 bar, orange from
    // 50 %, red from 70 % (0.35 bar).
    Panel bank = prPanel(R"({"unit":"suffix:bar","decimals":2,"min":0,"max":0.5,"thresholds":{"mode":"percentage",
        "steps":[{"color":"green","value":null},{"color":"orange","value":50},{"color":"red","value":70}]}})");
    // The bar gauge type is what makes resolveWorstPanelReading compare all the fields; the stat
    // copy further down gets the first field from the same call.
    bank.type = u"bargauge"_s;
    // On 0..0.5 the orange step lies at 0.25, so 0.36 (72 %) is an alarm. In the second case 0.26
    // and 0.3 are both warnings and 0.26 is expected: worst means the worst grade, first in field
    // order, not the largest number.
    const struct {
        const char *name;
        QList<std::pair<QString, double>> bars;
        HealthLevel health;
        QString text;
    } cases[] = {
        {"the second bar in alarm", {{u"f1"_s, 0.12}, {u"f2"_s, 0.36}, {u"f3"_s, 0.26}, {u"f4"_s, 0.11}},
         HealthLevel::alarm, u"0.36 bar"_s},
        {"a warning after the first", {{u"f1"_s, 0.12}, {u"f2"_s, 0.2}, {u"f3"_s, 0.26}, {u"f4"_s, 0.3}},
         HealthLevel::warning, u"0.26 bar"_s},
        {"all healthy: the first", {{u"f1"_s, 0.12}, {u"f2"_s, 0.2}}, HealthLevel::healthy, u"0.12 bar"_s},
    };
    for (const auto &c : cases) {
        const std::optional<PanelReading> reading = resolveWorstPanelReading(prBankFrames(c.bars), bank, prTheme());
        ASSERT_TRUE(reading) << c.name;
        EXPECT_EQ(reading->health, c.health) << c.name;
        EXPECT_EQ(reading->text, c.text) << c.name;
    }
    // A stat over the same frames reads its first value field; so does the
    // plain resolution of the bank (one field's reading).
    Panel stat = bank;
    stat.type = u"stat"_s;
    // The second bar is in alarm, so the text 0.12 bar proves that it was passed over and not
    // merely equal.
    const QList<DataFrame> two = prBankFrames({{u"f1"_s, 0.12}, {u"f2"_s, 0.36}});
    for (const std::optional<PanelReading> &first :
         {resolveWorstPanelReading(two, stat, prTheme()), resolvePanelReading(two, bank, prTheme())}) {
        ASSERT_TRUE(first);
        EXPECT_EQ(first->text, u"0.12 bar"_s);
    }
}

// The health is taken as given, not computed from the steps, so a caller has to pass a grade that
// fits the value. The thresholds are absolute, which makes step values directly comparable with
// the value.
PanelReading prReading(double value, HealthLevel health, QList<ThresholdStep> steps)
{
    PanelReading reading;
    reading.value = value;
    reading.health = health;
    reading.thresholds = ThresholdsConfig{ThresholdsMode::absolute, std::move(steps)};
    return reading;
}

TEST(PanelReadingTest, BoundaryTable)
{
    // Deliberately out of order: the boundary must be found by step value and not by position in
    // the list.
    const QList<ThresholdStep> high{{u"red"_s, 90.0}, {u"green"_s, std::nullopt}, {u"orange"_s, 80.0}};
    // Here the base step is the alarm, so a low value is the bad one. The boundary is then the
    // step above it, 10, and the value lies below.
    const QList<ThresholdStep> lowAlarm{{u"red"_s, std::nullopt}, {u"green"_s, 10.0}};
    struct Case {
        const char *label;
        PanelReading reading;
        std::optional<BreachInfo> breach;
        // Wider than the breach: a warning has a boundary too, so 85 gives 80 here but no breach.
        std::optional<BreachInfo> boundary;
        ds::BreachDirection direction;
    };
    // The doubled base step checks that the search passes over a second step without a value and
    // still arrives at 10. With a lone base step there is no limit to cross, so even an alarm
    // yields nothing.
    const QList<Case> cases = {
        {"alarm above its step", prReading(95, HealthLevel::alarm, high), BreachInfo{90, true}, BreachInfo{90, true},
         ds::BreachDirection::above},
        {"exactly at the step", prReading(90, HealthLevel::alarm, high), BreachInfo{90, true}, BreachInfo{90, true},
         ds::BreachDirection::at},
        {"warning: boundary only", prReading(85, HealthLevel::warning, high), std::nullopt, BreachInfo{80, true},
         ds::BreachDirection::above},
        {"healthy: none", prReading(20, HealthLevel::healthy, high), std::nullopt, std::nullopt,
         ds::BreachDirection::above},
        {"low alarm: below the green step", prReading(3, HealthLevel::alarm, lowAlarm), BreachInfo{10, false},
         BreachInfo{10, false}, ds::BreachDirection::below},
        {"a base step written twice", prReading(3, HealthLevel::alarm, {{u"red"_s, std::nullopt}, {u"red"_s, std::nullopt}, {u"green"_s, 10.0}}),
         BreachInfo{10, false}, BreachInfo{10, false}, ds::BreachDirection::below},
        {"only a base step", prReading(3, HealthLevel::alarm, {{u"red"_s, std::nullopt}}), std::nullopt, std::nullopt,
         ds::BreachDirection::above},
        {"NaN value", prReading(prNaN, HealthLevel::alarm, high), std::nullopt, std::nullopt,
         ds::BreachDirection::above},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(breachInfoFor(c.reading), c.breach) << c.label;
        EXPECT_EQ(boundaryInfoFor(c.reading), c.boundary) << c.label;
        // The direction compares the value with the boundary, and equality gives `at`. Without a
        // boundary, or with a NaN value, the expected answer is `above`.
        EXPECT_EQ(breachDirection(c.reading, boundaryInfoFor(c.reading)), c.direction) << c.label;
    }
}

TEST(PanelReadingTest, BreachIndexFindsTheFirstSampleOnTheBreachedSide)
{
    // The NaN matches neither side but still takes up a place, so 12 is found at index 2.
    const QList<double> samples{5, prNaN, 12, 7, 15};
    EXPECT_EQ(breachIndexFor(samples, BreachInfo{12, true}), 2);
    EXPECT_EQ(breachIndexFor(samples, BreachInfo{6, false}), 0);
    EXPECT_EQ(breachIndexFor(samples, BreachInfo{20, true}), std::nullopt);
    // The two sides treat equality differently: 12 counts as reaching an upper limit of 12, but 5
    // is not below a lower limit of 5.
    EXPECT_EQ(breachIndexFor(samples, BreachInfo{5, false}), std::nullopt);
}

TEST(PanelReadingTest, ComparedTextsNeverLookIdenticalWhenTheNumbersDiffer)
{
    const Panel oneDecimal = prPanel(R"({"decimals":1,"unit":"percent"})");
    struct Case {
        const char *label;
        double value;
        double limit;
        QString limitText;
        QString valueText;
    };
    // At one decimal 79.96 reads 80.0, the same as its limit, so both texts gain a decimal until
    // they differ. The search stops at six extra decimals: 10.00000001 still reads 10.0000000 with
    // seven, so both fall back to the plain text.
    const QList<Case> cases = {
        {"79.96 shown as 80.0 beside 80", 79.96, 80, u"80.00%"_s, u"79.96%"_s},
        {"texts already differ", 75, 80, u"80.0%"_s, u"75.0%"_s},
        {"equal numbers keep plain texts", 80, 80, u"80.0%"_s, u"80.0%"_s},
        {"beyond six more decimals", 10.00000001, 10, u"10.0%"_s, u"10.0%"_s},
        {"infinite limit", 80, std::numeric_limits<double>::infinity(), u"Infinity%"_s, u"80.0%"_s},
    };
    for (const Case &c : cases) {
        const std::optional<PanelReading> reading = resolvePanelReading(prFrames({c.value}), oneDecimal, prTheme());
        ASSERT_TRUE(reading) << c.label;
        // The limit's text comes first and the value's second. Both are strings, so swapping the
        // names would still compile.
        const auto [limitText, valueText] = comparedTo(*reading, c.limit);
        EXPECT_EQ(limitText, c.limitText) << c.label;
        EXPECT_EQ(valueText, c.valueText) << c.label;
        EXPECT_EQ(reading->comparedLimitText(c.limit), c.limitText) << c.label;
        EXPECT_EQ(reading->comparedValueText(c.limit), c.valueText) << c.label;
        // With no limit there is nothing to tell apart, so the reading's ordinary text is
        // returned.
        EXPECT_EQ(reading->comparedValueText(std::nullopt), reading->text) << c.label;
    }
    EXPECT_EQ(decimalsShown(u"80.00%"_s), 2);
    EXPECT_EQ(decimalsShown(u"ph 7"_s), 0);
    EXPECT_EQ(decimalsShown(u"none"_s), 0);
}

TEST(PanelReadingTest, ParsePanelColorTable)
{
    // An unusual colour that no successful case expects, so a fallback cannot be mistaken for a
    // parsed result.
    const QColor fallback(1, 2, 3);
    struct Case {
        std::optional<QString> text;
        QColor expected;
    };
    QColor halfBlue(0, 0, 255);
    halfBlue.setAlphaF(0.5f);
    // Three-digit hex doubles each digit, and in eight-digit hex the alpha comes first. An alpha
    // above 1 is clamped, while a channel of 256 wraps to 0. Colour names such as red are not
    // resolved here and give the fallback.
    const QList<Case> cases = {
        {u"#abc"_s, QColor(0xAA, 0xBB, 0xCC)},
        {u"  #112233 "_s, QColor(0x11, 0x22, 0x33)},
        {u"#80FF0000"_s, QColor::fromRgba(0x80FF0000u)},
        {u"#GG0000"_s, fallback},
        {u"rgba(255, 0, 0, 1.7)"_s, QColor(255, 0, 0)},
        {u"rgba(0,0,255,0.5)"_s, halfBlue},
        {u"rgb(256, 1, 2)"_s, QColor(0, 1, 2)},
        {u"rgb(1, 2)"_s, fallback},
        {u"rgb(a, 2, 3)"_s, fallback},
        {u"rgb 1, 2, 3"_s, fallback},
        {u"red"_s, fallback},
        {u"   "_s, fallback},
        {std::nullopt, fallback},
    };
    // rgba() packs the colour into 8 bits per channel, alpha included, so finer differences in how
    // QColor stores a component do not matter.
    for (const Case &c : cases)
        EXPECT_EQ(parsePanelColor(c.text, fallback).rgba(), c.expected.rgba()) << qPrintable(c.text.value_or(u"(none)"_s));
}

TEST(PanelReadingTest, PlantHealthCountsHealthyReadings)
{
    EXPECT_EQ(computePlantHealth({}).healthy, 0);
    // An unknown grade is not counted as healthy, so two of the four remain.
    EXPECT_EQ(computePlantHealth({HealthLevel::healthy, HealthLevel::unknown, HealthLevel::alarm, HealthLevel::healthy})
                  .healthy,
              2);
}

} // namespace
} // namespace korvo

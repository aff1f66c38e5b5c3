/*
 * Checks the summary made of a panel's frames: counts of series and points, the last, lowest and
 * highest value with their texts, the unit and a threshold state. Frames come from pfsFrames,
 * which puts a time column before the value fields, and panels from pfsPanel. The last test reads
 * the summariser through a provider and compares the plain default with the one installed by the
 * override.
 */
#include "rendering/readings/panelframesummariser.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

Field pfsNumbers(const QString &name, QList<double> numbers, std::optional<FieldConfigDefaults> config = std::nullopt)
{
    FieldValues values;
    for (double n : numbers)
        values.appendNumber(n);
    return Field(name, FieldType::number, values, std::move(config));
}

QList<DataFrame> pfsFrames(QList<Field> fields)
{
    FieldValues times(true);
    // The times are built before the prepend below, while index 0 is still the first value field.
    // On an empty list value(0) gives a default field, where plain indexing would be out of range.
    for (int i = 0; i < fields.value(0).values().size(); ++i)
        times.appendNumber(1000.0 * (i + 1));
    fields.prepend(Field(u"time"_s, FieldType::time, times));
    return {DataFrame(std::move(fields), std::nullopt, std::nullopt)};
}

Panel pfsPanel(std::optional<FieldConfigDefaults> defaults)
{
    Panel panel;
    panel.type = u"stat"_s;
    panel.id = 4;
    if (defaults)
        panel.fieldConfig = FieldConfig{*defaults, {}};
    return panel;
}

ThresholdsConfig pfsLadder()
{
    // Green applies below 50, orange from 50 and red from 80; the graded cases below rely on these
    // limits.
    return ThresholdsConfig{ThresholdsMode::absolute,
                            {{u"green"_s, std::nullopt}, {u"orange"_s, 50.0}, {u"red"_s, 80.0}}};
}

TEST(PanelFrameSummariser, WritesValuesInTheFieldsUnitAndDecimalsElseThePanels)
{
    FieldConfigDefaults panelDefaults;
    panelDefaults.unit = u"fahrenheit"_s;
    panelDefaults.decimals = 3;
    FieldConfigDefaults celsius;
    celsius.unit = u"celsius"_s;
    celsius.decimals = 1;

    const QList<DataFrame> frames =
        pfsFrames({pfsNumbers(u"temp"_s, {20.04, std::nan(""), 21.46}, celsius), pfsNumbers(u"b"_s, {1, 2, 3})});
    const PanelFrameSummary own = summarisePanelFrames(frames, pfsPanel(panelDefaults));
    // Two value fields of three cells give 6 points; the time column adds neither a series nor
    // points.
    EXPECT_EQ(own.seriesCount, 2);
    EXPECT_EQ(own.pointCount, 6);
    EXPECT_EQ(own.lastValue, 21.46);
    // One decimal and °C come from the field, over the panel's three decimals and °F: 21.46
    // becomes 21.5 and 20.04 becomes 20.0.
    EXPECT_EQ(own.lastText, u"21.5 °C"_s);
    EXPECT_EQ(own.minText, u"20.0 °C"_s);
    EXPECT_EQ(own.maxText, u"21.5 °C"_s);
    EXPECT_EQ(own.unit, u"celsius"_s);

    FieldConfigDefaults decimalsOnly;
    decimalsOnly.decimals = 0;
    const PanelFrameSummary mixed =
        summarisePanelFrames(pfsFrames({pfsNumbers(u"p"_s, {71.6}, decimalsOnly)}), pfsPanel(panelDefaults));
    EXPECT_EQ(mixed.unit, u"fahrenheit"_s) << "setting by setting: the panel's unit, the field's decimals";
    // 71.6 with the field's 0 decimals rounds to 72; the panel's 3 would give 71.600.
    EXPECT_EQ(mixed.lastText, u"72 °F"_s);

    const PanelFrameSummary bare = summarisePanelFrames(pfsFrames({pfsNumbers(u"p"_s, {0.25})}), pfsPanel(std::nullopt));
    EXPECT_EQ(bare.lastText, u"0.250"_s) << "the plain formatter's own decimals";
    EXPECT_FALSE(bare.unit);

    // Without frames there is nothing to count or write, but the unit still comes from the panel
    // defaults.
    const PanelFrameSummary empty = summarisePanelFrames({}, pfsPanel(panelDefaults));
    EXPECT_EQ(empty.seriesCount, 0);
    EXPECT_FALSE(empty.lastText);
    EXPECT_FALSE(empty.minText);
    EXPECT_EQ(empty.unit, u"fahrenheit"_s);
}

TEST(PanelFrameSummariser, ThresholdStateGradesTheLastValue)
{
    FieldConfigDefaults ladder;
    ladder.thresholds = pfsLadder();
    FieldConfigDefaults allRed;
    allRed.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"red"_s, std::nullopt}}};
    FieldConfigDefaults blue;
    blue.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"blue"_s, std::nullopt}}};
    FieldConfigDefaults percentage;
    percentage.thresholds = pfsLadder();
    percentage.thresholds->mode = ThresholdsMode::percentage;
    // The range makes the two ways of comparing disagree: 85 is 8.5 percent of 0 to 1000 and would
    // be green, while the raw 85 passes the red step at 80.
    percentage.min = 0;
    percentage.max = 1000;

    struct Case {
        const char *label;
        QList<double> values;
        std::optional<FieldConfigDefaults> fieldConfig;
        std::optional<FieldConfigDefaults> panelDefaults;
        std::optional<ReportThresholdState> expected;
    };
    // Earlier values must not matter: {90, 10} passes red on the way and still ends ok. The
    // field's thresholds replace the panel's, so 10 is critical under a lone red base step
    // although the panel's ladder would call it ok.
    const QList<Case> cases = {
        {"healthy", {90, 10}, std::nullopt, ladder, ReportThresholdState::ok},
        {"warning", {10, 60}, std::nullopt, ladder, ReportThresholdState::warning},
        {"alarm", {10, 80}, std::nullopt, ladder, ReportThresholdState::critical},
        {"the last number, NaN skipped", {85, std::nan("")}, std::nullopt, ladder, ReportThresholdState::critical},
        {"the field's thresholds first", {10}, allRed, ladder, ReportThresholdState::critical},
        {"raw value against percentage steps", {85}, std::nullopt, percentage, ReportThresholdState::critical},
        {"a colour without a health word", {10}, std::nullopt, blue, std::nullopt},
        {"no thresholds", {10}, std::nullopt, FieldConfigDefaults{}, std::nullopt},
        {"no number", {std::nan("")}, std::nullopt, ladder, std::nullopt},
    };
    for (const Case &c : cases) {
        const PanelFrameSummary summary =
            summarisePanelFrames(pfsFrames({pfsNumbers(u"v"_s, c.values, c.fieldConfig)}), pfsPanel(c.panelDefaults));
        EXPECT_EQ(summary.thresholdState, c.expected) << c.label;
    }
}

TEST(PanelFrameSummariser, NaNAndTextValuesNeverReachTheSummary)
{
    FieldConfigDefaults defaults;
    defaults.unit = u"percent"_s;
    defaults.thresholds = pfsLadder();
    const PanelFrameSummary mixed =
        summarisePanelFrames(pfsFrames({pfsNumbers(u"v"_s, {3, std::nan(""), 7, 5})}), pfsPanel(defaults));
    EXPECT_EQ(mixed.minValue, 3);
    EXPECT_EQ(mixed.maxValue, 7);
    EXPECT_EQ(mixed.lastValue, 5);
    EXPECT_EQ(mixed.minText, u"3%"_s);
    EXPECT_EQ(mixed.lastText, u"5%"_s);
    EXPECT_EQ(mixed.pointCount, 4) << "NaN still counts as a value";

    // Two value fields: both counted, only the first summarised.
    const PanelFrameSummary two = summarisePanelFrames(
        pfsFrames({pfsNumbers(u"a"_s, QList<double>(10, 60)), pfsNumbers(u"b"_s, QList<double>(10, 99))}), pfsPanel(defaults));
    EXPECT_EQ(two.seriesCount, 2);
    EXPECT_EQ(two.pointCount, 20);
    // QList<double>(10, 60) is ten copies of 60, not the two numbers 10 and 60. Had the second
    // field been included, the highest value would be 99.
    EXPECT_EQ(two.maxValue, 60);

    // A text, a null and a NaN: three cells that count as points but give no number to show or
    // grade.
    FieldValues words;
    words.appendString(u"open"_s);
    words.appendNull();
    words.appendNumber(std::nan(""));
    const PanelFrameSummary none =
        summarisePanelFrames(pfsFrames({Field(u"state"_s, FieldType::string, words)}), pfsPanel(defaults));
    EXPECT_EQ(none.seriesCount, 1);
    EXPECT_EQ(none.pointCount, 3);
    EXPECT_FALSE(none.lastValue);
    EXPECT_FALSE(none.minValue);
    EXPECT_FALSE(none.maxValue);
    EXPECT_FALSE(none.lastText);
    EXPECT_FALSE(none.minText);
    EXPECT_FALSE(none.maxText);
    EXPECT_FALSE(none.thresholdState) << "no value to grade";
    EXPECT_EQ(none.unit, u"percent"_s);
}

TEST(PanelFrameSummariser, StartUpOverrideReplacesTheCountingDefault)
{
    FieldConfigDefaults defaults;
    defaults.unit = u"percent"_s;
    defaults.thresholds = pfsLadder();
    const QList<DataFrame> frames = pfsFrames({pfsNumbers(u"v"_s, {12, 55})});
    const Panel panel = pfsPanel(defaults);

    // The default provider fills counts and raw numbers but leaves texts, unit and state empty,
    // though the panel has both a unit and thresholds.
    ProviderContainer plain;
    const PanelFrameSummary counted = plain.read(panelFrameSummariserProvider)(frames, panel);
    EXPECT_EQ(counted.pointCount, 2);
    EXPECT_EQ(counted.minValue, 12);
    EXPECT_EQ(counted.lastValue, 55);
    EXPECT_FALSE(counted.lastText);
    EXPECT_FALSE(counted.unit);
    EXPECT_FALSE(counted.thresholdState);

    // The override is given when the container is made, so the two summarisers are compared in
    // separate containers.
    ProviderContainer started({panelFrameSummariserOverride()});
    const PanelFrameSummary full = started.read(panelFrameSummariserProvider)(frames, panel);
    EXPECT_EQ(full, summarisePanelFrames(frames, panel));
    EXPECT_EQ(full.lastText, u"55%"_s);
    // 55 lies between the orange step at 50 and the red one at 80.
    EXPECT_EQ(full.thresholdState, ReportThresholdState::warning);
}

} // namespace
} // namespace korvo

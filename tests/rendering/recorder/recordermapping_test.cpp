/*
 * Feeds small data frames through RecorderMapping::fromPanel and checks the pens that come out:
 * samples, ribbons, labels, colours, axis sides, thresholds and setpoints. The helpers build
 * numeric fields, put a matching time field in front and map the frame with a fixed theme, ramp
 * and default colour, so a test states only what differs. Sample storage can be shared between
 * pens and their copies, while equality goes by value, and both are tested separately. Colour
 * parsing and the pen ramp are checked on their own.
 */
#include "rendering/recorder/recordermapping.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

constexpr double rmNaN = std::numeric_limits<double>::quiet_NaN();

KorvoGrafanaTheme rmTheme() { return KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark); }

// Differs from the colours in the ramp and in the threshold steps, so a result shows which source
// it came from.
const QColor rmDefault = QColor::fromRgba(0xFFEEEEEE);
const QList<QColor> rmRamp{QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow)};

// NaN in the list stands for a null cell, which lets a test write a gap inline.
Field rmNumbers(const QString &name, const QList<double> &numbers, std::optional<FieldConfigDefaults> config = {})
{
    FieldValues values;
    for (const double n : numbers) {
        if (std::isnan(n))
            values.appendNull();
        else
            values.appendNumber(n);
    }
    return Field(name, FieldType::number, values, std::move(config));
}

Field rmTimes(qsizetype rows, double stepMs = 60000.0)
{
    FieldValues times(true);
    for (qsizetype i = 0; i < rows; ++i)
        times.appendNumber(1'700'000'000'000.0 + stepMs * static_cast<double>(i));
    return Field(u"time"_s, FieldType::time, times);
}

// The time field gets as many rows as the first field, so that field should be the longest:
// mapping stops at the shorter of time and values. The row count is read before the prepend shifts
// the fields.
DataFrame rmFrame(QList<Field> fields)
{
    fields.prepend(rmTimes(fields.value(0).values().size()));
    return DataFrame(std::move(fields), std::nullopt, std::nullopt);
}

Panel rmPanel(const FieldConfigDefaults &defaults = {}, const QList<FieldOverride> &overrides = {})
{
    Panel panel;
    panel.type = u"timeseries"_s;
    panel.fieldConfig = FieldConfig{defaults, overrides};
    return panel;
}

RecorderMapping rmMap(const Panel &panel, const QList<DataFrame> &frames)
{
    return RecorderMapping::fromPanel(panel, frames, rmTheme(), rmRamp, rmDefault);
}

TEST(RecorderMapping, RibbonFieldsCarryLowAndHighAndNeverBecomePens)
{
    // The bounds are matched to their pen by name, "flow min" and "flow max" to "flow". Gaps stay
    // separate within a row: the second point lacks only its low, the third only its value.
    const RecorderMapping m = rmMap(rmPanel(), {rmFrame({rmNumbers(u"flow"_s, {5, 6, rmNaN}),
                                                         rmNumbers(u"flow min"_s, {4, rmNaN, 1}),
                                                         rmNumbers(u"flow max"_s, {7, 9, 2})})});
    ASSERT_EQ(m.series.size(), 1);
    const RecorderSeries &pen = m.series.front();
    EXPECT_EQ(pen.label, u"flow"_s);
    ASSERT_EQ(pen.points.size(), 3u);
    EXPECT_EQ(pen.points[0].low, 4.0);
    EXPECT_EQ(pen.points[0].high, 7.0);
    EXPECT_FALSE(pen.points[1].hasLow());
    EXPECT_FALSE(pen.points[2].hasValue());
    // Ribbon bounds count towards the data range: low 1 and high 9.
    EXPECT_EQ(pen.dataMin, 1.0);
    EXPECT_EQ(pen.dataMax, 9.0);

    // Without a "flow" field there is no pen to carry the bounds, and they are dropped instead of
    // being drawn as pens.
    const RecorderMapping orphans = rmMap(rmPanel(), {rmFrame({rmNumbers(u"flow min"_s, {1}),
                                                               rmNumbers(u"flow max"_s, {2})})});
    EXPECT_TRUE(orphans.series.isEmpty());
}

TEST(RecorderMapping, MapsOnlyTheCommonLengthAndSkipsRowsWithoutATime)
{
    FieldValues times(true);
    times.appendNumber(1000);
    times.appendString(u"soon"_s);
    times.appendNumber(3000.9); // fractions dropped
    times.appendNumber(4000);
    FieldValues values;
    values.appendNumber(1);
    values.appendNumber(2);
    values.appendString(u"n/a"_s); // not a number: a gap
    // Four times meet three values. The fourth row has no value cell and is cut, and the second
    // has no usable time and is skipped, which leaves the rows at 1000 and 3000.
    const DataFrame frame({Field(u"t"_s, FieldType::time, times), Field(u"v"_s, FieldType::number, values)},
                          std::nullopt, std::nullopt);
    const RecorderSeries pen = rmMap(rmPanel(), {frame}).series.value(0);
    ASSERT_EQ(pen.points.size(), 2u);
    EXPECT_EQ(pen.points[0].timeMs, 1000);
    EXPECT_EQ(pen.points[1].timeMs, 3000);
    EXPECT_FALSE(pen.points[1].hasValue());
    // The newest point is a gap, so last() goes back to the most recent point that has a value.
    EXPECT_EQ(pen.last()->value, 1.0);
    EXPECT_EQ(pen.finiteValues(), std::vector<double>{1.0});

    // A frame without a time field gives nothing.
    const DataFrame untimed({rmNumbers(u"v"_s, {1, 2})}, std::nullopt, std::nullopt);
    EXPECT_TRUE(rmMap(rmPanel(), {untimed}).series.isEmpty());
}

TEST(RecorderMapping, PercentageThresholdsStandOnTheAxisSpan)
{
    const struct {
        const char *name;
        std::optional<double> min;
        std::optional<double> max;
        QList<double> values;
        double expected;
    } cases[] = {
        {"authored 0..200", 0.0, 200.0, {10, 20}, 160.0},
        {"data range 10..60", {}, {}, {10, 60}, 50.0},
        {"no data: 0..1", {}, {}, {rmNaN}, 0.8},
    };
    // 80 % is taken along the span and added to its start: 0 + 0.8 * 200 = 160 for authored
    // bounds, 10 + 0.8 * 50 = 50 for the data range. Without bounds or data the span is 0 to 1.
    for (const auto &c : cases) {
        FieldConfigDefaults config;
        config.min = c.min;
        config.max = c.max;
        config.thresholds = ThresholdsConfig{ThresholdsMode::percentage, {{u"green"_s, {}}, {u"red"_s, 80.0}}};
        const RecorderSeries pen = rmMap(rmPanel(config), {rmFrame({rmNumbers(u"v"_s, c.values)})}).series.value(0);
        ASSERT_EQ(pen.thresholds.size(), 2) << c.name;
        // The base step has no value, and the conversion must leave it so.
        EXPECT_FALSE(pen.thresholds[0].value) << c.name;
        EXPECT_DOUBLE_EQ(*pen.thresholds[1].value, c.expected) << c.name;
    }
}

TEST(RecorderMapping, PillTakesAThresholdColourFromTheSecondStepOn)
{
    FieldConfigDefaults config;
    config.thresholds =
        ThresholdsConfig{ThresholdsMode::absolute, {{u"#00FF00"_s, {}}, {u"#FF0000"_s, 80.0}, {u"#0000FF"_s, 90.0}}};
    const struct {
        double last;
        QColor expected;
    } cases[] = {{50, rmDefault}, {79.9, rmDefault}, {80, QColor(Qt::red)}, {95, QColor(Qt::blue)}};
    // A step applies from its value on, 80 included, and the highest one reached wins, so 95 is
    // blue. Below the second step the pill keeps the default colour, not the base step's green.
    // The trailing gap shows that the last real value decides.
    for (const auto &c : cases) {
        const RecorderSeries pen =
            rmMap(rmPanel(config), {rmFrame({rmNumbers(u"v"_s, {1, c.last, rmNaN})})}).series.value(0);
        EXPECT_EQ(pen.lastColor, c.expected) << c.last;
    }
    // Thresholds out of order are sorted first.
    const QList<RecorderThreshold> shuffled{{90.0, QColor(Qt::blue)}, {{}, QColor(Qt::green)}, {80.0, QColor(Qt::red)}};
    // 85 lies between 80 and 90. Taken in the given order, the list would not lead to the red step
    // reliably.
    EXPECT_EQ(recorderPillColor(shuffled, rmDefault, 85), QColor(Qt::red));
    EXPECT_EQ(recorderPillColor({}, rmDefault, 85), rmDefault);
}

TEST(RecorderMapping, LastTextUnitsAndAxisSides)
{
    FieldConfigDefaults percent;
    percent.unit = u"percent"_s;
    percent.decimals = 1;
    percent.custom = QJsonObject{{u"axisPlacement"_s, u"right"_s}, {u"seriesShort"_s, u"P"_s}};
    FieldConfigDefaults named;
    named.displayName = u"Level"_s;
    // The override matches the field's original name, "level", and not the display name "Level"
    // from its own config.
    const FieldOverride byName{{u"byName"_s, u"level"_s}, {{u"displayName"_s, u"Tank level"_s}}};
    const RecorderMapping m = rmMap(rmPanel({}, {byName}),
                                    {rmFrame({rmNumbers(u"pump"_s, {12.34, rmNaN}, percent),
                                              rmNumbers(u"level"_s, {rmNaN, rmNaN}, named)})});
    ASSERT_EQ(m.series.size(), 2);
    // A unit belongs to the side its pen is on. The level pen has no unit, so the left one is
    // empty.
    EXPECT_EQ(m.rightUnit, u"%"_s);
    EXPECT_EQ(m.leftUnit, QString());
    const RecorderSeries &pump = m.series[0];
    EXPECT_TRUE(pump.rightAxis);
    EXPECT_EQ(pump.lastText, u"12.3%"_s);
    EXPECT_EQ(pump.seriesShort, u"P"_s);
    // The format function uses the decimals passed by the caller, here 0. The configured single
    // decimal shows in lastText, where 12.34 becomes 12.3.
    EXPECT_EQ(pump.format(50, 0), u"50%"_s);
    const RecorderSeries &level = m.series[1];
    EXPECT_EQ(level.label, u"Tank level"_s); // the override wins over the field's own name
    // Without a seriesShort of its own the pen falls back to its final label, the overridden one.
    EXPECT_EQ(level.seriesShort, u"Tank level"_s);
    // A pen with gaps alone is still listed, with a dash as its text, the default colour and no
    // data range.
    EXPECT_EQ(level.lastText, u"—"_s);
    EXPECT_EQ(level.lastColor, rmDefault);
    EXPECT_FALSE(level.dataMin);
}

TEST(RecorderMapping, PensTakeTheRampInTurnAcrossFrames)
{
    // Three pens come from the first frame and two from the second. The ramp index runs on across
    // the frames, so the fourth pen takes the last colour and the fifth starts again at the first.
    const RecorderMapping m = rmMap(rmPanel(), {rmFrame({rmNumbers(u"a"_s, {1}), rmNumbers(u"b"_s, {1}),
                                                         rmNumbers(u"c"_s, {1})}),
                                                rmFrame({rmNumbers(u"d"_s, {1}), rmNumbers(u"e"_s, {1})})});
    ASSERT_EQ(m.series.size(), 5);
    const QList<QColor> expected{rmRamp[0], rmRamp[1], rmRamp[2], rmRamp[3], rmRamp[0]};
    for (qsizetype i = 0; i < 5; ++i)
        EXPECT_EQ(m.series[i].color, expected[i]) << i;
}

TEST(RecorderMapping, SetpointSeriesAttachesToTheNearestPenAndStays)
{
    FieldConfigDefaults setpoint;
    setpoint.custom = QJsonObject{{u"setpoint"_s, true}};
    // Both pens begin at 1, so only the second row can tell them apart: 45 is 3 away from the
    // setpoint's 48, while 10 is 38 away. List order does not decide, since the farther pen comes
    // first.
    const RecorderMapping m = rmMap(rmPanel(), {rmFrame({rmNumbers(u"far"_s, {1, 10}),
                                                         rmNumbers(u"sp"_s, {50, 48}, setpoint),
                                                         rmNumbers(u"near"_s, {1, 45})})});
    ASSERT_EQ(m.series.size(), 3);
    EXPECT_FALSE(m.series[0].setpointSamples);
    EXPECT_TRUE(m.series[1].isSetpoint);
    ASSERT_TRUE(m.series[2].setpointSamples);
    EXPECT_EQ(*m.series[2].setpointSamples, m.series[1].points);
    // The attached samples are the setpoint pen's own storage.
    EXPECT_TRUE(m.series[2].setpointSamples->sharesWith(m.series[1].points));
    // The pen with the setpoint attached leads, ahead of the first pen in the list.
    EXPECT_EQ(primaryRecorderPen(m.series), &m.series[2]);

    // Constant setpoint and deadband from custom numbers.
    FieldConfigDefaults constant;
    // The type of the custom value decides: true marks the field as a setpoint series, whereas a
    // number is a constant setpoint on an ordinary pen.
    constant.custom = QJsonObject{{u"setpoint"_s, 7.5}, {u"deadband"_s, 0.5}};
    const RecorderSeries pen = rmMap(rmPanel(constant), {rmFrame({rmNumbers(u"v"_s, {1})})}).series.value(0);
    EXPECT_EQ(pen.setpoint, 7.5);
    EXPECT_EQ(pen.deadband, 0.5);
    EXPECT_FALSE(pen.isSetpoint);
}

TEST(RecorderMapping, CopiesShareSamplesAndCompareByValue)
{
    const RecorderSeries pen = rmMap(rmPanel(), {rmFrame({rmNumbers(u"v"_s, {1, 2, 3})})}).series.value(0);
    const RecorderSeries hidden = pen.withVisible(false);
    EXPECT_TRUE(hidden.points.sharesWith(pen.points));
    // Visibility is part of equality, so the copy differs although it shares the samples.
    // Switching it back restores an equal pen.
    EXPECT_NE(hidden, pen);
    EXPECT_EQ(hidden.withVisible(true), pen);
    // Two mappings of the same input are equal though they share nothing.
    const RecorderSeries again = rmMap(rmPanel(), {rmFrame({rmNumbers(u"v"_s, {1, 2, 3})})}).series.value(0);
    // Confirms that the two pens have separate storage, without which the equality check could
    // pass on shared data alone.
    EXPECT_FALSE(again.points.sharesWith(pen.points));
    EXPECT_EQ(again, pen);
}

TEST(RecorderMapping, ParsesRecorderColourTexts)
{
    const QColor fallback(1, 2, 3);
    const struct {
        const char *text;
        QColor expected;
    } cases[] = {
        {"#AABBCC", QColor(0xAA, 0xBB, 0xCC)},
        {" #80AABBCC ", QColor(0xAA, 0xBB, 0xCC, 128)},
        {"rgba(10, 20, 30, 0.5)", QColor(10, 20, 30)},
        {"rgb(266, -1, 0)", QColor(10, 255, 0)},
        {"#ABC", fallback},
        {"", fallback},
        {"rgb(1, 2)", fallback},
        {"rgb(1.5, 2, 3)", fallback},
        {"#GGHHII", fallback},
        {"teal", fallback},
    };
    // Surrounding spaces are trimmed. Eight hex digits put alpha first, so 80 is an alpha of 128,
    // whereas the fourth number of rgba() is ignored and the colour stays opaque. Channels wrap to
    // eight bits: 266 becomes 10 and -1 becomes 255. Forms QColor itself would accept, such as
    // three hex digits or colour names, give the fallback.
    for (const auto &c : cases)
        EXPECT_EQ(parseRecorderColor(QString::fromUtf8(c.text), fallback), c.expected) << c.text;
}

TEST(RecorderMapping, PenRampFollowsThePalette)
{
    // value() returns an invalid colour when the index is out of range, so a ramp that is too
    // short fails the comparison instead of reading past the end.
    EXPECT_EQ(recorderPenRamp(ds::FernloPalette::light()).value(0), QColor::fromRgba(0xFF0E7490));
    EXPECT_EQ(recorderPenRamp(ds::FernloPalette::highContrast()).value(3), QColor::fromRgba(0xFF4B2FA8));
    const QList<QColor> dark = recorderPenRamp(ds::FernloPalette::dark());
    ASSERT_EQ(dark.size(), 4);
    EXPECT_EQ(dark[0], QColor::fromRgba(0xFF00CFF4));
    EXPECT_EQ(dark[1], QColor::fromRgba(0xFF3FB6A8));
}

} // namespace
} // namespace korvo

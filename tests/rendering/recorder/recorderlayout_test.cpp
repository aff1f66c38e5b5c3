/*
 * Builds small pens by hand and checks the geometry that RecorderLayout::of derives from them:
 * full range, view, gutters, axis scales and the state of an instant. The free helpers for scales,
 * tick labels, tick counts and rounding are tested directly as well. Layout creation can yield
 * nothing, so tests assert the optional before reading it. A longer scenario runs panel frames
 * through mapping, band shading and layout, and shows that hiding a pen changes the leading pen
 * but not the axes.
 */
#include "rendering/recorder/recorderbandshading.h"
#include "rendering/recorder/recorderlayout.h"
#include "rendering/recorder/recordermapping.h"

#include <QJsonObject>

#include <QFontMetricsF>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

constexpr double rlNaN = std::numeric_limits<double>::quiet_NaN();
// A realistic epoch time in milliseconds. Such values need 64-bit integers and are still exact in
// a double.
constexpr std::int64_t rlT0 = 1'700'000'000'000;

// Samples carry a value but no low or high, so the scales below depend on the plain values alone.
RecorderSeries rlPen(const std::vector<std::pair<std::int64_t, double>> &samples, bool right = false)
{
    std::vector<RecorderPoint> points;
    for (const auto &[t, v] : samples)
        points.push_back({t, v, RecorderPoint::none, RecorderPoint::none});
    RecorderSeries pen;
    pen.label = u"p"_s;
    pen.points = RecorderPoints(std::move(points));
    pen.rightAxis = right;
    return pen;
}

RecorderLayout::Input rlInput(double width = 400, double height = 200)
{
    RecorderLayout::Input input;
    input.size = QSizeF(width, height);
    return input;
}

// The bounds are passed on unchecked, which lets tests build crossed or NaN domains. Callers that
// keep the coverage pointer can add spans later, since the domain shares it.
PanDomain rlDomain(double floorMs, double endMs, std::shared_ptr<Coverage> coverage = std::make_shared<Coverage>())
{
    return PanDomain{floorMs, endMs, std::move(coverage)};
}

TEST(RecorderLayout, LoneSampleSitsAtTheRightEdgeOfItsMinute)
{
    // A single sample spans no time, and a view of zero width could not be mapped to pixels. The
    // range is therefore opened 60 s backwards, which puts the sample on the right edge.
    const auto layout = RecorderLayout::of({rlPen({{rlT0, 5}})}, rlInput());
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->viewStartMs(), rlT0 - 60000.0);
    EXPECT_EQ(layout->viewEndMs(), double(rlT0));
    EXPECT_DOUBLE_EQ(layout->xOfMs(double(rlT0)), layout->plot().right());
    EXPECT_EQ(layout->timeAxisHeight(), 26.0);
    // In the normal size the plot starts 12 px below the top and ends above the 26 px time axis:
    // 12 to 174 for a height of 200.
    EXPECT_EQ(layout->plot().top(), 12.0);
    EXPECT_EQ(layout->plot().bottom(), 200.0 - 26.0);
    EXPECT_EQ(layout->stateAt(0), TimeState::value); // no domain: everything is data
}

TEST(RecorderLayout, NoLayoutWhenThereIsNothingToPlace)
{
    // This pen and the next have samples, so the missing layout comes from their flags and not
    // from empty data.
    RecorderSeries hidden = rlPen({{rlT0, 1}, {rlT0 + 1000, 2}});
    hidden.visible = false;
    RecorderSeries setpoint = rlPen({{rlT0, 1}, {rlT0 + 1000, 2}});
    setpoint.isSetpoint = true;
    const struct {
        const char *name;
        QList<RecorderSeries> pens;
        RecorderLayout::Input input;
    } cases[] = {
        {"no pens", {}, rlInput()},
        {"only hidden and setpoint pens", {hidden, setpoint}, rlInput()},
        {"no points and no domain", {rlPen({})}, rlInput()},
        {"plot 4 px high", {rlPen({{rlT0, 1}})}, rlInput(400, 12 + 26 + 4)},
        {"plot 4 px wide", {rlPen({{rlT0, 1}})}, rlInput(56 + 20 + 4, 200)},
    };
    // The last two sizes are the fixed margins plus 4 px: 12 above and 26 below, or 56 at the left
    // and 20 at the right. A plot that small is refused.
    for (const auto &c : cases)
        EXPECT_FALSE(RecorderLayout::of(c.pens, c.input)) << c.name;

    RecorderLayout::Input crossed = rlInput();
    crossed.domain = rlDomain(2000, 1000);
    EXPECT_FALSE(RecorderLayout::of({rlPen({{rlT0, 1}})}, crossed));
    // Ordered comparisons with NaN are false, so a check that only asks whether the end lies
    // before the start would let this domain through.
    crossed.domain = rlDomain(rlNaN, 1000);
    EXPECT_FALSE(RecorderLayout::of({rlPen({{rlT0, 1}})}, crossed));
}

TEST(RecorderLayout, ViewWindowsAreClampedIntoTheFullRange)
{
    // The full range is 100 s, taken from the first and last sample.
    const QList<RecorderSeries> pens{rlPen({{rlT0, 1}, {rlT0 + 100000, 2}})};
    const struct {
        const char *name;
        std::optional<RecorderViewWindow> view;
        double start;
        double end;
    } cases[] = {
        {"none", {}, double(rlT0), rlT0 + 100000.0},
        {"inside", RecorderViewWindow{rlT0 + 10000.0, rlT0 + 20000.0}, rlT0 + 10000.0, rlT0 + 20000.0},
        {"overhanging", RecorderViewWindow{rlT0 - 5e9, rlT0 + 50000.0}, double(rlT0), rlT0 + 50000.0},
        {"narrower than 1 ms", RecorderViewWindow{rlT0 + 10.0, rlT0 + 10.5}, double(rlT0), rlT0 + 100000.0},
        {"wholly after the range", RecorderViewWindow{rlT0 + 2e5, rlT0 + 3e5}, double(rlT0), rlT0 + 100000.0},
        {"reversed", RecorderViewWindow{rlT0 + 20000.0, rlT0 + 10000.0}, double(rlT0), rlT0 + 100000.0},
        {"not finite", RecorderViewWindow{rlNaN, rlT0 + 10000.0}, double(rlT0), rlT0 + 100000.0},
    };
    // An overhanging window is cut to the range. Windows that are reversed, not finite, outside
    // the range or under 1 ms wide are dropped in favour of the full range, so a layout still
    // results and its view keeps a positive width.
    for (const auto &c : cases) {
        RecorderLayout::Input input = rlInput();
        input.view = c.view;
        const auto layout = RecorderLayout::of(pens, input);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(layout->viewStartMs(), c.start) << c.name;
        EXPECT_EQ(layout->viewEndMs(), c.end) << c.name;
    }
}

TEST(RecorderLayout, PanDomainSetsTheFullRangeAndTheTimeStates)
{
    auto coverage = std::make_shared<Coverage>();
    // Two covered spans with a hole from 2000 to 3000, inside a domain that reaches further on
    // both sides.
    coverage->add(1000, 2000);
    coverage->add(3000, 4000);
    RecorderLayout::Input input = rlInput();
    input.domain = rlDomain(500, 5000, coverage);
    // Pens without points: the view is the whole domain.
    const auto empty = RecorderLayout::of({rlPen({})}, input);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->fullStartMs(), 500.0);
    EXPECT_EQ(empty->viewStartMs(), 500.0);
    EXPECT_EQ(empty->viewEndMs(), 5000.0);
    EXPECT_FALSE(empty->leftScale());

    // With samples the view starts out as their extent, 1200 to 3500, while the full range remains
    // the domain.
    const auto layout = RecorderLayout::of({rlPen({{1200, 1}, {3500, 2}})}, input);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->viewStartMs(), 1200.0);
    EXPECT_EQ(layout->viewEndMs(), 3500.0);
    const struct {
        double ms;
        TimeState state;
    } cases[] = {{499, TimeState::beyond}, {500, TimeState::pending}, {1000, TimeState::value},
                 {1999.4, TimeState::value}, {1999.6, TimeState::pending}, {2500, TimeState::pending},
                 {5000, TimeState::pending}, {5000.5, TimeState::beyond}};
    // Instants are rounded to whole milliseconds before the coverage is asked, and a span's end is
    // exclusive: 1999.4 becomes 1999 and is covered, 1999.6 becomes 2000 and is not. The domain's
    // own bounds are inclusive and compared unrounded, as 5000 and 5000.5 show.
    for (const auto &c : cases)
        EXPECT_EQ(layout->stateAt(c.ms), c.state) << c.ms;
    // The domain is the live coverage: fetching more shows at once.
    coverage->add(2000, 3000);
    // The same layout object answers differently now, because it holds the shared coverage and not
    // a snapshot of it.
    EXPECT_EQ(layout->stateAt(2500), TimeState::value);
}

TEST(RecorderLayout, PositionsAndInstantsMapBothWays)
{
    const auto layout = RecorderLayout::of({rlPen({{0, 0}, {10000, 100}})}, rlInput());
    ASSERT_TRUE(layout);
    const QRectF plot = layout->plot();
    EXPECT_DOUBLE_EQ(layout->xOfMs(5000), plot.center().x());
    // timeAtX limits its result to the view, which suits a cursor beyond the plot. Gestures need
    // the position beyond the edge, so timeAtXUnclamped extends the line: one plot width to the
    // left is one full span, 10000 ms, earlier.
    EXPECT_EQ(layout->timeAtX(plot.left() - 50), 0);
    EXPECT_EQ(layout->timeAtX(plot.right() + 50), 10000);
    EXPECT_EQ(layout->timeAtX(plot.center().x()), 5000);
    EXPECT_DOUBLE_EQ(layout->timeAtXUnclamped(plot.left() - plot.width()), -10000.0);
    // Pixel y grows downwards, so the scale's maximum is at the top of the plot.
    EXPECT_DOUBLE_EQ(*layout->yOf(layout->leftScale(), layout->leftScale()->max), plot.top());
    EXPECT_DOUBLE_EQ(*layout->yOf(layout->leftScale(), layout->leftScale()->min), plot.bottom());
    // No pen uses the right axis, so there is no right scale and no position either.
    EXPECT_FALSE(layout->yOf(layout->rightScale(), 5));
}

TEST(RecorderLayout, GuttersFollowTheWidestLabel)
{
    RecorderSeries right = rlPen({{0, 0}, {10000, 123456789}}, true);
    // A long unit makes the right labels wider than the default margin can hold.
    right.format = [](double v, int decimals) { return QString::number(v, 'f', decimals) + u" litres/h"_s; };
    RecorderLayout::Input input = rlInput();
    const auto layout = RecorderLayout::of({rlPen({{0, 1}, {10000, 2}}), right}, input);
    ASSERT_TRUE(layout);
    ASSERT_TRUE(layout->rightScale());
    // Must be the font the layout measures with, or the expected gutter would differ.
    const QFontMetricsF metrics(input.labelFont);
    double widest = 0;
    for (const RecorderAxisTick &tick : axisTickLabels({right}, *layout->rightScale(), true, {}))
        widest = std::max(widest, metrics.horizontalAdvance(tick.label));
    // The right margin is 20 px by default, of which 4 px are padding. Labels of 16 px or less
    // would leave it unchanged and the next check would prove nothing about widening.
    ASSERT_GT(widest, 16.0);
    EXPECT_DOUBLE_EQ(layout->plot().right(), 400 - (widest + 4));
    EXPECT_EQ(layout->leftGutter(), 56.0);

    // Compact mode has its own, smaller set of margins. The pen list is left-only here, so the
    // right margin is the bare 14 px.
    input.compact = true;
    const auto compact = RecorderLayout::of({rlPen({{0, 1}, {10000, 2}})}, input);
    ASSERT_TRUE(compact);
    EXPECT_FALSE(compact->rightScale());
    EXPECT_EQ(compact->plot().right(), 400 - 14.0);
    EXPECT_EQ(compact->leftGutter(), 44.0);
    EXPECT_EQ(compact->timeAxisHeight(), 20.0);
    EXPECT_EQ(compact->plot().top(), 8.0);
}

TEST(RecorderLayout, AxisScaleTakesThresholdsAndSetpointsButOnlySamplesInView)
{
    RecorderSeries pen = rlPen({{0, 10}, {1000, 20}, {5000, 900}});
    // The sample at 5000 lies outside 0 to 1000, so its 900 does not stretch the axis.
    const auto inView = recorderAxisScale({pen}, false, 1000, 0);
    ASSERT_TRUE(inView);
    EXPECT_EQ(inView->max, 20.0);

    pen.thresholds = {{{}, QColor(Qt::green)}, {500.0, QColor(Qt::red)}};
    // Thresholds have no time and count regardless of the view. The first step has no value and
    // adds nothing, while the second lifts the maximum from 20 to 500.
    EXPECT_EQ(recorderAxisScale({pen}, false, 1000, 0)->max, 500.0);

    RecorderSeries withSamples = rlPen({{0, 10}, {1000, 20}});
    withSamples.setpointSamples = RecorderPoints({{5000, -300, RecorderPoint::none, RecorderPoint::none}});
    // Setpoint samples obey the same time limits as ordinary ones, so the -300 at 5000 is left
    // out. The constant setpoint set next applies at any time and pulls the minimum to -40.
    EXPECT_EQ(recorderAxisScale({withSamples}, false, 1000, 0)->min, 10.0);
    withSamples.setpoint = -40;
    EXPECT_EQ(recorderAxisScale({withSamples}, false, 1000, 0)->min, -40.0);

    // A flat series gets a padded scale, never a zero span.
    const auto flat = recorderAxisScale({rlPen({{0, 50}, {1000, 50}})}, false, 1000, 0);
    ASSERT_TRUE(flat);
    EXPECT_LT(flat->min, 50.0);
    EXPECT_GT(flat->max, 50.0);

    // Hidden pens still scale their side; setpoint series and the other side do not.
    RecorderSeries hidden = rlPen({{0, 1000}});
    hidden.visible = false;
    RecorderSeries setpointSeries = rlPen({{0, -1000}});
    setpointSeries.isSetpoint = true;
    const auto mixed =
        recorderAxisScale({rlPen({{0, 10}}), hidden, setpointSeries, rlPen({{0, 5000}}, true)}, false, 1000, 0);
    // The values that count are 10 and the hidden pen's 1000, rounded out to 0 and 1000. Were
    // hidden pens left out, the axis would jump whenever a pen is toggled.
    EXPECT_EQ(mixed->max, 1000.0);
    EXPECT_EQ(mixed->min, 0.0);
    EXPECT_FALSE(recorderAxisScale({rlPen({{0, 10}})}, true, 1000, 0));

    // The first authored bounds of the side win.
    RecorderSeries bounded = rlPen({{0, 10}});
    bounded.min = 0;
    bounded.max = 100;
    // NiceScale lists maximum, minimum and step in that order. The single sample of 10 has no
    // influence once both bounds are authored.
    EXPECT_EQ(recorderAxisScale({bounded}, false, 1000, 0), (NiceScale{100, 0, 20}));
}

TEST(RecorderLayout, TickLabelsReachTheMaximumDespiteRounding)
{
    // In binary floating point 0.1 + 0.1 + 0.1 is slightly more than 0.3, so a loop that stops
    // strictly at the maximum would lose the last tick.
    const NiceScale scale{0.3, 0.0, 0.1};
    const QList<RecorderAxisTick> plain = axisTickLabels({}, scale, false, u"bar"_s);
    ASSERT_EQ(plain.size(), 4);
    EXPECT_EQ(plain.back().label, u"0.3bar"_s);
    EXPECT_EQ(plain.front().label, u"0.0bar"_s);

    RecorderSeries pen = rlPen({{0, 1}});
    pen.format = [](double v, int decimals) { return u"~"_s + QString::number(v, 'f', decimals); };
    const QList<RecorderAxisTick> formatted = axisTickLabels({pen}, NiceScale{20, 0, 5}, false, u"x"_s);
    ASSERT_EQ(formatted.size(), 5);
    // A pen's own format supplies the whole label, so the unit passed in is not appended.
    EXPECT_EQ(formatted[1], (RecorderAxisTick{5, u"~5"_s}));

    // A step lost below the value's precision ends instead of looping.
    EXPECT_EQ(axisTickLabels({}, NiceScale{1e17 + 64, 1e17, 1}, false, {}).size(), 1);
    EXPECT_TRUE(axisTickLabels({}, NiceScale{1, 0, 0}, false, {}).isEmpty());
}

TEST(RecorderLayout, FitsAsManyTimeTicksAsTheWidthTakes)
{
    const auto fixed = [](double w) { return [w](int) { return w; }; };
    const struct {
        double labelWidth;
        double available;
        int expected;
    } cases[] = {{40, 300, 4}, {10, 300, 5}, {40, 400, 5}, {40, 100, 1}, {40, 136, 2}};
    for (const auto &c : cases)
        EXPECT_EQ(fitTimeTicks(fixed(c.labelWidth), c.available), c.expected) << c.labelWidth << " " << c.available;
}

// A panel with a bad frame among good ones goes through mapping, shading and
// layout; then the user hides the primary pen as the full-screen view does.
TEST(RecorderLayout, ScenarioMalformedFrameAndHiddenPenAcrossMappingShadingAndLayout)
{
    const auto field = [](const QString &name, const QList<double> &values, const FieldConfigDefaults &config) {
        FieldValues cells;
        for (const double v : values)
            cells.appendNumber(v);
        return Field(name, FieldType::number, cells, config);
    };
    FieldValues times(true);
    for (int i = 0; i < 4; ++i)
        times.appendNumber(double(rlT0 + 60000 * i));
    FieldValues garbled(true); // times that are not numbers: this frame maps to a pen without samples
    for (int i = 0; i < 4; ++i)
        garbled.appendString(u"yesterday"_s);

    // Pressure has an upper limit: green as the base and red from 80 on.
    FieldConfigDefaults pressure;
    pressure.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"green"_s, {}}, {u"red"_s, 80.0}}};
    // Level is the reverse, a lower limit: red as the base and green from 10 on. It also uses the
    // right axis, so both sides of the layout are in play.
    FieldConfigDefaults level;
    level.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"red"_s, {}}, {u"green"_s, 10.0}}};
    level.custom = QJsonObject{{u"axisPlacement"_s, u"right"_s}};
    const QList<DataFrame> frames{
        DataFrame({Field(u"t"_s, FieldType::time, garbled), field(u"broken"_s, {1, 2, 3, 4}, pressure)}, u"bad"_s, {}),
        DataFrame({Field(u"t"_s, FieldType::time, times), field(u"pressure"_s, {70, 75, 85, 90}, pressure),
                   field(u"level"_s, {5, 6, 7, 8}, level)},
                  u"good"_s, {}),
    };
    Panel panel;
    panel.fieldConfig = FieldConfig{{}, {}};
    const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const RecorderMapping mapping =
        RecorderMapping::fromPanel(panel, frames, theme, recorderPenRamp(ds::AppearanceMode::dark), Qt::white);
    // The garbled frame still yields a pen, just without samples. It keeps its place at the front
    // of the list, which matters for the leading pen below.
    ASSERT_EQ(mapping.series.size(), 3);
    EXPECT_TRUE(mapping.series[0].points.empty());
    EXPECT_EQ(mapping.series[0].lastText, u"—"_s);

    RecorderLayout::Input input = rlInput(600, 300);
    const auto layout = RecorderLayout::of(mapping.series, input);
    ASSERT_TRUE(layout);
    // The view comes from the good frame's four minute samples, 0 to 180000 ms after rlT0. The
    // empty pen adds nothing to it.
    EXPECT_EQ(layout->viewStartMs(), double(rlT0));
    EXPECT_EQ(layout->viewEndMs(), double(rlT0 + 180000));
    ASSERT_TRUE(layout->rightScale());
    const ds::FernloColors &colors = ds::FernloColors::dark();
    // The first drawn pen (the broken one) leads: its ladder, but no last value.
    EXPECT_EQ(recorderBandShadingFor(mapping.series, colors, theme)->rules.value(0).value, 80.0);
    EXPECT_EQ(recorderEndpointFamilyFor(mapping.series, colors, theme), SafetyFamily::neutral);

    // Hide the broken and the pressure pens: the level pen leads, the axes keep their scales.
    QList<RecorderSeries> shown = mapping.series;
    // withVisible returns a changed copy, so mapping.series keeps its flags and the first layout
    // stays valid for comparison.
    shown[0] = shown[0].withVisible(false);
    shown[1] = shown[1].withVisible(false);
    const auto hidden = RecorderLayout::of(shown, input);
    ASSERT_TRUE(hidden);
    // Hidden pens still count towards the scales, so both axes are unchanged although only the
    // level pen is drawn.
    EXPECT_EQ(hidden->leftScale(), layout->leftScale());
    EXPECT_EQ(hidden->rightScale(), layout->rightScale());
    const std::optional<RecorderBandShading> shading = recorderBandShadingFor(shown, colors, theme);
    ASSERT_TRUE(shading);
    EXPECT_EQ(shading->rules, (QList<RecorderLimitRule>{{10, u"10"_s, false, SafetyFamily::alarm}}));
    EXPECT_EQ(recorderEndpointFamilyFor(shown, colors, theme), SafetyFamily::alarm); // level 8 is below 10

    // Hiding every pen leaves nothing to lay out.
    shown[2] = shown[2].withVisible(false);
    // Hidden pens can stretch an axis but cannot carry a layout on their own.
    EXPECT_FALSE(RecorderLayout::of(shown, input));
}

TEST(RecorderLayout, RoundsInstantsSafely)
{
    // Halves round away from zero in both directions.
    EXPECT_EQ(roundRecorderMs(1.5), 2);
    EXPECT_EQ(roundRecorderMs(-1.5), -2);
    EXPECT_EQ(roundRecorderMs(rlNaN), 0);
    // Converting a double outside the 64-bit range to an integer is undefined behaviour, so the
    // value is limited first. The largest int64 is about 9.22e18; 9.3e18 and 1e300 both exceed it
    // and end at the same result.
    EXPECT_EQ(roundRecorderMs(1e300), roundRecorderMs(9.3e18));
    EXPECT_LT(roundRecorderMs(-1e300), 0);
}

} // namespace
} // namespace korvo

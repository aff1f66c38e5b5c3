/*
 * Tests a round gauge in three layers: pure functions for angles, bands, arcs and layout; text
 * measurement with its cache; and the Quick item that joins them. In the item, inputs lead to an
 * effective state, a face with its layout, and an arc that glides towards the clamped value while
 * the face stays unpainted. The item tests run on a stepped clock, so animation moves only when a
 * test advances it. Paint and measure counters then prove which work an input change causes.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/instruments/korvogaugeitem.h"

#include <gtest/gtest.h>

#include <QEasingCurve>

#include <cmath>
#include <limits>

namespace korvo::ds {
namespace {

using namespace Qt::StringLiterals;

// NaN and infinity serve both as readings without a usable number and, for infinity, as unbounded
// layout space.
constexpr double gaugeTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double gaugeTestInf = std::numeric_limits<double>::infinity();

// Opaque colours, so an alpha below 1 in a result comes from the code that dims it.
const QColor kGaugeAmber(0xFF, 0xC5, 0x3D);
const QColor kGaugeGreen(0x22, 0xC5, 0x5E);
const QColor kGaugeRed(0xD6, 0x35, 0x28);

// The bands meet end to end, which makes 50 and 80 boundary values shared by two bands; only the
// upper band may claim them.
QList<GaugeBand> gaugeTestBands()
{
    return {{0, 50, kGaugeGreen}, {50, 80, kGaugeAmber}, {80, 100, kGaugeRed}};
}

// The fields are filled by position. The last one is the track colour used when there is no data,
// which BandArcsTicksAndTrack checks on its second frame.
GaugeRingColors gaugeTestRingColors()
{
    const FernloDataViz &viz = FernloDataViz::forAppearance(AppearanceMode::dark);
    return {viz.track, viz.inactiveBandOpacity, viz.marker, FernloColors::dark().neutralFill};
}

// The lower limit of a class belongs to it: 64 is already s while 63.9 is still micro. Unbounded
// and NaN sides both land in the largest class.
TEST(KorvoGaugeGeometry, SizeClassesAndTheirMeasures)
{
    struct Case {
        double side;
        KorvoGaugeSize expected;
    };
    for (const Case &c : {Case{0, KorvoGaugeSize::micro}, Case{63.9, KorvoGaugeSize::micro}, Case{64, KorvoGaugeSize::s},
                          Case{115.9, KorvoGaugeSize::s}, Case{116, KorvoGaugeSize::m}, Case{207.9, KorvoGaugeSize::m},
                          Case{208, KorvoGaugeSize::l}, Case{gaugeTestInf, KorvoGaugeSize::l},
                          Case{gaugeTestNaN, KorvoGaugeSize::l}})
        EXPECT_EQ(gaugeSizeForSide(c.side), c.expected) << c.side;

    EXPECT_EQ(_geometryFor(KorvoGaugeSize::l, 1.0), (KorvoGaugeGeometry{180, 40, 18, true}));
    EXPECT_EQ(_geometryFor(KorvoGaugeSize::m, 1.0), (KorvoGaugeGeometry{128, 28, 13, true}));
    EXPECT_EQ(_geometryFor(KorvoGaugeSize::s, 1.0), (KorvoGaugeGeometry{84, 20, 11, true}));
    EXPECT_EQ(_geometryFor(KorvoGaugeSize::micro, 1.0), (KorvoGaugeGeometry{44, 12, 12, false}));
    // Only the two type sizes are scaled: 28 × 1.2 = 33.6 and 13 × 1.2 = 15.6.
    const KorvoGaugeGeometry contrast = _geometryFor(KorvoGaugeSize::m, 1.2);
    EXPECT_EQ(contrast.diameter, 128); // the dial keeps its size; only type grows
    EXPECT_DOUBLE_EQ(contrast.valueSize, 33.6);
    EXPECT_DOUBLE_EQ(contrast.unitSize, 15.6);
}

TEST(KorvoGaugeGeometry, ScaleClampAndAngles)
{
    // Degrees run clockwise from the right-hand side, and the scale spans 270 of them: 135 + 270 ×
    // 50 / 100 = 270 for the midpoint.
    EXPECT_EQ(gaugeAngleOf(0, 0, 100), 135);
    EXPECT_EQ(gaugeAngleOf(50, 0, 100), 270); // the top
    EXPECT_EQ(gaugeAngleOf(100, 0, 100), 405); // 45° past a full turn: open at the bottom

    EXPECT_EQ(_clamp(130, 0, 100), 100);
    EXPECT_EQ(_clamp(-5, 0, 100), 0);
    // Non-finite values go to the minimum, and that includes positive infinity, which does not
    // become the maximum.
    EXPECT_EQ(_clamp(gaugeTestNaN, 10, 100), 10);
    EXPECT_EQ(_clamp(gaugeTestInf, 10, 100), 10);
    EXPECT_EQ(_clamp(7, 0, 0), 0); // max not above min: everything is min
    // With max not above min the scale ends one past min, so (5, 2) gives 6 and the span used as a
    // divisor cannot be zero.
    EXPECT_EQ(gaugeScaleEnd(0, 0), 1);
    EXPECT_EQ(gaugeScaleEnd(5, 2), 6);

    // A non-finite value overrides normal and stale, but loading outranks it, because a gauge that
    // is still loading is expected to have no number.
    EXPECT_EQ(_effectiveState(GaugeState::normal, gaugeTestNaN), GaugeState::noData);
    EXPECT_EQ(_effectiveState(GaugeState::stale, gaugeTestInf), GaugeState::noData);
    EXPECT_EQ(_effectiveState(GaugeState::loading, gaugeTestNaN), GaugeState::loading);
    EXPECT_EQ(_effectiveState(GaugeState::alarm, 3), GaugeState::alarm);
}

TEST(KorvoGaugeGeometry, BandArcsTicksAndTrack)
{
    // R 64 (a 128-px square), nominal m diameter.
    const GaugeRingFrame frame =
        gaugeRingFrame(gaugeTestBands(), 60, 0, 100, GaugeState::normal, 64, 128, gaugeTestRingColors());
    // At radius 64 the band's outer edge is 60.8 and its width 5.472. The arc radius is that of
    // the stroke's centre line, 60.8 - 2.736 = 58.064, so that the stroke ends exactly on the
    // outer edge.
    const double bandRadius = 0.95 * 64;
    const double bandWidth = 0.09 * bandRadius;
    ASSERT_EQ(frame.bands.size(), 3);
    struct Expect {
        double start;
        double sweep;
        double alpha;
    };
    // One unit of the scale is 2.7°, so 50, 30 and 20 units sweep 135°, 81° and 54°, adding up to
    // 270°. The value 60 lies in the middle band, which alone keeps full opacity.
    const Expect expected[] = {{135, 135, 0.3}, {270, 81, 1.0}, {351, 54, 0.3}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(frame.bands[i].startAngle, expected[i].start, 1e-9) << i;
        EXPECT_NEAR(frame.bands[i].sweep, expected[i].sweep, 1e-9) << i;
        // QColor stores alpha as an integer, so 0.3 comes back only approximately.
        EXPECT_NEAR(frame.bands[i].color.alphaF(), expected[i].alpha, 0.01) << i;
        EXPECT_DOUBLE_EQ(frame.bands[i].radius, bandRadius - bandWidth / 2);
        EXPECT_DOUBLE_EQ(frame.bands[i].width, bandWidth);
        EXPECT_FALSE(frame.bands[i].roundEnd);
    }

    // A tick at each band start inside the scale, not at the scale's start.
    ASSERT_EQ(frame.ticks.size(), 2);
    EXPECT_EQ(frame.ticks[0].angle, 270);
    EXPECT_EQ(frame.ticks[1].angle, 351);
    EXPECT_DOUBLE_EQ(frame.ticks[0].outerRadius, bandRadius);
    // The length is 64 × 0.09 + 3 = 8.76, where 64 is half the nominal diameter of 128 and not the
    // radius laid out. Both are 64 here; the smaller frame below tells them apart.
    EXPECT_DOUBLE_EQ(frame.ticks[0].outerRadius - frame.ticks[0].innerRadius, 64 * 0.09 + 3);
    EXPECT_EQ(frame.ticks[0].thickness, 2);
    EXPECT_EQ(frame.ticks[0].color, QColor(0x9D, 0xAA, 0xB6));

    // The track's outer edge is at 53.76 and its width is 6.9888, again with the radius taken at
    // the centre of the stroke.
    const double valueRadius = 0.84 * 64;
    EXPECT_EQ(frame.track.startAngle, 135);
    EXPECT_EQ(frame.track.sweep, 270);
    EXPECT_DOUBLE_EQ(frame.track.width, 0.13 * valueRadius);
    EXPECT_DOUBLE_EQ(frame.track.radius, valueRadius - 0.13 * valueRadius / 2);
    EXPECT_EQ(frame.track.color, QColor(0x61, 0x73, 0x81));

    // Laid out smaller, the ticks keep the nominal length; duplicate band
    // starts give one tick; bands past the scale are cut to it.
    const QList<GaugeBand> spill = {{-20, 30, kGaugeGreen}, {30, 60, kGaugeAmber}, {30, 150, kGaugeRed}};
    // Radius 30 with nominal diameter 128. The band from -20 starts at the scale's start and gets
    // no tick, the two bands from 30 share one, and the end at 150 is cut to 100, which is 405°.
    const GaugeRingFrame small =
        gaugeRingFrame(spill, 20, 0, 100, GaugeState::noData, 30, 128, gaugeTestRingColors());
    ASSERT_EQ(small.ticks.size(), 1);
    EXPECT_DOUBLE_EQ(small.ticks[0].outerRadius - small.ticks[0].innerRadius, 64 * 0.09 + 3);
    EXPECT_EQ(small.bands[0].startAngle, 135);
    EXPECT_NEAR(small.bands[2].startAngle + small.bands[2].sweep, 405, 1e-9);
    EXPECT_EQ(small.track.color, FernloColors::dark().neutralFill);
}

TEST(KorvoGaugeGeometry, ValueArc)
{
    // A quarter of the scale is 270 / 4 = 67.5°. The width equals that of the track, so the arc
    // covers it exactly.
    const std::optional<GaugeArc> arc = gaugeValueArc(25, 0, 100, GaugeState::normal, 64, kGaugeGreen);
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->startAngle, 135);
    EXPECT_EQ(arc->sweep, 67.5);
    EXPECT_TRUE(arc->roundEnd);
    EXPECT_DOUBLE_EQ(arc->width, 0.13 * 0.84 * 64);

    // 130 is clamped to 100 and fills the whole sweep without running past it.
    EXPECT_EQ(gaugeValueArc(130, 0, 100, GaugeState::warning, 64, kGaugeGreen)->sweep, 270);
    EXPECT_EQ(gaugeValueArc(0, 0, 0, GaugeState::normal, 64, kGaugeGreen)->sweep, 0); // max ≤ min: stays at min
    // The value 25 is usable here, so it is the state alone that removes the arc.
    EXPECT_FALSE(gaugeValueArc(25, 0, 100, GaugeState::noData, 64, kGaugeGreen));
    EXPECT_FALSE(gaugeValueArc(25, 0, 100, GaugeState::loading, 64, kGaugeGreen));

    // Stale: the arc at 85 % opacity, the text in the strong neutral grey.
    KorvoGaugeInputs inputs;
    inputs.color = kGaugeGreen;
    const GaugeColors stale = _resolveColors(inputs, GaugeState::stale, FernloColors::dark());
    EXPECT_NEAR(stale.arc.alphaF(), 0.85, 0.005);
    EXPECT_EQ(stale.text, QColor(0x8A, 0x97, 0xA2));
    // Alarm does not recolour the arc; the colour passed in comes back unchanged.
    EXPECT_EQ(_resolveColors(inputs, GaugeState::alarm, FernloColors::dark()).arc, kGaugeGreen);
}

TEST(KorvoGaugeGeometry, ActiveBandAgainstTheAuthoredMaximum)
{
    struct Case {
        GaugeBand band;
        double value;
        bool active;
    };
    // Values are clamped before the comparison: 130 becomes 100, inside 80–120 but outside 0–90,
    // and -10 becomes 0. NaN has to be turned away before that step, since _clamp would make it 0
    // and so place it inside 0–100.
    const Case cases[] = {
        {{80, 100, kGaugeRed}, 130, true},    // clamped to 100, the top band holds its end
        {{80, 100, kGaugeRed}, 100, true},
        {{50, 80, kGaugeAmber}, 80, false},   // a band below max excludes its end
        {{50, 80, kGaugeAmber}, 50, true},
        {{80, 120, kGaugeRed}, 130, true},    // a band past max holds the clamped value
        {{0, 90, kGaugeGreen}, 130, false},
        {{0, 100, kGaugeGreen}, gaugeTestNaN, false},
        {{0, 50, kGaugeGreen}, -10, true},    // clamped to min
    };
    for (const Case &c : cases)
        EXPECT_EQ(_isActiveBand(c.band, c.value, 0, 100), c.active) << c.band.from << "-" << c.band.to << " @ "
                                                                         << c.value;
    // Each band on its own: overlapping bands can both be active.
    const GaugeRingFrame frame = gaugeRingFrame({{0, 100, kGaugeGreen}, {40, 100, kGaugeRed}}, 130, 0, 100,
                                                GaugeState::normal, 64, 128, gaugeTestRingColors());
    // 130 clamps to 100, the end of both bands, and neither is dimmed in favour of the other.
    EXPECT_EQ(frame.bands[0].color.alphaF(), 1.0);
    EXPECT_EQ(frame.bands[1].color.alphaF(), 1.0);
}

TEST(KorvoGaugeGeometry, EndLabelsAndChevrons)
{
    EXPECT_EQ(gaugeEndLabel(0), u"0"_s);
    EXPECT_EQ(gaugeEndLabel(100), u"100"_s);
    EXPECT_EQ(gaugeEndLabel(-40), u"-40"_s);
    EXPECT_EQ(gaugeEndLabel(0.5), u"0.5"_s);
    // No rounding to a fixed precision: the text has as many digits as it takes to read the same
    // double back.
    EXPECT_EQ(gaugeEndLabel(0.1 + 0.2), u"0.30000000000000004"_s);

    // Overflow is judged on the unclamped value and strictly, so a reading exactly at the maximum
    // has none.
    EXPECT_EQ(gaugeOverflowOf(130, 0, 100), GaugeOverflow::high);
    EXPECT_EQ(gaugeOverflowOf(-1, 0, 100), GaugeOverflow::low);
    EXPECT_EQ(gaugeOverflowOf(100, 0, 100), GaugeOverflow::none);
    EXPECT_EQ(gaugeOverflowOf(gaugeTestNaN, 0, 100), GaugeOverflow::none);
    EXPECT_EQ(gaugeChevron(GaugeOverflow::high, 100),
              (QList<QPointF>{{80, 80}, {90, 85}, {80, 90}})); // 0.1 s from the right and above the bottom
    // The mirror image of the high chevron about the middle, x becoming 100 - x.
    EXPECT_EQ(gaugeChevron(GaugeOverflow::low, 100), (QList<QPointF>{{20, 80}, {10, 85}, {20, 90}}));
}

TEST(KorvoGaugeGeometry, RingOrInlineForm)
{
    const KorvoGaugeGeometry m = _geometryFor(KorvoGaugeSize::m, 1.0);
    // The stacked text is a 28 px value line over a unit line of 1.1 × 13 = 14.3 px, 42.3 px
    // together.
    const double stacked = 28 + 14.3;
    const double micro = 13;
    // Too low for the stacked text: the one-line form.
    GaugeLayout layout = gaugeLayoutFor(KorvoGaugeSize::m, m, 300, 40, stacked, micro);
    EXPECT_EQ(layout.form, GaugeForm::inlineRow);
    EXPECT_EQ(layout.side, 40);
    // The text gets the width less a fixed 28 px, 300 - 28 = 272, the same 28 that
    // gaugeMinInlineWidth adds to the value's width.
    EXPECT_EQ(layout.inlineTextWidth, 272);
    // 60 px high: the ring at 60, without end labels (60 < 42.3 + 26).
    layout = gaugeLayoutFor(KorvoGaugeSize::m, m, 300, 60, stacked, micro);
    EXPECT_EQ(layout, (GaugeLayout{GaugeForm::ring, 60, false, 0}));
    // End labels need two label heights beyond the stacked text. With 8 px labels that is 42.3 +
    // 16 = 58.3, which 60 px can hold; with 13 px it was 68.3.
    EXPECT_TRUE(gaugeLayoutFor(KorvoGaugeSize::m, m, 300, 60, stacked, 8).minMaxLabels);
    // Room to spare: the nominal diameter; unbounded height too.
    EXPECT_EQ(gaugeLayoutFor(KorvoGaugeSize::m, m, 300, 300, stacked, micro), (GaugeLayout{GaugeForm::ring, 128, true, 0}));
    // With the height unbounded, the width of 90 is what keeps the ring below its nominal 128.
    EXPECT_EQ(gaugeLayoutFor(KorvoGaugeSize::m, m, 90, gaugeTestInf, stacked, micro).side, 90);
    // Micro: always one line, never labels; the text limit never negative.
    const KorvoGaugeGeometry microGeometry = _geometryFor(KorvoGaugeSize::micro, 1.0);
    layout = gaugeLayoutFor(KorvoGaugeSize::micro, microGeometry, 20, 300, 10, 10);
    EXPECT_EQ(layout.form, GaugeForm::inlineRow);
    // The ring keeps its nominal 44 although only 20 px of width are given; the text pays for it,
    // as 20 - 28 is raised to 0.
    EXPECT_EQ(layout.side, 44);
    EXPECT_FALSE(layout.minMaxLabels);
    EXPECT_EQ(layout.inlineTextWidth, 0);
    EXPECT_EQ(gaugeLayoutFor(KorvoGaugeSize::micro, microGeometry, gaugeTestInf, 300, 10, 10).inlineTextWidth,
              gaugeTestInf);
}

TEST(KorvoGaugeText, MeasurementCacheMissesOnlyOnKeyChanges)
{
    const FernloTypography type = FernloTypography::scaled(1.0);
    // The key gathers what the measurement depends on, down to the strings. A repeated key must be
    // answered without measuring, which misses() makes visible.
    GaugeMeasureKey key{QFont(u"Inter"_s), false, type.figureLarge, type.micro, 1.0, KorvoGaugeSize::m,
                        GaugeState::normal, u"42"_s, u" %"_s};
    GaugeMeasureCache cache;
    const GaugeMeasures first = cache.measure(key);
    EXPECT_EQ(cache.misses(), 1);
    (void)cache.measure(key);
    EXPECT_EQ(cache.misses(), 1);

    // The stacked height is the two fixed line boxes as the shared text
    // model measures them; without a unit, the value line alone.
    const GaugeTextStyles styles =
        gaugeTextStylesFor(_geometryFor(KorvoGaugeSize::m, 1.0), type, {QFont(u"Inter"_s), false});
    PaintedTextPainter value(u"42"_s, styles.value, 1);
    value.setLineHeight(28);
    value.layout();
    // Measured as a trimmed "%", although the key holds " %" with a leading space.
    PaintedTextPainter unit(u"%"_s, styles.unit, 1);
    unit.setLineHeight(1.1 * 13);
    unit.layout();
    EXPECT_DOUBLE_EQ(first.stackedLockupHeight, value.height() + unit.height());
    EXPECT_GT(first.microTextHeight, 0);

    GaugeMeasureKey noUnit = key;
    // A unit of spaces counts as no unit for the height, yet it is a different string and so costs
    // a second miss.
    noUnit.unit = u"  "_s;
    EXPECT_DOUBLE_EQ(cache.measure(noUnit).stackedLockupHeight, value.height());
    EXPECT_EQ(cache.misses(), 2);

    // Each field of the key counts.
    GaugeMeasureKey other = noUnit;
    other.effectiveState = GaugeState::loading;
    (void)cache.measure(other);
    other.size = KorvoGaugeSize::l;
    (void)cache.measure(other);
    other.scale = 1.2;
    (void)cache.measure(other);
    other.ambientFont.setPixelSize(31);
    (void)cache.measure(other);
    EXPECT_EQ(cache.misses(), 6);
}

TEST(KorvoGaugeText, SpokenValueAndMinInlineWidth)
{
    KorvoGaugeInputs inputs;
    inputs.value = 42;
    inputs.valueText = u"42"_s;
    inputs.unit = u" kPa"_s;
    EXPECT_EQ(gaugeSpokenValue(inputs), u"42 kPa"_s); // the unit untrimmed
    inputs.unit.clear();
    EXPECT_EQ(gaugeSpokenValue(inputs), u"42"_s);
    inputs.value = gaugeTestNaN;
    EXPECT_EQ(gaugeSpokenValue(inputs), u"no data"_s);
    // The value is still NaN, so this shows loading taking precedence in speech as it does in
    // _effectiveState.
    inputs.state = GaugeState::loading;
    EXPECT_EQ(gaugeSpokenValue(inputs), u"loading"_s);

    const TextEnvironment environment{QFont(u"Inter"_s), false};
    const FernloTypography type = FernloTypography::scaled(1.0);
    const double bare = gaugeMinInlineWidth(environment, type, u"  "_s, u"42"_s);
    const double withUnit = gaugeMinInlineWidth(environment, type, u" kPa "_s, u"42"_s);
    // The font is taken from a painter made for the same environment, so that the expected width
    // goes through the same font resolution as the function under test. A blank unit adds nothing
    // to the result.
    PaintedTextPainter value(u"42"_s, paintedTextPainter(environment, type.figureLarge.withFontSize(12).font(),
                                                        QString())->font(), 1);
    value.layout();
    EXPECT_DOUBLE_EQ(bare, value.width() + 28);
    EXPECT_GT(withUnit, bare);
}

// --- the item ---------------------------------------------------------------

double gaugeGlideAt(double from, double to, int ms)
{
    // Recomputes the expected position independently of the item. Progress is elapsed time over
    // 250 ms, so 100 ms on the way from 20 to 80 evaluates the curve at 0.4.
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return from + (to - from) * curve.valueForProgress(ms / 250.0);
}

// SetUp finds the gauge by its objectName. It is smaller than the root item, so tests can resize
// it freely.
constexpr auto kGaugeDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 300; height: 300
    KorvoGauge { objectName: "gauge"; width: 200; height: 200 }
}
)";

class KorvoGaugeTest : public ::testing::Test {
protected:
    // The default argument makes this the default constructor that the test framework needs, while
    // a derived fixture can pass its own options.
    explicit KorvoGaugeTest(korvo::testing::QmlFixtureOptions options = {})
        : f(options)
    {
    }

    // A failed assertion here keeps the test body from running, so tests may use gauge without
    // checking it.
    void SetUp() override
    {
        QQuickItem *root = f.create(QString::fromUtf8(kGaugeDocument));
        ASSERT_NE(root, nullptr);
        gauge = root->findChild<KorvoGaugeItem *>(u"gauge"_s);
        ASSERT_NE(gauge, nullptr);
        KorvoGaugeInputs inputs;
        inputs.value = 20;
        inputs.valueText = u"20"_s;
        inputs.unit = u" %"_s;
        inputs.bands = gaugeTestBands();
        inputs.color = kGaugeGreen;
        gauge->setInputs(inputs);
        // 300 ms outlasts the 250 ms glide, so each test starts at rest with 20 displayed.
        clock.advance(300);
    }

    // Changes value and text together and keeps the rest of the inputs. QString::number(20) yields
    // the same "20" as SetUp, which the measuring test depends on.
    void setValue(double value)
    {
        KorvoGaugeInputs inputs = gauge->inputs();
        inputs.value = value;
        inputs.valueText = QString::number(value);
        gauge->setInputs(inputs);
    }

    // Grabbing the window renders a frame before returning. Paint counts move only when something
    // is painted, so tests call this before reading them.
    void render() { (void)f.window->grabWindow(); }

    // Declared ahead of f, so the driver exists before any QML is created and is destroyed after
    // the fixture has gone.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture f;
    // Found inside the tree that f created; it is not deleted here.
    KorvoGaugeItem *gauge = nullptr;
};

TEST_F(KorvoGaugeTest, ValueGlidesOnTheEaseOutCurveAndOnlyTheArcRepaints)
{
    EXPECT_EQ(gauge->displayValue(), 20);
    render();
    // Counted after a first render, so the initial paint is not mistaken for one caused by the new
    // value.
    const int facePaints = gauge->faceItem()->paintCount();
    const int arcPaints = gauge->arcItem()->paintCount();
    setValue(80);
    render();
    const int faceAfterInputs = gauge->faceItem()->paintCount();
    EXPECT_EQ(faceAfterInputs, facePaints + 1); // the new text, once
    clock.advance(100);
    EXPECT_NEAR(gauge->displayValue(), gaugeGlideAt(20, 80, 100), 1e-9);
    render();
    clock.advance(50);
    EXPECT_NEAR(gauge->displayValue(), gaugeGlideAt(20, 80, 150), 1e-9);
    // 2.7° per unit, from 270° over a scale of 100.
    EXPECT_NEAR(gauge->arcItem()->arc()->sweep, 2.7 * gauge->displayValue(), 1e-9);
    render();
    // Two frames were rendered during the glide without the face being painted again, while the
    // arc was painted for both.
    EXPECT_EQ(gauge->faceItem()->paintCount(), faceAfterInputs);
    EXPECT_GE(gauge->arcItem()->paintCount(), arcPaints + 2);

    // A new value mid-glide starts from the value shown.
    const double shown = gauge->displayValue();
    setValue(0);
    clock.advance(125);
    EXPECT_NEAR(gauge->displayValue(), gaugeGlideAt(shown, 0, 125), 1e-9);
    clock.advance(125);
    EXPECT_EQ(gauge->displayValue(), 0);
    EXPECT_FALSE(gauge->isGliding());

    // Past the scale: glides to the clamped value.
    setValue(130);
    clock.advance(250);
    EXPECT_EQ(gauge->displayValue(), 100);
    // The display stops at 100, so the chevron has to come from the input value of 130.
    EXPECT_EQ(gauge->face().overflow, GaugeOverflow::high);
}

TEST_F(KorvoGaugeTest, MeasuresOnlyWhenItsTextOrTypeChanges)
{
    const int measured = gauge->measureCount();
    // 200 and 150 px both fall within class m, 116 up to 208, so the resize changes no input of
    // the measurement.
    gauge->setSize(QSizeF(150, 150));
    setValue(20); // same text
    KorvoGaugeInputs inputs = gauge->inputs();
    inputs.color = kGaugeRed;
    inputs.bands = {};
    gauge->setInputs(inputs);
    EXPECT_EQ(gauge->measureCount(), measured);
    // A new text costs one measurement, and the larger type below costs one more.
    setValue(21);
    EXPECT_EQ(gauge->measureCount(), measured + 1);
    gauge->setType(FernloTypography::scaled(1.2));
    EXPECT_EQ(gauge->measureCount(), measured + 2);
}

TEST_F(KorvoGaugeTest, FormsFollowTheSpaceGiven)
{
    // Class l has a nominal diameter of 180; centred in 200 px this leaves (200 - 180) / 2 = 10 px
    // on each side. The arc item sits at the corner of that same box.
    gauge->setSizeClass(KorvoGaugeSize::l);
    EXPECT_EQ(gauge->face().layout.form, GaugeForm::ring);
    EXPECT_EQ(gauge->face().ringBox, QRectF(10, 10, 180, 180));
    EXPECT_TRUE(gauge->face().layout.minMaxLabels);
    EXPECT_EQ(gauge->face().minLabel, u"0"_s);
    EXPECT_EQ(gauge->face().maxLabel, u"100"_s);
    EXPECT_EQ(gauge->arcItem()->position(), QPointF(10, 10));

    // 30 px is too low for the stacked text, so the gauge turns to one line, the ring shrinks to
    // the height and the end labels are emptied.
    gauge->setSize(QSizeF(200, 30));
    EXPECT_EQ(gauge->face().layout.form, GaugeForm::inlineRow);
    EXPECT_EQ(gauge->face().ringBox.height(), 30);
    EXPECT_TRUE(gauge->face().minLabel.isEmpty());
    EXPECT_EQ(gauge->face().overflow, GaugeOverflow::none);

    gauge->setSize(QSizeF(200, 200));
    // Micro stays on one line at its nominal 44 px even with 200 px to spare.
    gauge->setSizeClass(KorvoGaugeSize::micro);
    EXPECT_EQ(gauge->face().layout.form, GaugeForm::inlineRow);
    EXPECT_EQ(gauge->face().ringBox.width(), 44);
}

TEST_F(KorvoGaugeTest, NoDataAndLoadingDrawNoArc)
{
    KorvoGaugeInputs inputs = gauge->inputs();
    inputs.value = gaugeTestNaN;
    gauge->setInputs(inputs);
    EXPECT_EQ(gauge->face().effectiveState, GaugeState::noData);
    EXPECT_FALSE(gauge->arcItem()->isVisible());
    EXPECT_EQ(gauge->face().ring.track.color, FernloColors::dark().neutralFill);
    EXPECT_EQ(gauge->spokenValue(), u"no data"_s);

    // Only the state changes and the value is still NaN: loading wins, so the ordinary track
    // colour returns while the arc stays hidden.
    inputs.state = GaugeState::loading;
    gauge->setInputs(inputs);
    EXPECT_EQ(gauge->face().effectiveState, GaugeState::loading);
    EXPECT_FALSE(gauge->arcItem()->isVisible());
    EXPECT_EQ(gauge->face().ring.track.color, FernloDataViz::forAppearance(AppearanceMode::dark).track);
}

// The same gauge and starting inputs, with reduced motion requested before the QML is created.
class KorvoGaugeStillTest : public KorvoGaugeTest {
protected:
    KorvoGaugeStillTest()
        : KorvoGaugeTest({.reduceMotion = true})
    {
    }
};

TEST_F(KorvoGaugeStillTest, WithAnimationsDisabledAValueShowsAtOnce)
{
    // The clock is not advanced after this, so the value and the arc, 75 × 2.7 = 202.5°, must
    // already be final.
    setValue(75);
    EXPECT_FALSE(gauge->isGliding());
    EXPECT_EQ(gauge->displayValue(), 75);
    EXPECT_EQ(gauge->arcItem()->arc()->sweep, 202.5);
}

} // namespace
} // namespace korvo::ds

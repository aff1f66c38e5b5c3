/*
 * Drives the QML instrument band on a stepped clock and checks what it shows between one reading
 * and the next. A reading goes into the item, whose track and pointer children each hold a frame
 * to draw, and the shown value moves to the new one over 250 ms. Each test starts with no reading
 * set, so its first reading shows without a glide. Time moves through the clock's advance calls,
 * and a test that counts paints must also render a frame before it reads a counter.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/instruments/instrumentbanditem.h"
#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QEasingCurve>

#include <limits>

namespace korvo::ds {
namespace {

using namespace Qt::StringLiterals;

constexpr double bandItemNaN = std::numeric_limits<double>::quiet_NaN();

// The bounds must match the thresholds in bandItemReading, which works out the active index from
// 25 and 75 instead of searching this list.
QList<InstrumentSegment> bandItemSegments()
{
    using F = InstrumentFamily;
    return {{{0, 25, QColor(0xFF, 0xC5, 0x3D)}, F::warning},
            {{25, 75, QColor(0x22, 0xC5, 0x5E)}, F::neutral},
            {{75, 100, QColor(0xD6, 0x35, 0x28)}, F::alarm}};
}

// Without a minimum the reading has neither segments nor an active index. With one, the segments
// stay at 0 to 100 even when a test passes another scale, such as 0 to 200.
InstrumentReading bandItemReading(double value, std::optional<double> min = 0.0, std::optional<double> max = 100.0,
                                  bool stale = false)
{
    std::optional<int> active;
    // A value equal to a bound falls in the upper segment, so 25 gives 1 and 75 gives 2. Values
    // past the ends keep the nearest segment, so 500 gives 2, while NaN and infinity leave the
    // index unset.
    if (min && std::isfinite(value))
        active = value < 25 ? 0 : value < 75 ? 1 : 2;
    return InstrumentReading(u"Flow"_s, QString::number(value), std::nullopt, u" m³/h"_s, value,
                             InstrumentFamily::neutral, InstrumentDirection::none, false, false, std::nullopt, true,
                             min, max, min ? bandItemSegments() : QList<InstrumentSegment>{}, active, false, stale,
                             std::isnan(value), std::nullopt, false, {});
}

// Where a glide from `from` to `to` stands after `ms`.
double bandGlideAt(double from, double to, int ms)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // An ease-out curve, steep at first and flat towards the end. These points and the 250 ms
    // below must agree with the item's own glide, or the tests that compare against this function
    // fail.
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return from + (to - from) * curve.valueForProgress(ms / 250.0);
}

constexpr auto kBandDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 240; height: 40
    InstrumentBand { objectName: "band"; x: 20; y: 10; width: 200 }
}
)";

// Holds one 200 px wide band, so on a scale of 0 to 100 each unit is 2 px. The constructor takes
// the fixture options so that a derived fixture can start with other settings.
class InstrumentBandTest : public ::testing::Test {
protected:
    explicit InstrumentBandTest(korvo::testing::QmlFixtureOptions options = {})
        : f(options)
    {
    }

    void SetUp() override
    {
        QQuickItem *root = f.create(QString::fromUtf8(kBandDocument));
        ASSERT_NE(root, nullptr);
        band = root->findChild<InstrumentBandItem *>(u"band"_s);
        ASSERT_NE(band, nullptr);
        band->setGeometry(InstrumentBandGeometry::tileComfortable());
    }

    // Where the pointer's box stands for a shown value.
    [[nodiscard]] double pointerBoxX(double shown) const
    {
        // The result is dereferenced unchecked, so call this only while the band has a usable
        // scale and with a finite value. The painter gives the pointer's centre; the box starts
        // one reach to the left of it.
        const double x = *band->painter().withDisplayValue(shown).pointerX(band->size());
        return x - InstrumentBandPointerItem::reach(band->themedGeometry());
    }

    // Renders a frame, so that items that asked to be painted are.
    void render() { (void)f.window->grabWindow(); }

    // Declared before the fixture, so it is constructed first and destroyed last, and the clock is
    // there for as long as the window and its items exist.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture f;
    InstrumentBandItem *band = nullptr;
};

TEST_F(InstrumentBandTest, WithoutAScaleTheBoxIsEmptyAndAsTallAsTheGeometry)
{
    EXPECT_EQ(band->height(), 14);
    band->setReading(bandItemReading(50, std::nullopt, std::nullopt));
    EXPECT_EQ(band->height(), 14);
    EXPECT_EQ(band->width(), 200);
    EXPECT_TRUE(band->trackItem()->frame().empty);
    EXPECT_FALSE(band->pointerItem()->isVisible());

    // A scale whose ends coincide counts as no scale, though both ends are given.
    band->setReading(bandItemReading(50, 40.0, 40.0));
    EXPECT_TRUE(band->trackItem()->frame().empty);
    EXPECT_FALSE(band->pointerItem()->isVisible());

    band->setReading(bandItemReading(50));
    EXPECT_FALSE(band->trackItem()->frame().empty);
    EXPECT_TRUE(band->pointerItem()->isVisible());
    EXPECT_EQ(band->pointerItem()->x(), pointerBoxX(50));
}

TEST_F(InstrumentBandTest, PointerGlidesOnTheEaseOutCurveAndEndsOnTheValue)
{
    band->setReading(bandItemReading(20));
    EXPECT_EQ(band->displayValue(), 20);
    EXPECT_FALSE(band->isGliding()) << "the first value shows at once";

    band->setReading(bandItemReading(80));
    EXPECT_TRUE(band->isGliding());
    EXPECT_EQ(band->displayValue(), 20);
    EXPECT_EQ(band->pointerItem()->x(), pointerBoxX(20));
    EXPECT_TRUE(band->painter().pegHigh() == false);

    clock.advance(125);
    EXPECT_DOUBLE_EQ(band->displayValue(), bandGlideAt(20, 80, 125));
    EXPECT_GT(band->displayValue(), 50) << "ease-out: past halfway at half time";
    EXPECT_DOUBLE_EQ(band->pointerItem()->x(), pointerBoxX(band->displayValue()));
    EXPECT_EQ(band->painter().activeIndex(), 2) << "the segments change at once";

    clock.advance(125);
    EXPECT_EQ(band->displayValue(), 80);
    EXPECT_FALSE(band->isGliding());
    EXPECT_EQ(band->pointerItem()->x(), pointerBoxX(80));

    // A new value midway starts from the value shown.
    band->setReading(bandItemReading(30));
    clock.advance(100);
    const double midway = band->displayValue();
    // The new glide starts from the shown value and takes its own full 250 ms, here 5 plus 245;
    // the 100 ms already spent do not count.
    band->setReading(bandItemReading(60));
    EXPECT_EQ(band->displayValue(), midway);
    clock.advance(5);
    EXPECT_DOUBLE_EQ(band->displayValue(), bandGlideAt(midway, 60, 5));
    clock.advance(245);
    EXPECT_EQ(band->displayValue(), 60);
}

// A glide moves the pointer only when it crosses a pixel: a small change
// (1.5 px on this 200 px band) shows a step or two and lands on the value,
// where every frame of the 250 ms used to move it by a hair.
TEST_F(InstrumentBandTest, ASmallGlideMovesThePointerOnlyByWholePixels)
{
    struct Case {
        double from;
        double to;
        int mostMoves;
    };
    // One unit is 2 px, so a change of 0.75 is 1.5 px and may take two moves at most. The last row
    // travels 80 px with a limit of 15, below the 17 frames that the loop steps through.
    for (const Case &c : {Case{50, 50.75, 2}, Case{60, 59.25, 2}, Case{30, 70, 15}}) {
        band->setReading(bandItemReading(c.from));
        // Longer than a glide, so the pointer rests on the start value whether it jumped there, as
        // in the first row, or glided from the previous row's end.
        clock.advance(300);
        ASSERT_EQ(band->displayValue(), c.from);
        band->setReading(bandItemReading(c.to));
        ASSERT_TRUE(band->isGliding()) << c.to;
        QList<double> shown{band->pointerItem()->x()};
        for (int ms = 0; ms < 260; ms += 16) {
            clock.advance(16);
            if (band->pointerItem()->x() != shown.last())
                shown.append(band->pointerItem()->x());
        }
        EXPECT_FALSE(band->isGliding());
        EXPECT_EQ(band->displayValue(), c.to);
        EXPECT_EQ(band->pointerItem()->x(), pointerBoxX(c.to));
        EXPECT_LE(shown.size() - 1, c.mostMoves) << c.to;
        // The final move is left out, because it lands on the exact value and may be shorter than
        // a pixel: of 1.5 px, a first move of one pixel leaves half a pixel. The tolerance absorbs
        // rounding.
        for (qsizetype i = 1; i + 1 < shown.size(); ++i)
            EXPECT_GE(std::abs(shown[i] - shown[i - 1]), 1.0 - 1e-9) << c.to << " step " << i;
    }
}

TEST_F(InstrumentBandTest, AGlideStepMovesThePointerAndRepaintsNoTrack)
{
    f.window->show();
    band->setReading(bandItemReading(30));
    render();
    const int trackPaints = band->trackItem()->paintCount();
    const int pointerPaints = band->pointerItem()->paintCount();
    EXPECT_GE(trackPaints, 1);
    EXPECT_GE(pointerPaints, 1);

    band->setReading(bandItemReading(60)); // same segment, same marks: the track is drawn as it was
    render();
    EXPECT_EQ(band->trackItem()->paintCount(), trackPaints);
    for (int step = 0; step < 5; ++step) {
        const double before = band->pointerItem()->x();
        clock.advance(16);
        render();
        EXPECT_GT(band->pointerItem()->x(), before) << step;
    }
    EXPECT_EQ(band->trackItem()->paintCount(), trackPaints);
    EXPECT_EQ(band->pointerItem()->paintCount(), pointerPaints) << "away from the ends the box only moves";

    // A value in another segment repaints the track once, at once.
    band->setReading(bandItemReading(90));
    render();
    EXPECT_EQ(band->trackItem()->paintCount(), trackPaints + 1);
    clock.advance(100);
    render();
    EXPECT_EQ(band->trackItem()->paintCount(), trackPaints + 1);

    // Held in at the band's end, the caret sits off-centre in the box, which
    // is then painted again.
    const int pointerBefore = band->pointerItem()->paintCount();
    band->setReading(bandItemReading(100));
    clock.advance(250);
    render();
    EXPECT_GT(band->pointerItem()->paintCount(), pointerBefore);
    // The centre stops at 199 and the 6 px caret is pushed back to 194..200, so its right side is
    // 1 px from the centre instead of 3.
    EXPECT_EQ(band->pointerItem()->frame().caret.boundingRect().right(), band->pointerItem()->width() - 5);
}

TEST_F(InstrumentBandTest, ScaleChangesAndValuesThatAreNotFiniteJump)
{
    band->setReading(bandItemReading(20));
    // The value 20 stood at 40 px on the old scale and would stand at 20 px on the new one, so a
    // glide from it would begin with a leap.
    band->setReading(bandItemReading(80, 0.0, 200.0));
    EXPECT_FALSE(band->isGliding()) << "a changed scale";
    EXPECT_EQ(band->displayValue(), 80);

    band->setReading(bandItemReading(bandItemNaN, 0.0, 200.0));
    EXPECT_FALSE(band->isGliding());
    EXPECT_TRUE(std::isnan(band->displayValue()));
    EXPECT_FALSE(band->pointerItem()->isVisible()) << "no pointer without a value";
    // The segments still end at 100 while the scale runs to 200, so 100 is an inner boundary here
    // beside 25 and 75. The end at 0 lies on the scale's end and gives no mark.
    EXPECT_TRUE(band->painter().markXs(band->size()).size() == 3) << "marks still shown";

    band->setReading(bandItemReading(50, 0.0, 200.0));
    EXPECT_FALSE(band->isGliding());
    EXPECT_EQ(band->displayValue(), 50);
    EXPECT_TRUE(band->pointerItem()->isVisible());

    // Pegged: the pointer stops at the end; the peg shows at once.
    band->setReading(bandItemReading(500, 0.0, 200.0));
    EXPECT_TRUE(band->painter().pegHigh());
    clock.advance(250);
    // The shown value is not held to the scale. The limit applies to the pointer's position, whose
    // centre stops half its 2 px width before the right end at 200.
    EXPECT_EQ(band->displayValue(), 500);
    EXPECT_EQ(band->pointerItem()->x(), 199 - InstrumentBandPointerItem::reach(band->themedGeometry()));
}

class InstrumentBandStillTest : public InstrumentBandTest {
protected:
    InstrumentBandStillTest()
        : InstrumentBandTest({.reduceMotion = true})
    {
    }
};

TEST_F(InstrumentBandStillTest, WithAnimationsDisabledThePointerJumps)
{
    band->setReading(bandItemReading(20));
    band->setReading(bandItemReading(80));
    EXPECT_FALSE(band->isGliding());
    EXPECT_EQ(band->displayValue(), 80);
    EXPECT_EQ(band->pointerItem()->x(), pointerBoxX(80));

    // Switched off mid-glide: the next frame shows the value.
    f.motion->setReduceMotion(false);
    band->setReading(bandItemReading(30));
    clock.advance(50);
    EXPECT_TRUE(band->isGliding());
    f.motion->setReduceMotion(true);
    clock.advance(16);
    EXPECT_EQ(band->displayValue(), 30);
    EXPECT_FALSE(band->isGliding());
}

TEST_F(InstrumentBandTest, TakesItsLookFromTheThemeAndItsSurface)
{
    band->setReading(bandItemReading(50, 0.0, 100.0, true));
    EXPECT_EQ(band->palette(), InstrumentBandPalette::of(FernloColors::dark(),
                                                         FernloDataViz::forAppearance(AppearanceMode::dark)));
    EXPECT_TRUE(band->pointerItem()->frame().hollow);
    EXPECT_EQ(band->pointerItem()->frame().color, FernloColors::dark().neutral);

    Fernlo::of(band)->setAppearance(AppearanceMode::highContrast);
    // The item keeps the host's geometry and derives the themed one from it, so high contrast
    // widens the pointer from 2 to 3 px without losing the measures that were set.
    EXPECT_TRUE(band->themedGeometry().outlined);
    EXPECT_EQ(band->themedGeometry().pointerWidth, 3);
    EXPECT_EQ(band->geometry(), InstrumentBandGeometry::tileComfortable()) << "the host's measures stay";
    EXPECT_EQ(band->palette().outline, FernloColors::highContrast().textPrimary);
    EXPECT_EQ(band->pointerItem()->frame().pointer.width(), 3);

    band->setSurfaceColor(QColor(0x18, 0x23, 0x2C));
    EXPECT_EQ(band->palette().keyline, QColor(0x18, 0x23, 0x2C));
    EXPECT_EQ(band->pointerItem()->frame().keylineColor, QColor(0x18, 0x23, 0x2C));
    band->setSurfaceColor(QColor());
    EXPECT_EQ(band->palette().keyline, FernloColors::highContrast().surface);
}

TEST_F(InstrumentBandTest, QmlSetsTheReadingAsAVariant)
{
    band->setReadingVariant(QVariant::fromValue(bandItemReading(75)));
    ASSERT_TRUE(band->reading());
    EXPECT_EQ(band->reading()->value(), 75);
    EXPECT_EQ(band->readingVariant().metaType(), QMetaType::fromType<InstrumentReading>());
    // A variant of another type clears the reading instead of leaving the old one in place, and
    // the track empties with it.
    band->setReadingVariant(QVariant(42));
    EXPECT_FALSE(band->reading());
    EXPECT_TRUE(band->trackItem()->frame().empty);
}

} // namespace
} // namespace korvo::ds

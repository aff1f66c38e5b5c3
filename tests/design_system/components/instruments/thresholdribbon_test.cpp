/*
 * Checks the threshold ribbon in two layers: the painter and label functions as plain
 * calculations, then the QML item that feeds them. Bands and a value give a domain, the domain
 * maps values to x positions, and from these come the band rectangles, the needle and the label
 * places. The item tests share a fixture with a stepped clock, so a glide can be read at exact
 * times. Target and shown value are separate throughout: the target picks the active band, the
 * shown value places the needle.
 */
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"

#include "design_system/components/instruments/thresholdribbonitem.h"

#include <gtest/gtest.h>

#include <QEasingCurve>

#include <cmath>
#include <limits>

namespace korvo::ds {
namespace {

using namespace Qt::StringLiterals;

// NaN stands for a missing value or a label without a place, infinity for the open end of an outer
// band.
constexpr double ribbonTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double ribbonTestInf = std::numeric_limits<double>::infinity();

const QColor kRibbonGreen(0x22, 0xC5, 0x5E);
const QColor kRibbonAmber(0xFF, 0xC5, 0x3D);
const QColor kRibbonRed(0xD6, 0x35, 0x28);

// Neighbouring bands share the edges 40 and 80, which are the finite numbers the bands add to the
// domain.
QList<GaugeBand> ribbonOpenBands()
{
    return {{-ribbonTestInf, 40, kRibbonGreen}, {40, 80, kRibbonAmber}, {80, ribbonTestInf, kRibbonRed}};
}

// Passes the value twice, as target and as shown value, so the painter starts at rest;
// withDisplayValue() is what pulls the two apart.
ThresholdRibbonPainter ribbonTestPainter(QList<GaugeBand> bands, double value, double inactive = 0.55,
                                         QList<double> marks = {})
{
    return ThresholdRibbonPainter(std::move(bands), value, value, Qt::white, QColor(0x61, 0x73, 0x81), inactive,
                                  std::move(marks));
}

TEST(ThresholdRibbonPainter, StripGeometryOfTheEdgeCases)
{
    const double w = 440;
    struct Case {
        const char *name;
        QList<GaugeBand> bands;
        double value;
        BandDomain domain;
        QList<RibbonBandRect> rects;
        std::optional<double> needle;
    };
    const double dim = 0.55;
    auto faded = [dim](QColor c) {
        c.setAlphaF(static_cast<float>(dim));
        return c;
    };
    // The expected domain spans the finite band edges and the value, widened by 5% at each end.
    // For 60 that is 40 to 80, plus 2 on both sides: 38 to 82. At 440 wide one unit is 10 pixels,
    // so edge 40 lands on 20 and the needle on (60 − 38) × 10 = 220. For 90 the span is 40 to 90,
    // the margin 2.5 and the unit 8 pixels, which puts the needle at 52.5 × 8 = 420. Without bands
    // the value gets 1 on either side.
    const Case cases[] = {
        {"no bands, value 5", {}, 5, {4, 6}, {}, 220},
        {"no bands, NaN", {}, ribbonTestNaN, {0, 1}, {}, std::nullopt},
        {"open bands, 60",
         ribbonOpenBands(),
         60,
         {38, 82},
         {{0, 20, faded(kRibbonGreen)}, {20, 420, kRibbonAmber}, {420, 440, faded(kRibbonRed)}},
         220},
        {"open bands, 90",
         ribbonOpenBands(),
         90,
         {37.5, 92.5},
         {{0, 20, faded(kRibbonGreen)}, {20, 340, faded(kRibbonAmber)}, {340, 440, kRibbonRed}},
         420},
    };
    for (const Case &c : cases) {
        const ThresholdRibbonPainter painter = ribbonTestPainter(c.bands, c.value, dim);
        EXPECT_EQ(painter.domain(), c.domain) << c.name;
        const QList<RibbonBandRect> rects = painter.bandRects(w);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(rects.size(), c.rects.size()) << c.name;
        for (int i = 0; i < rects.size(); ++i) {
            EXPECT_NEAR(rects[i].x1, c.rects[i].x1, 1e-9) << c.name << " " << i;
            EXPECT_NEAR(rects[i].x2, c.rects[i].x2, 1e-9) << c.name << " " << i;
            // Compared as 8-bit channels, since an alpha set from a fraction such as 0.55 is
            // rounded when stored.
            EXPECT_EQ(rects[i].color.rgba(), c.rects[i].color.rgba()) << c.name << " " << i;
        }
        const std::optional<double> needle = painter.needleX(w);
        ASSERT_EQ(needle.has_value(), c.needle.has_value()) << c.name;
        if (needle) {
            EXPECT_NEAR(*needle, *c.needle, 1e-9) << c.name;
        }
    }

    // Light and high contrast: every band at full alpha.
    for (const RibbonBandRect &rect : ribbonTestPainter(ribbonOpenBands(), 60, 1.0).bandRects(w))
        EXPECT_EQ(rect.color.alpha(), 255);
    // The needle follows the shown value, the active band the target; a
    // shown value off the strip is held at its end.
    const ThresholdRibbonPainter moving = ribbonTestPainter(ribbonOpenBands(), 90).withDisplayValue(500);
    EXPECT_EQ(moving.activeBandIndex(), 2);
    // 500 would lie far beyond the right edge, so the needle is held at 440.
    EXPECT_EQ(moving.needleX(w), w);
    // A band with a NaN end, or an empty one, is skipped.
    EXPECT_TRUE(ribbonTestPainter({{ribbonTestNaN, 10, kRibbonRed}, {5, 5, kRibbonRed}}, 5).bandRects(w).isEmpty());
}

TEST(ThresholdRibbonPainter, RepaintsOnlyOnRealChanges)
{
    const ThresholdRibbonPainter base = ribbonTestPainter(ribbonOpenBands(), 60);
    EXPECT_FALSE(ribbonTestPainter(ribbonOpenBands(), 60).shouldRepaint(base));
    EXPECT_TRUE(base.withDisplayValue(61).shouldRepaint(base));
    EXPECT_TRUE(ribbonTestPainter(ribbonOpenBands(), 60, 1.0).shouldRepaint(base));
    QList<GaugeBand> recoloured = ribbonOpenBands();
    recoloured[1].color = kRibbonRed;
    EXPECT_TRUE(ribbonTestPainter(recoloured, 60).shouldRepaint(base));
    // A mark added to the same bands and value is a change of its own.
    EXPECT_TRUE(ribbonTestPainter(ribbonOpenBands(), 60, 0.55, {10}).shouldRepaint(base));
    const ThresholdRibbonPainter none = ribbonTestPainter({}, ribbonTestNaN);
    // NaN is unequal even to itself, so two painters built from the same arguments still differ.
    EXPECT_TRUE(ribbonTestPainter({}, ribbonTestNaN).shouldRepaint(none)); // NaN always counts as new
}

TEST(ThresholdRibbonLabels, PlacedAtTheirValuesAndKeptInsideTheRow)
{
    const BandDomain domain{0, 100};
    // 50 of 100 on a 200 wide row is x = 100, less half the label's 20 gives 90.
    EXPECT_EQ(ribbonLabelLeft(50, 20, 200, domain), 90);   // centred on its value
    EXPECT_EQ(ribbonLabelLeft(0, 20, 200, domain), 0);     // the lower end starts at 0
    EXPECT_EQ(ribbonLabelLeft(100, 20, 200, domain), 180); // the upper end ends at the right edge
    EXPECT_EQ(ribbonLabelLeft(-50, 20, 200, domain), 0);
    // The right-edge limit would be 200 − 300 = −100; the left limit wins, so the start of the
    // text stays visible.
    EXPECT_EQ(ribbonLabelLeft(100, 300, 200, domain), 0);  // wider than the row: starts at 0

    const QFont font(u"Inter"_s);
    // Covers three rules at once: a label without a colour takes the fallback grey, one with a
    // colour keeps it, and a label at NaN is left out of the row.
    RibbonLabelRow row = ribbonLabelRow({{40, u"40"_s, std::nullopt}, {40, u"40"_s, kRibbonRed},
                                         {ribbonTestNaN, u"hidden"_s, std::nullopt}},
                                        domain, 200, font, Qt::gray);
    ASSERT_EQ(row.labels.size(), 2);
    EXPECT_EQ(row.labels[0].topLeft, row.labels[1].topLeft); // equal values overlap
    EXPECT_EQ(row.labels[0].color, QColor(Qt::gray));
    EXPECT_EQ(row.labels[1].color, kRibbonRed);
    EXPECT_GT(row.height, 0);

    row = ribbonLabelRow({{ribbonTestNaN, u"a"_s, std::nullopt}}, domain, 200, font, Qt::gray);
    EXPECT_TRUE(row.labels.isEmpty());
    EXPECT_EQ(row.height, 0);
}

// Works out the expected needle value independently of the item: a cubic Bezier ease-out over 250
// ms, so 125 ms means a progress of 0.5. Times beyond 250 are not meant to be passed.
double ribbonGlideAt(double from, double to, int ms)
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1.0, 1.0));
    return from + (to - from) * curve.valueForProgress(ms / 250.0);
}

constexpr auto kRibbonDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 300; height: 100
    ThresholdRibbon { objectName: "ribbon"; width: 240 }
}
)";

// Loads a 240 wide ribbon and gives it the open bands, but no value, so each test starts with a
// needle at NaN. A failed assertion in SetUp() keeps the test body from running with a null
// ribbon.
class ThresholdRibbonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QQuickItem *root = f.create(QString::fromUtf8(kRibbonDocument));
        ASSERT_NE(root, nullptr);
        ribbon = root->findChild<ThresholdRibbonItem *>(u"ribbon"_s);
        ASSERT_NE(ribbon, nullptr);
        ribbon->setBands(ribbonOpenBands());
    }

    // Members are built in the order declared and destroyed in reverse, so the clock is there
    // before the scene is created and outlives it. Keep it above the fixture.
    korvo::testing::SteppedAnimationDriver clock;
    korvo::testing::QmlFixture f;
    // Points into the scene created through f and is not owned here.
    ThresholdRibbonItem *ribbon = nullptr;
};

TEST_F(ThresholdRibbonTest, HeightFollowsTheLabels)
{
    EXPECT_EQ(ribbon->height(), 12);
    // The strip's texture reaches past the track so that the needle at
    // either end is not cut off.
    EXPECT_EQ(ribbon->stripItem()->x(), -3);
    // 3 pixels more at each end of the 240 wide track: 240 + 2 × 3.
    EXPECT_EQ(ribbon->stripItem()->width(), 246);
    ribbon->setLabels({{ribbonTestNaN, u"x"_s, std::nullopt}});
    EXPECT_EQ(ribbon->height(), 16); // the gap stays, the row is empty
    ribbon->setLabels({{40, u"40"_s, std::nullopt}, {80, u"80"_s, std::nullopt}});
    EXPECT_GT(ribbon->height(), 16);
    EXPECT_EQ(ribbon->labelsItem()->row().labels.size(), 2);
    // Eighty digits centred near the right end are sure to be wider than the track.
    ribbon->setLabels({{80, QString(80, u'8'), std::nullopt}});
    EXPECT_GT(ribbon->labelsItem()->width(), 240); // unclipped past the right edge
    ribbon->setLabels({});
    EXPECT_EQ(ribbon->height(), 12);
}

TEST_F(ThresholdRibbonTest, NeedleGlidesFromWhereItIs)
{
    ribbon->setValue(50); // from NaN: at once
    EXPECT_EQ(ribbon->displayValue(), 50);
    EXPECT_FALSE(ribbon->isGliding());

    ribbon->setValue(70);
    clock.advance(100);
    // Kept because the next glide has to start from this value, not from 50 or 70.
    const double shown = ribbon->displayValue();
    EXPECT_NEAR(shown, ribbonGlideAt(50, 70, 100), 1e-9);
    EXPECT_EQ(ribbon->painter().activeBandIndex(), 1);

    ribbon->setValue(60); // mid-glide: from the needle's place
    clock.advance(125);
    // The new glide has its own full 250 ms: half of it is over here, and the second 125 ms below
    // land exactly on 60.
    EXPECT_NEAR(ribbon->displayValue(), ribbonGlideAt(shown, 60, 125), 1e-9);
    clock.advance(125);
    EXPECT_EQ(ribbon->displayValue(), 60);

    ribbon->setValue(ribbonTestNaN); // a non-finite end jumps
    EXPECT_FALSE(ribbon->isGliding());
    EXPECT_TRUE(std::isnan(ribbon->displayValue()));
    EXPECT_FALSE(ribbon->painter().needleX(240));
}

TEST_F(ThresholdRibbonTest, DimsInactiveBandsOnlyInTheDarkSet)
{
    ribbon->setValue(60);
    // 60 lies in the middle band, so band 0 is inactive. The tolerance allows for the rounding of
    // alpha.
    EXPECT_NEAR(ribbon->painter().bandRects(240)[0].color.alphaF(), 0.55, 0.005);
    ribbon->setEffects(FernloEffects::forAppearance(AppearanceMode::light));
    EXPECT_EQ(ribbon->painter().bandRects(240)[0].color.alpha(), 255);
}

} // namespace
} // namespace korvo::ds

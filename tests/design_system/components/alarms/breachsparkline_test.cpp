/*
 * Checks the breach sparkline first as a bare painter (range, points, dashes, marker, grid,
 * repaint rule, pixels) and then as an item in a live QML scene. Most geometry tests build their
 * painter with sparkPainter(), and the pixel test draws through sparkRender(). The vertical range
 * comes from samples and limit together, and trend, marker and limit share the yOf() mapping over
 * it, so a change to the range moves expected values in several tests. The item tests start from
 * the scene built in SetUp() and count paints between calls of render().
 */
#include "qml/qmlfixture.h"

#include "design_system/components/alarms/breachsparklineitem.h"
#include "design_system/components/alarms/breachsparklinepainter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <limits>

namespace korvo::ds {
namespace {

using namespace Qt::StringLiterals;

// NaN plays two parts: as a limit it means that there is none, as a sample it leaves a gap. It is
// unequal even to itself, which matters for needsRepaint().
constexpr double sparkTestNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double sparkTestInf = std::numeric_limits<double>::infinity();
// The same red as "#D63528" in the item's QML below. Red and blue lie far apart in each channel,
// so near() can tell which of them reached a pixel.
const QColor kSparkRed(0xD6, 0x35, 0x28);
const QColor kSparkBlue(0x14, 0xA5, 0xD8);

// Leaves line colour, grid colour and divisions at the constructor's defaults, which gives a
// painter without grid lines. Tests that need those inputs call the constructor directly.
BreachSparklinePainter sparkPainter(QList<double> samples, double limit = sparkTestNaN,
                                    std::optional<int> breach = std::nullopt)
{
    return BreachSparklinePainter(std::move(samples), limit, kSparkRed, breach);
}

// The range covers the finite samples and a finite limit, widened at both ends by 5 % of the span:
// 10..30 spans 20, so the pad is 1 and the range (9, 31). A limit of 100 over 1..3 gives a span of
// 99 and a pad of 4.95. A flat series has no span to take 5 % of, so its pad is 1 and 5..5 becomes
// (4, 6). With nothing finite the range is (-1, 1), the same pad around 0.
TEST(BreachSparklinePainter, VerticalRangeOfTheEdgeCases)
{
    struct Case {
        const char *name;
        QList<double> samples;
        double limit;
        double lower;
        double upper;
    };
    const Case cases[] = {
        {"no limit", {10, 20, 30}, sparkTestNaN, 9, 31},
        {"flat, no limit", {5, 5, 5}, sparkTestNaN, 4, 6},
        {"flat on the limit", {5, 5}, 5, 4, 6},
        {"limit far above", {1, 2, 3}, 100, 1 - 4.95, 100 + 4.95},
        {"limit below", {10, 20}, 0, -1, 21},
        {"one sample", {7}, sparkTestNaN, 6, 8},
        {"no samples, no limit", {}, sparkTestNaN, -1, 1},
        {"no samples, a limit", {}, 50, 49, 51},
        {"first sample NaN", {sparkTestNaN, 4, 8}, sparkTestNaN, 3.8, 8.2},
        {"NaN inside", {2, sparkTestNaN, 6}, sparkTestNaN, 1.8, 6.2},
        {"NaN inside, with a limit", {2, sparkTestNaN, 6}, 10, 1.6, 10.4},
        {"only NaN, no limit", {sparkTestNaN, sparkTestNaN}, sparkTestNaN, -1, 1},
        {"only NaN, a limit", {sparkTestNaN, sparkTestNaN}, 50, 49, 51},
        {"infinite samples are gaps", {sparkTestInf, 2, -sparkTestInf, 6}, sparkTestNaN, 1.8, 6.2},
        {"an infinite limit is none", {2, 6}, sparkTestInf, 1.8, 6.2},
    };
    for (const Case &c : cases) {
        const auto [lower, upper] = sparkPainter(c.samples, c.limit).verticalRange();
        EXPECT_NEAR(lower, c.lower, 1e-9) << c.name;
        EXPECT_NEAR(upper, c.upper, 1e-9) << c.name;
    }
}

// x is index × width / (count - 1), with no margin at the sides. y is (1 - (v - lower) / (upper -
// lower)) × (height - 8) + 4. For the value 10 in (-1, 21) at height 48 the fraction is 11 / 22,
// so y = 0.5 × 40 + 4 = 24.
TEST(BreachSparklinePainter, SamplesSpanTheWidthInsideAFourPixelMargin)
{
    // Range (-1, 21) over 0..20.
    const BreachSparklinePainter p = sparkPainter({0, 10, 20});
    const QSizeF size(100, 48);
    const QList<QPolygonF> runs = p.trendRuns(size);
    ASSERT_EQ(runs.size(), 1);
    ASSERT_EQ(runs[0].size(), 3);
    EXPECT_DOUBLE_EQ(runs[0][0].x(), 0);
    EXPECT_DOUBLE_EQ(runs[0][1].x(), 50);
    EXPECT_DOUBLE_EQ(runs[0][2].x(), 100);
    EXPECT_NEAR(runs[0][0].y(), (1 - 1.0 / 22) * 40 + 4, 1e-9);
    EXPECT_NEAR(runs[0][1].y(), 24, 1e-9);
    EXPECT_NEAR(runs[0][2].y(), (1 - 21.0 / 22) * 40 + 4, 1e-9);
    // The range's ends sit on the margins; larger values are higher.
    EXPECT_NEAR(p.yOf(21, 48), 4, 1e-9);
    EXPECT_NEAR(p.yOf(-1, 48), 44, 1e-9);

    // Two samples: one segment from edge to edge. A flat series runs across the middle.
    const QList<QPolygonF> two = sparkPainter({3, 9}).trendRuns({96, 32});
    ASSERT_EQ(two.size(), 1);
    EXPECT_EQ(two[0].first().x(), 0);
    EXPECT_EQ(two[0].last().x(), 96);
    // The padded range (4, 6) puts 5 at one half: 0.5 × 24 + 4 = 16, the middle of 32.
    const QList<QPolygonF> flat = sparkPainter({5, 5, 5}).trendRuns({96, 32});
    ASSERT_EQ(flat.size(), 1);
    for (const QPointF &point : flat[0])
        EXPECT_DOUBLE_EQ(point.y(), 16);

    // A flat series on its limit: line and limit coincide.
    const BreachSparklinePainter onLimit = sparkPainter({5, 5}, 5);
    EXPECT_DOUBLE_EQ(onLimit.yOf(onLimit.limit(), 32), onLimit.trendRuns({96, 32})[0][0].y());
    // A limit far above presses the trend down and runs near the top.
    const BreachSparklinePainter farLimit = sparkPainter({1, 2, 3}, 100);
    // The range is (-3.95, 104.95), a span of 108.9. The limit lies 4.95 under its top, so y is
    // about 6.2, while the highest sample, 3, lands near 48.9.
    EXPECT_NEAR(farLimit.yOf(100, 56), 4 + 48 * 4.95 / 108.9, 1e-9);
    const QList<QPolygonF> pressed = farLimit.trendRuns({96, 56});
    ASSERT_EQ(pressed.size(), 1);
    for (const QPointF &point : pressed[0])
        EXPECT_GT(point.y(), 48);
}

TEST(BreachSparklinePainter, NonFiniteSamplesBreakTheLine)
{
    const QSizeF size(60, 32);
    // Seven entries over 60 pixels step by 10, gaps included, so the runs begin at index 1 (x =
    // 10) and index 4 (x = 40). Dropping the gaps before spacing the points would move the later
    // samples to the left.
    const QList<QPolygonF> runs =
        sparkPainter({sparkTestNaN, 1, 2, sparkTestNaN, 3, 4, sparkTestInf}).trendRuns(size);
    ASSERT_EQ(runs.size(), 2);
    // Positions keep their places: the trend starts at the first finite sample.
    EXPECT_EQ(runs[0], QPolygonF({QPointF(10, sparkPainter({1, 2, 3, 4}).yOf(1, 32)),
                                  QPointF(20, sparkPainter({1, 2, 3, 4}).yOf(2, 32))}));
    ASSERT_EQ(runs[1].size(), 2);
    EXPECT_EQ(runs[1][0].x(), 40);
    EXPECT_EQ(runs[1][1].x(), 50);

    // Limit and breach index are set too, to show that they do not make a painter draw. The last
    // list has two entries but no finite one, so counting entries would not be enough.
    for (const QList<double> &nothing : {QList<double>{}, QList<double>{4}, QList<double>{sparkTestNaN, sparkTestNaN}}) {
        const BreachSparklinePainter p = sparkPainter(nothing, 3, 0);
        EXPECT_FALSE(p.draws());
        EXPECT_TRUE(p.trendRuns(size).isEmpty());
    }
}

// A dash is 4 pixels long and followed by a gap of 3, and it counts while its start lies left of
// the width. At 42 the next start equals the width, so six dashes remain.
TEST(BreachSparklinePainter, LimitDashesStartEverySevenPixels)
{
    using Dashes = QList<std::pair<double, double>>;
    EXPECT_EQ(BreachSparklinePainter::limitDashes(0), Dashes{});
    EXPECT_EQ(BreachSparklinePainter::limitDashes(2), (Dashes{{0, 2}}));
    EXPECT_EQ(BreachSparklinePainter::limitDashes(42), (Dashes{{0, 4}, {7, 11}, {14, 18}, {21, 25}, {28, 32}, {35, 39}}));
    // Not a multiple of 7: the last dash is cut at the right edge.
    const Dashes at45 = BreachSparklinePainter::limitDashes(45);
    ASSERT_EQ(at45.size(), 7);
    EXPECT_EQ(at45.last(), (std::pair<double, double>(42, 45)));
    // The last start is 13 × 7 = 91, and 91 + 4 = 95 still fits, so this dash stays whole.
    const Dashes at96 = BreachSparklinePainter::limitDashes(96);
    ASSERT_EQ(at96.size(), 14);
    EXPECT_EQ(at96.last(), (std::pair<double, double>(91, 95)));
}

TEST(BreachSparklinePainter, MarkerOnlyAtAFiniteSampleInsideTheList)
{
    // Four samples over 90 pixels step by 30, which puts index 3 on the right edge.
    const QList<double> samples{2, 4, sparkTestNaN, 8};
    const QSizeF size(90, 32);
    struct Case {
        std::optional<int> index;
        std::optional<double> x;
    };
    // The indexes cover both borders: -1 just before the list, 4 just past its end, and 0, which
    // must not be mistaken for "no index". Index 2 is inside the list but its sample is NaN.
    const Case cases[] = {{std::nullopt, std::nullopt}, {-1, std::nullopt}, {4, std::nullopt}, {9, std::nullopt},
                          {2, std::nullopt}, {0, 0.0}, {1, 30.0}, {3, 90.0}};
    for (const Case &c : cases) {
        const BreachSparklinePainter p = sparkPainter(samples, 6, c.index);
        const std::optional<QPointF> centre = p.markerCentre(size);
        // Asserted rather than expected, because the block below dereferences c.x whenever there
        // is a centre. The -99 just labels an absent index in the failure text.
        ASSERT_EQ(centre.has_value(), c.x.has_value()) << c.index.value_or(-99);
        if (centre) {
            EXPECT_DOUBLE_EQ(centre->x(), *c.x);
            EXPECT_DOUBLE_EQ(centre->y(), p.yOf(samples[*c.index], 32));
        }
    }
}

TEST(BreachSparklinePainter, GridLinesOnlyWithAGridColour)
{
    EXPECT_TRUE(sparkPainter({1, 2}).gridLines(100).isEmpty());
    const BreachSparklinePainter grid({1, 2}, sparkTestNaN, kSparkRed, std::nullopt, std::nullopt, Qt::gray, 5);
    // Five divisions of 100 give the four inner lines; the edges at 0 and 100 get none. One
    // division therefore has no line to show, and zero or negative counts give an empty list too.
    EXPECT_EQ(grid.gridLines(100), (QList<double>{20, 40, 60, 80}));
    for (const int divisions : {1, 0, -3}) {
        const BreachSparklinePainter none({1, 2}, sparkTestNaN, kSparkRed, std::nullopt, std::nullopt, Qt::gray,
                                          divisions);
        EXPECT_TRUE(none.gridLines(100).isEmpty()) << divisions;
    }
}

TEST(BreachSparklinePainter, RepaintsWhenAnInputDiffers)
{
    const QList<double> samples{1, 2, 3};
    // After the colour come breach index, line colour, grid colour and grid divisions. Limit and
    // samples must be finite here, or even the plain copy below would count as different.
    const BreachSparklinePainter base(samples, 2, kSparkRed, 1, std::nullopt, Qt::gray, 5);
    EXPECT_FALSE(BreachSparklinePainter(base).needsRepaint(base));
    QColor faded = kSparkRed;
    faded.setAlpha(200);
    struct Case {
        const char *name;
        BreachSparklinePainter next;
    };
    const Case cases[] = {
        {"limit", BreachSparklinePainter(samples, 3, kSparkRed, 1, std::nullopt, Qt::gray, 5)},
        {"colour", BreachSparklinePainter(samples, 2, kSparkBlue, 1, std::nullopt, Qt::gray, 5)},
        {"colour's alpha", BreachSparklinePainter(samples, 2, faded, 1, std::nullopt, Qt::gray, 5)},
        {"breach index", BreachSparklinePainter(samples, 2, kSparkRed, std::nullopt, std::nullopt, Qt::gray, 5)},
        {"line colour", BreachSparklinePainter(samples, 2, kSparkRed, 1, kSparkBlue, Qt::gray, 5)},
        {"grid colour", BreachSparklinePainter(samples, 2, kSparkRed, 1, std::nullopt, std::nullopt, 5)},
        {"grid divisions", BreachSparklinePainter(samples, 2, kSparkRed, 1, std::nullopt, Qt::gray, 4)},
        {"sample count", BreachSparklinePainter({1, 2}, 2, kSparkRed, 1, std::nullopt, Qt::gray, 5)},
        {"a sample", BreachSparklinePainter({1, 2, 4}, 2, kSparkRed, 1, std::nullopt, Qt::gray, 5)},
    };
    // Asked from both sides, so that a shorter list or an absent optional is noticed whichever
    // painter holds it.
    for (const Case &c : cases) {
        EXPECT_TRUE(c.next.needsRepaint(base)) << c.name;
        EXPECT_TRUE(base.needsRepaint(c.next)) << c.name;
    }
    // NaN on either side counts as a difference, for the limit and for samples.
    const BreachSparklinePainter noLimit = sparkPainter(samples);
    // Both painters have the same inputs, yet NaN != NaN makes them differ. A painter without a
    // limit is therefore no use for showing that a repaint is skipped.
    EXPECT_TRUE(sparkPainter(samples).needsRepaint(noLimit));
    const BreachSparklinePainter gap = sparkPainter({1, sparkTestNaN}, 5);
    EXPECT_TRUE(sparkPainter({1, sparkTestNaN}, 5).needsRepaint(gap));
}

// Renders on a transparent picture; alpha tells what was drawn where.
QImage sparkRender(const BreachSparklinePainter &painter, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    // Ends the painting before the return, so the caller gets a picture with no active painter on
    // it.
    p.end();
    return image;
}

TEST(BreachSparklinePainter, PaintsLineFillLimitAndMarker)
{
    // A rising trend from 0 to 20 with the limit at 13, breaching at sample 3,
    // in a 70 × 48 box. Range (-1, 21): y(v) = 44 - (v + 1) × 40 / 22.
    const BreachSparklinePainter p({0, 5, 10, 20, 20, 20, 20, 20}, 13, kSparkRed, 3, kSparkBlue, Qt::green, 5);
    const QImage image = sparkRender(p, {70, 48});
    // The pixel row wholly inside a line centred on y(v).
    const auto row = [&](double v) { return static_cast<int>(std::floor(p.yOf(v, 48))); };
    // Premultiplied pixels round faint colours a little.
    const auto near = [](QColor a, QColor b, int tolerance = 2) {
        // Alpha is left out and checked on its own. pixelColor() divides the alpha back out, so at
        // alpha 38 one stored step is worth about 255 / 38, or 7. This is why the faint fill is
        // compared with a tolerance of 6.
        return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
            && std::abs(a.blue() - b.blue()) <= tolerance;
    };

    // The trend in the line colour, on its points.
    const QColor onLine = image.pixelColor(50, row(20));
    EXPECT_EQ(onLine.alpha(), 255);
    EXPECT_TRUE(near(onLine, kSparkBlue)) << onLine.name().toStdString();
    // The fill under it, faint below the line and gone at the bottom.
    const QColor fill = image.pixelColor(50, row(20) + 4);
    // The ceiling is 0.15 × 255 = 38.25, plus 1 for rounding; the lower bound shows that there is
    // a fill at all.
    EXPECT_GT(fill.alpha(), 20);
    EXPECT_LE(fill.alpha(), 0.15 * 255 + 1);
    EXPECT_TRUE(near(fill, kSparkBlue, 6)) << fill.name().toStdString();
    EXPECT_LE(image.pixelColor(50, 47).alpha(), 2);
    // Above the trend nothing but the grid: lines at 14, 28, 42 and 56.
    EXPECT_EQ(image.pixelColor(5, 2).alpha(), 0);
    EXPECT_GT(image.pixelColor(14, 1).alpha(), 100);
    EXPECT_TRUE(near(image.pixelColor(14, 1), Qt::green)) << image.pixelColor(14, 1).name(QColor::HexArgb).toStdString();
    // The limit's dashes in the colour at 0.7, the gaps left empty. The trend is
    // far below the limit on the left: (1, y(13)) is a dash, (5, y(13)) a gap.
    const QColor dash = image.pixelColor(1, row(13));
    EXPECT_NEAR(dash.alpha(), 0.7 * 255, 3);
    EXPECT_TRUE(near(dash, kSparkRed)) << dash.name().toStdString();
    EXPECT_EQ(image.pixelColor(5, row(13)).alpha(), 0);
    // The breach marker's disc in the colour at sample 3 (x = 30), never the line colour.
    const QColor disc = image.pixelColor(30, row(20));
    EXPECT_EQ(disc.alpha(), 255);
    EXPECT_TRUE(near(disc, kSparkRed)) << disc.name().toStdString();

    // Fewer than two samples: nothing at all, not even the grid or the limit.
    const QImage empty = sparkRender(BreachSparklinePainter({4}, 4, kSparkRed, 0, std::nullopt, Qt::green, 5),
                                     {70, 48});
    // Limit, breach index and grid colour are all set, so any of them would leave a trace if
    // drawn. ASSERT_EQ stops at the first such pixel.
    for (int yy = 0; yy < 48; ++yy) {
        for (int xx = 0; xx < 70; ++xx)
            ASSERT_EQ(qAlpha(empty.pixel(xx, yy)), 0) << xx << "," << yy;
    }
}

// GoogleTest makes a new fixture object for each test, so setters and paint counts of one test do
// not reach the next.
class BreachSparklineItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Limit and samples are finite on purpose: with NaN, needsRepaint() reports a difference
        // between equal painters, which would not suit the paint counts below.
        QQuickItem *root = f.create(uR"(import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
Item {
    width: 96; height: 80
    BreachSparkline {
        objectName: "spark"
        width: parent.width
        height: 32
        samples: [1, 2, 5, 4]
        limit: 3
        color: "#D63528"
        breachIndex: 2
    }
})"_s);
        // A fatal failure in SetUp() keeps the test body from running, so the tests use spark
        // without a null check.
        ASSERT_NE(root, nullptr);
        spark = root->findChild<BreachSparklineItem *>(u"spark"_s);
        ASSERT_NE(spark, nullptr);
        render();
    }

    // Grabbing the window renders a frame at once, and the picture is thrown away. The effect of a
    // setter on paintCount() is read after the next call.
    void render() { (void)f.window->grabWindow(); }

    korvo::testing::QmlFixture f;
    BreachSparklineItem *spark = nullptr;
};

TEST_F(BreachSparklineItemTest, HoldsItsInputsAndTakesItsHeight)
{
    EXPECT_EQ(spark->implicitHeight(), 32);
    EXPECT_EQ(spark->width(), 96);
    const BreachSparklinePainter &p = spark->painter();
    EXPECT_EQ(p.samples(), (QList<double>{1, 2, 5, 4}));
    EXPECT_EQ(p.limit(), 3);
    EXPECT_EQ(p.breachIndex(), 2);
    EXPECT_EQ(p.gridDivisions(), 5);
    // Line and grid colours are absent until flagged.
    EXPECT_FALSE(p.lineColor().has_value());
    EXPECT_FALSE(p.gridColor().has_value());
    // The item keeps the colour while the flag is off. Setting the flag later brings it out
    // without passing the colour again.
    spark->setLineColor(kSparkBlue);
    EXPECT_FALSE(spark->painter().lineColor().has_value());
    spark->setHasLineColor(true);
    EXPECT_EQ(spark->painter().trendColor(), kSparkBlue);
    // The item's -1 becomes an empty optional in the painter.
    spark->setBreachIndex(-1);
    EXPECT_FALSE(spark->painter().breachIndex().has_value());
    // The implicit height follows the height, so the 32 above is not a constant.
    spark->setHeight(44);
    EXPECT_EQ(spark->implicitHeight(), 44);
}

TEST_F(BreachSparklineItemTest, RepaintsOnlyWhenThePictureChanges)
{
    const int paints = spark->paintCount();
    EXPECT_GT(paints, 0);
    // Setting equal values must not cost a paint. The gray is only stored here and shows up at
    // setHasGridColor(true) below, which costs one.
    spark->setSamples({1, 2, 5, 4});
    spark->setColor(QColor(0xD6, 0x35, 0x28));
    spark->setGridColor(Qt::gray); // not shown without hasGridColor
    render();
    EXPECT_EQ(spark->paintCount(), paints);
    spark->setSamples({1, 2, 5, 6});
    render();
    EXPECT_EQ(spark->paintCount(), paints + 1);
    spark->setHasGridColor(true);
    render();
    EXPECT_EQ(spark->paintCount(), paints + 2);
}

} // namespace
} // namespace korvo::ds

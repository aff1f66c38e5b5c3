/*
 * Checks the bar gauge from data to pixels: colour texts and threshold steps become coloured
 * ranges on an axis, the list layouts choose row heights, column widths and an anatomy, and the
 * geometry functions turn that anatomy into rectangles for text, track, bar and markers. The
 * functions are called directly and their returned numbers are compared, so nothing is painted.
 * Expected values follow from fixed pixel sizes, which means a changed gap or gauge height shifts
 * several tests at once. Degenerate input, such as a reversed axis, NaN or a tiny box, has to end
 * in empty or zero-sized parts.
 */
#include "rendering/panels/bargauge/bargaugebars.h"
#include "rendering/panels/bargauge/lineargaugeitem.h"

#include <QFont>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;
using namespace bargauge;

const KorvoGrafanaTheme bgbtTheme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
constexpr double bgbtNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double bgbtInf = std::numeric_limits<double>::infinity();

// The step without a value is the base and begins at the axis minimum. On an axis from 0 to 100
// the ranges are 0 to 50, 50 to 80 and 80 to 100.
QList<ThresholdStep> bgbtSteps()
{
    return {ThresholdStep{u"green"_s, std::nullopt}, ThresholdStep{u"orange"_s, 50.0},
            ThresholdStep{u"red"_s, 80.0}};
}

// Text that cannot be read gives the grey 0xFF8E8E93 and not an empty result. Three digits are
// doubled here, so #abc is AABBCC, while four digits are taken as a plain number and end up with
// alpha 0. An unreadable alpha means opaque, but an unreadable channel such as 1.5 makes the whole
// text grey.
TEST(BargaugeColorTest, ColourTexts)
{
    const struct {
        const char *text;
        QRgb expected;
    } cases[] = {
        {"#abc", 0xFFAABBCC},
        {"  #00ff00 ", 0xFF00FF00},
        {"#80FF0000", qRgba(0x80, 0xFF, 0x00, 0x00)}, // #RRGGBBAA: alpha last
        {"#FF000080", qRgba(0xFF, 0x00, 0x00, 0x80)},
        {"#1234", 0x00001234},
        {"#xyz", 0xFF8E8E93},
        {"#", 0xFF8E8E93},
        {"rgba(255, 0, 0, 0.5)", qRgba(255, 0, 0, 128)},
        {"rgb(300, 0, 0)", qRgba(255, 0, 0, 255)},
        {"rgb(1,2)", 0xFF8E8E93},
        {"rgb(1.5, 2, 3)", 0xFF8E8E93},
        {"rgba(1, 2, 3, x)", qRgba(1, 2, 3, 255)},
        {"rgb)1,2,3(", 0xFF8E8E93},
        {"red", 0xFF8E8E93},
        {"", 0xFF8E8E93},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseColor(QString::fromUtf8(c.text)).rgba(), c.expected) << c.text;
}

// Both infinities go to the minimum, so positive infinity draws an empty bar and not a full one.
// On a reversed axis the minimum wins as well: 70 on 100 to 50 gives 100.
TEST(BargaugeAxisTest, ClampPinsUnshowableValuesAtMin)
{
    EXPECT_EQ(clampToAxis(bgbtNaN, 0, 100), 0);
    EXPECT_EQ(clampToAxis(bgbtInf, 0, 100), 0);
    EXPECT_EQ(clampToAxis(-bgbtInf, 5, 100), 5);
    EXPECT_EQ(clampToAxis(70, 100, 50), 100);
    EXPECT_EQ(clampToAxis(150, 0, 100), 100);
    EXPECT_EQ(clampToAxis(-3, 0, 100), 0);
    EXPECT_EQ(clampToAxis(42, 0, 100), 42);
}

TEST(BargaugeRangesTest, ActiveRangeAndBoundaries)
{
    const double dim = 0.3;
    // The maximum comes before the minimum in buildRanges and boundaries, the reverse of
    // clampToAxis. The value 60 falls between 50 and 80, so the middle range is active and keeps
    // full opacity while the others are dimmed.
    QList<BarRange> ranges = buildRanges(bgbtSteps(), 60, dim, 100, 0, bgbtTheme);
    ASSERT_EQ(ranges.size(), 3);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[0].end, 50);
    EXPECT_EQ(ranges[2].end, 100);
    EXPECT_FALSE(ranges[0].active);
    EXPECT_TRUE(ranges[1].active);
    EXPECT_EQ(ranges[1].color.alphaF(), 1.0f);
    // The tolerance is there because QColor stores alpha as an integer, so 0.3 does not come back
    // exactly.
    EXPECT_NEAR(ranges[0].color.alphaF(), dim, 0.01);
    EXPECT_EQ(ranges[1].color.rgb(), parseColor(bgbtTheme.getColorByName(u"orange"_s)).rgb());

    // On an inner boundary the range starting there lights; at max the last.
    EXPECT_TRUE(buildRanges(bgbtSteps(), 50, dim, 100, 0, bgbtTheme)[1].active);
    EXPECT_TRUE(buildRanges(bgbtSteps(), 100, dim, 100, 0, bgbtTheme)[2].active);
    // No range lights for these values, although clampToAxis would put them at the minimum, where
    // the first range starts.
    for (const double v : {bgbtNaN, bgbtInf}) {
        for (const BarRange &r : buildRanges(bgbtSteps(), v, dim, 100, 0, bgbtTheme))
            EXPECT_FALSE(r.active);
    }
    // Only the inner edges get a marker; the base step and the axis ends do not.
    EXPECT_EQ(boundaries(bgbtSteps(), 100, 0), (QList<double>{50, 80}));

    // min >= max: no range, no marker.
    EXPECT_TRUE(buildRanges(bgbtSteps(), 70, dim, 50, 100, bgbtTheme).isEmpty());
    EXPECT_TRUE(boundaries(bgbtSteps(), 50, 100).isEmpty());

    // Steps all outside the axis: one range across it, no marker; equal steps: one marker.
    const QList<ThresholdStep> outside{ThresholdStep{u"green"_s, std::nullopt}, ThresholdStep{u"red"_s, 500.0}};
    // The step at 500 lies beyond the maximum, so the base range is stretched to 100 instead of
    // stopping at a step that is not shown.
    ranges = buildRanges(outside, 10, dim, 100, 0, bgbtTheme);
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges[0].end, 100);
    EXPECT_TRUE(boundaries(outside, 100, 0).isEmpty());
    // The base step stands in the middle of the list on purpose, so the result must not depend on
    // it coming first.
    const QList<ThresholdStep> twin{ThresholdStep{u"red"_s, 30.0}, ThresholdStep{u"green"_s, std::nullopt},
                                    ThresholdStep{u"blue"_s, 30.0}};
    EXPECT_EQ(boundaries(twin, 100, 0), QList<double>{30});
    // Unknown names and unreadable texts draw grey.
    const QList<ThresholdStep> odd{ThresholdStep{u"no-such-colour"_s, std::nullopt}};
    // Only the RGB part is compared, which keeps the check independent of dimming.
    EXPECT_EQ(buildRanges(odd, 10, dim, 100, 0, bgbtTheme)[0].color.rgb(), QColor::fromRgba(unreadableColor).rgb());
}

TEST(BargaugeColorTest, BarColourFallsBackToPrimaryText)
{
    DisplayValue value;
    EXPECT_EQ(resolveColor(value, Qt::white), QColor(Qt::white));
    // An empty colour text counts as no colour and takes the fallback; passed to parseColor it
    // would give grey.
    value.color = u""_s;
    EXPECT_EQ(resolveColor(value, Qt::white), QColor(Qt::white));
    value.color = u"#ff0000"_s;
    EXPECT_EQ(resolveColor(value, Qt::white), QColor(Qt::red));
}

// The worked example: six bars at type scale 1 with gap 10.
TEST(BargaugeLayoutTest, HorizontalListRowHeights)
{
    // The row height is (height - 24 + gap) / count - gap. Here (200 - 24 + 10) / 6 - 10 = 21,
    // below the minimum of 22, so the row is held at 22 and the list scrolls. At 300 the same sum
    // gives 37.67 and fits.
    HorizontalListLayout l = horizontalListLayout(6, 200, 10, 1.0);
    EXPECT_TRUE(l.scrolling);
    EXPECT_EQ(l.rowHeight, 22);
    EXPECT_EQ(l.anatomy, BarAnatomy::titleLeft);
    l = horizontalListLayout(6, 300, 10, 1.0);
    EXPECT_FALSE(l.scrolling);
    EXPECT_NEAR(l.rowHeight, 37.67, 0.01);
    EXPECT_EQ(l.anatomy, BarAnatomy::titleLeft);
    l = horizontalListLayout(6, 400, 10, 1.0);
    EXPECT_NEAR(l.rowHeight, 54.33, 0.01);
    EXPECT_EQ(l.anatomy, BarAnatomy::titleAbove);
    // lcd's 2 px gap counts in the row height: (200 - 24 + 2) / 6 - 2 = 27.67.
    l = horizontalListLayout(6, 200, 2, 1.0);
    EXPECT_FALSE(l.scrolling);
    EXPECT_NEAR(l.rowHeight, 27.67, 0.01);
    // High contrast type scale 1.2: minimum row 22, title-above from 43.6.
    l = horizontalListLayout(2, 100, 10, 1.2);
    EXPECT_EQ(l.anatomy, BarAnatomy::titleLeft); // r = 33
    // Without a height there is nothing to divide, so the roomier anatomy is used.
    EXPECT_EQ(horizontalListLayout(3, std::nullopt, 10, 1.0).anatomy, BarAnatomy::titleAbove);
}

TEST(BargaugeLayoutTest, VerticalBarsScrollBelowTheMinimumTarget)
{
    // The share per column is (300 - 24 + 10) / 11 - 10 = 16, below the minimum target of 44, so
    // columns stay at the minimum and the list scrolls. The last argument is that minimum.
    VerticalListLayout l = verticalListLayout(11, 300, 10, 44);
    EXPECT_TRUE(l.scrolling);
    EXPECT_EQ(l.columnWidth, 44);
    EXPECT_EQ(verticalListLayout(11, 300, 10, 48).columnWidth, 48);
    l = verticalListLayout(3, 300, 10, 44);
    EXPECT_FALSE(l.scrolling);
    EXPECT_NEAR(l.columnWidth, (300 - 24 + 10) / 3.0 - 10, 1e-9);
}

TEST(BargaugeLayoutTest, RowColumnsCapTitlesAndValues)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(14);
    DisplayValue v;
    v.text = u"12"_s;
    v.suffix = u" bar"_s;
    const QList<BarValue> titled{BarValue{v, {}, u"A very long pump title that will not fit"_s},
                                 BarValue{v, {}, u"P2"_s}};
    // Titles may take 40 % of the width left after two gaps of 8: (200 - 16) * 0.4 = 73.6. Values
    // are then capped at 200 - 73.6 - 16 - 24 = 86.4, which reserves 24 for the track. At a width
    // of 40 the same sum is negative and the cap becomes 0.
    const RowColumns columns = rowColumns(titled, font, font, 200);
    EXPECT_NEAR(columns.titleWidth, (200 - 16) * 0.4, 1e-9);
    EXPECT_GT(columns.valueWidth, 0);
    EXPECT_LE(columns.valueWidth, 200 - columns.titleWidth - 16 - 24);
    EXPECT_NEAR(columns.valueWidth, widestText({u"12 bar"_s}, font), 1e-9);
    const QList<BarValue> untitled{BarValue{v, {}, std::nullopt}};
    EXPECT_EQ(rowColumns(untitled, font, font, 200).titleWidth, 0);
    // A narrow list caps the value column at what is left beside the track.
    EXPECT_EQ(rowColumns(titled, font, font, 40).valueWidth, std::max(0.0, 40 - (40 - 16) * 0.4 - 16 - 24));
}

TEST(BargaugeGeometryTest, AnatomiesPlaceTheirParts)
{
    const BarMetrics m{1.0, 29, 18};
    // titleAbove, bounded: title and value share the header; 12 px; gauge 22.
    BarGeometry g = barGeometry(BarAnatomy::titleAbove, BarOrientation::horizontal, true, 300, 60, {}, m);
    // The gauge keeps its 22 at the bottom, so it starts at 60 - 22 = 38. Taking off the gap of 12
    // leaves a header of 26, split into two halves of (300 - 8) / 2 = 146.
    EXPECT_EQ(g.gaugeBox, QRectF(0, 38, 300, 22));
    EXPECT_EQ(g.titleBox, QRectF(0, 0, 146, 26));
    EXPECT_EQ(g.valueBox, QRectF(154, 0, 146, 26));
    // A cramped row gives up its gap first.
    g = barGeometry(BarAnatomy::titleAbove, BarOrientation::horizontal, false, 300, 40, {}, m);
    // With 40 in height the gauge still takes 22, and the remaining 18 goes to the text line with
    // no gap between them.
    EXPECT_EQ(g.gaugeBox.height(), 22);
    EXPECT_EQ(g.gaugeBox.top(), 18);
    EXPECT_EQ(g.valueBox.height(), 18);
    // titleLeft: title column, 8, gauge, 8, value column.
    g = barGeometry(BarAnatomy::titleLeft, BarOrientation::horizontal, true, 300, 30, RowColumns{60, 50}, m);
    EXPECT_EQ(g.titleBox, QRectF(0, 0, 60, 30));
    // The width is 300 - 60 - 50 - 2 * 8 = 174, and the gauge is centred in the row: (30 - 22) / 2
    // = 4.
    EXPECT_EQ(g.gaugeBox, QRectF(68, 4, 174, 22));
    EXPECT_EQ(g.valueBox, QRectF(250, 0, 50, 30));
    // standalone horizontal: v = min(12, (H - L - 22) / 3).
    g = barGeometry(BarAnatomy::standalone, BarOrientation::horizontal, false, 300, 70, {}, m);
    // Here v = (70 - 18 - 22) / 3 = 10, used above the value and again between value and gauge, so
    // the gauge starts at 10 + 18 + 10 = 38.
    EXPECT_EQ(g.valueBox, QRectF(12, 10, 276, 18));
    EXPECT_EQ(g.gaugeBox, QRectF(12, 38, 276, 22));
    // titleBelow: value, 12 px, gauge filling the height, 4 px, title centred.
    g = barGeometry(BarAnatomy::titleBelow, BarOrientation::vertical, true, 60, 200, {}, m);
    EXPECT_EQ(g.valueBox, QRectF(0, 0, 60, 29));
    EXPECT_EQ(g.gaugeBox, QRectF(0, 41, 60, 200 - 41 - 22));
    EXPECT_EQ(g.titleBox, QRectF(0, 200 - 18, 60, 18));
    EXPECT_TRUE(g.titleCentred);
    // Unbounded height: natural heights.
    EXPECT_EQ(barGeometry(BarAnatomy::titleAbove, BarOrientation::horizontal, true, 300, std::nullopt, {}, m).height,
              29 + 12 + 22);
    // Tiny boxes never give negative sizes.
    g = barGeometry(BarAnatomy::standalone, BarOrientation::horizontal, false, 10, 5, {}, m);
    // A width of 10 less 12 on either side would be -14, so sizes have to be held at zero.
    EXPECT_GE(g.valueBox.width(), 0);
    EXPECT_GE(g.gaugeBox.height(), 0);
    // Text 200 wide in a box of 100 is halved; text that already fits is never enlarged, so the
    // second case gives 1 and not 2.
    EXPECT_EQ(fitScale(200, 29, 100, 29), 0.5);
    EXPECT_EQ(fitScale(50, 29, 100, 40), 1.0);
}

TEST(BargaugeGeometryTest, GaugePainterGeometry)
{
    const QList<BarRange> ranges{BarRange{0, 50, Qt::green, false}, BarRange{50, 100, Qt::red, true}};
    // From the top the gauge stacks a range strip of 6, a gap of 2 and a track of 14, which makes
    // 22. The value 25 covers a quarter of 200, so the bar is 50 long.
    LinearGaugeGeometry g = linearGaugeGeometry(QSizeF(200, 22), false, 0, 100, 25, ranges, {50});
    EXPECT_EQ(g.track, QRectF(0, 8, 200, 14));
    EXPECT_EQ(g.bar, QRectF(0, 8, 50, 14));
    ASSERT_EQ(g.ranges.size(), 2);
    EXPECT_EQ(g.ranges[1], QRectF(100, 0, 100, 6));
    ASSERT_EQ(g.markers.size(), 1);
    // The marker is 2 wide and centred on x = 100, and it reaches 2 past the track on both sides.
    EXPECT_EQ(g.markers[0], QRectF(99, 6, 2, 18));
    // Vertical runs bottom to top.
    g = linearGaugeGeometry(QSizeF(40, 100), true, 0, 100, 25, ranges, {});
    // The same stack of 22 is centred across the width: (40 - 22) / 2 = 9 for the strip, and the
    // track follows at 9 + 6 + 2 = 17. Since y grows downwards, a bar of 25 starts at 75.
    EXPECT_EQ(g.track, QRectF(17, 0, 14, 100));
    EXPECT_EQ(g.bar, QRectF(17, 75, 14, 25));
    EXPECT_EQ(g.ranges[0], QRectF(9, 50, 6, 50));
    // min >= max pins the bar at the minimum.
    g = linearGaugeGeometry(QSizeF(200, 22), false, 100, 50, 70, {}, {});
    EXPECT_TRUE(g.bar.isEmpty());
}

} // namespace
} // namespace korvo

/*
 * Checks the geometry of a small line chart by reading back the points of the painter path it
 * produces. Values are spread evenly over the full width and scaled between the lowest and highest
 * value, with 1.5 kept free at top and bottom. The area path continues the line path down to the
 * bottom corners.
 */
#include "design_system/components/rows/sparkline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace korvo::ds;

namespace {

// Flattens a path into its element positions. This equals the data points only while the path
// consists of moves and lines, since a curve would add its control points.
std::vector<QPointF> points(const QPainterPath &p)
{
    std::vector<QPointF> out;
    for (int i = 0; i < p.elementCount(); ++i)
        out.emplace_back(p.elementAt(i).x, p.elementAt(i).y);
    return out;
}

TEST(SparklineTest, NothingForOneValueOrEmptyBox)
{
    EXPECT_FALSE(sparkline::linePath({}, {100, 40}));
    EXPECT_FALSE(sparkline::linePath({3}, {100, 40}));
    EXPECT_FALSE(sparkline::linePath({1, 2}, {0, 40}));
    EXPECT_FALSE(sparkline::linePath({1, 2}, {100, 0}));
}

TEST(SparklineTest, FlatSeriesRunsAtMidHeight)
{
    const auto path = sparkline::linePath({5, 5, 5, 5}, {90, 40});
    ASSERT_TRUE(path);
    const auto pts = points(*path);
    ASSERT_EQ(pts.size(), 4u);
    for (std::size_t i = 0; i < pts.size(); ++i) {
        // Four points make three intervals, so the spacing is 90 / 3 = 30.
        EXPECT_DOUBLE_EQ(pts[i].x(), 30.0 * double(i));
        // A flat series has no range to divide by and is centred instead: 37 / 2 + 1.5 = 20, half
        // of 40.
        EXPECT_DOUBLE_EQ(pts[i].y(), (40 - 3) / 2.0 + 1.5);
    }
}

TEST(SparklineTest, TwoValuesSpanEdgeToEdge)
{
    const auto path = sparkline::linePath({1, 3}, {100, 40});
    ASSERT_TRUE(path);
    const auto pts = points(*path);
    ASSERT_EQ(pts.size(), 2u);
    // y grows downwards, so the lowest value lands at 38.5 and the highest at 1.5.
    EXPECT_EQ(pts[0], QPointF(0, 40 - 1.5));
    EXPECT_EQ(pts[1], QPointF(100, 1.5));

    const auto area = sparkline::areaPath(*path, {100, 40});
    const auto a = points(area);
    ASSERT_GE(a.size(), 4u);
    EXPECT_EQ(a[2], QPointF(100, 40));
    EXPECT_EQ(a[3], QPointF(0, 40));
}

TEST(SparklineTest, TinyBoxClampsUsableHeight)
{
    const auto path = sparkline::linePath({0, 1}, {10, 2});
    ASSERT_TRUE(path);
    const auto pts = points(*path);
    EXPECT_DOUBLE_EQ(pts[0].y(), 0.5); // h clamped to 0: both at H - s
    EXPECT_DOUBLE_EQ(pts[1].y(), 0.5);
}

TEST(SparklineTest, ValuesDifferElementWise)
{
    EXPECT_FALSE(sparkline::valuesDiffer({1, 2}, {1, 2}));
    EXPECT_TRUE(sparkline::valuesDiffer({1, 2}, {1, 2, 3}));
    EXPECT_TRUE(sparkline::valuesDiffer({1, 2}, {1, 2.5}));
    // NaN does not compare equal to itself, so a series holding one counts as changed even against
    // the same series.
    EXPECT_TRUE(sparkline::valuesDiffer({NAN}, {NAN}));
}

} // namespace

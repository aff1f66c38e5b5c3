#include "design_system/components/buttons/surfacepainters.h"

#include <gtest/gtest.h>

#include <QPainterPath>

using namespace korvo::ds;

namespace {

TEST(TopHighlightPath, RunsAlongTheTopEdgeThroughBothCornerArcs)
{
    const QPainterPath path = topHighlightPath({100, 40}, 10, 10);
    ASSERT_FALSE(path.isEmpty());
    const QPainterPath::Element first = path.elementAt(0);
    EXPECT_EQ(QPointF(first), QPointF(0.5, 10));
    // The left arc ends at (10, 0.5) where the straight run starts.
    bool leftArcEnd = false;
    bool lineEnd = false;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPointF p = path.elementAt(i);
        leftArcEnd |= qFuzzyCompare(p.x(), 10.0) && qFuzzyCompare(p.y(), 0.5);
        lineEnd |= qFuzzyCompare(p.x(), 90.0) && qFuzzyCompare(p.y(), 0.5);
    }
    EXPECT_TRUE(leftArcEnd);
    EXPECT_TRUE(lineEnd);
    EXPECT_NEAR(path.currentPosition().x(), 99.5, 1e-9);
    EXPECT_NEAR(path.currentPosition().y(), 10, 1e-9);
}

TEST(TopHighlightPath, SquareCornersAndTinyBoxes)
{
    const QPainterPath square = topHighlightPath({100, 40}, 0, 0);
    EXPECT_EQ(QPointF(square.elementAt(0)), QPointF(0.5, 0.5));
    EXPECT_EQ(square.currentPosition(), QPointF(99.5, 0.5));
    // Radii beyond half the width are clamped to it.
    EXPECT_NEAR(topHighlightPath({20, 40}, 30, 30).elementAt(0).y, 10, 1e-9);
    EXPECT_TRUE(topHighlightPath({2, 40}, 10, 10).isEmpty());
    EXPECT_TRUE(topHighlightPath({100, 2}, 10, 10).isEmpty());
}

TEST(BoxShadowItem, ReachesThreeSigmasBeyondTheSurface)
{
    BoxShadowItem item;
    EXPECT_EQ(item.margin(), 0);
    item.setShadows({FernloBoxShadow{Qt::red, 8}, FernloBoxShadow{Qt::red, 16}});
    EXPECT_EQ(item.margin(), std::ceil(3 * (16 * 0.57735 + 0.5)));
}

} // namespace

#include "design_system/components/buttons/surfacepainters.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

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

QImage surfaceTestRim(QSizeF size, double radius, const QColor &color, bool throughItem)
{
    QImage image(int(std::ceil(size.width())), int(std::ceil(size.height())), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (throughItem) {
        TopHighlightPainter item;
        item.setSize(size);
        item.setCornerRadius(radius);
        item.setColor(color);
        item.paint(&painter);
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(color, 1);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawPath(topHighlightPath(size, radius, radius));
    }
    return image;
}

TEST(TopHighlightPainter, SharedRimsPaintWhatAStrokeDoes)
{
    const QColor white(255, 255, 255, 40);
    const QColor red(255, 0, 0, 90);
    // Twice each: the second paint of a size comes from the shared rims.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(surfaceTestRim({200, 10}, 8, white, true), surfaceTestRim({200, 10}, 8, white, false));
        EXPECT_EQ(surfaceTestRim({200, 10}, 8, red, true), surfaceTestRim({200, 10}, 8, red, false));
        EXPECT_EQ(surfaceTestRim({120.5, 6}, 4, white, true), surfaceTestRim({120.5, 6}, 4, white, false));
    }
}

TEST(BoxShadowItem, ReachesThreeSigmasBeyondTheSurface)
{
    BoxShadowItem item;
    EXPECT_EQ(item.margin(), 0);
    item.setShadows({FernloBoxShadow{Qt::red, 8}, FernloBoxShadow{Qt::red, 16}});
    EXPECT_EQ(item.margin(), std::ceil(3 * (16 * 0.57735 + 0.5)));
}

} // namespace

/*
 * Checks the heartbeat line as plain geometry, without painting: the points of its path, the
 * strokes built from it and the rule for repainting. The first four inputs are amplitude, stroke
 * width, colour and glow sigma.
 */
#include "design_system/painters/lumolinepainter.h"

#include <gtest/gtest.h>

using namespace korvo::ds;

TEST(LumoLinePainterTest, ZeroAmplitudeIsAFlatMidLine)
{
    const LumoLinePainter painter({0, 3, Qt::white, 0, 0.25});
    const QPainterPath path = painter.linePath(QSizeF(300, 40));
    // One segment per pixel of width: 300 segments need 301 points.
    EXPECT_EQ(path.elementCount(), 301);
    for (int i = 0; i < path.elementCount(); ++i)
        EXPECT_DOUBLE_EQ(path.elementAt(i).y, 20);
    EXPECT_EQ(path.elementAt(300).x, 300);
}

TEST(LumoLinePainterTest, OneCycleSpansTheWidthWithTheRPeakAt36Percent)
{
    const LumoLinePainter painter({1, 1, Qt::white, 0, 0});
    // At 1000 wide the points are 1 px apart, so 36 % falls exactly on point 360.
    const QPainterPath path = painter.linePath(QSizeF(1000, 100));
    int top = 0;
    for (int i = 1; i < path.elementCount(); ++i) {
        // y grows downwards, so the peak is the smallest y.
        if (path.elementAt(i).y < path.elementAt(top).y)
            top = i;
    }
    EXPECT_DOUBLE_EQ(path.elementAt(top).x, 360);
    EXPECT_DOUBLE_EQ(path.elementAt(top).y, 0); // the full half height above the middle
    EXPECT_DOUBLE_EQ(path.elementAt(0).y, 50);
    EXPECT_DOUBLE_EQ(path.elementAt(1000).y, 50);
}

TEST(LumoLinePainterTest, SegmentsAreBounded)
{
    const LumoLinePainter painter({1, 1, Qt::white, 0, 0});
    // Points are segments plus one: a 1 px line still gets 2 segments, a 5000 px one stops at
    // 2000, and no width gives no path.
    EXPECT_EQ(painter.linePath(QSizeF(1, 10)).elementCount(), 3);
    EXPECT_EQ(painter.linePath(QSizeF(5000, 10)).elementCount(), 2001);
    EXPECT_TRUE(painter.linePath(QSizeF(0, 10)).isEmpty());
}

TEST(LumoLinePainterTest, GlowAddsAHalfAlphaBlurredCopyFirst)
{
    const QColor cyan(0, 207, 244);
    const auto strokes = LumoLinePainter({0.8, 2, cyan, 6, 0}).strokes(QSizeF(200, 40));
    ASSERT_EQ(strokes.size(), 2);
    // The blurred copy comes first in the list so that the crisp line lies over it.
    EXPECT_EQ(strokes[0].blurSigma, 6);
    EXPECT_NEAR(strokes[0].color.alphaF(), 0.5, 0.005);
    EXPECT_EQ(strokes[1].blurSigma, 0);
    EXPECT_EQ(strokes[1].color, cyan);
    EXPECT_EQ(strokes[1].width, 2);
    EXPECT_EQ(LumoLinePainter({0.8, 2, cyan, 0, 0}).strokes(QSizeF(200, 40)).size(), 1);
}

TEST(LumoLinePainterTest, RepaintsWhenAnInputDiffers)
{
    const LumoLinePainter a({0.8, 2, Qt::white, 0, 0});
    EXPECT_FALSE(LumoLinePainter({0.8, 2, Qt::white, 0, 0}).shouldRepaint(a));
    // Each line from here changes one input of a: the last one, the colour, then the glow.
    EXPECT_TRUE(LumoLinePainter({0.8, 2, Qt::white, 0, 0.5}).shouldRepaint(a));
    EXPECT_TRUE(LumoLinePainter({0.8, 2, Qt::red, 0, 0}).shouldRepaint(a));
    EXPECT_TRUE(LumoLinePainter({0.8, 2, Qt::white, 4, 0}).shouldRepaint(a));
}

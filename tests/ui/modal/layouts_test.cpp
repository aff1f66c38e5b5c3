#include "modallayouts.h"

#include <gtest/gtest.h>

using namespace korvo::modal;

TEST(LayoutEndWrap, AlignsLinesToTheEndAndWrapsWhatDoesNotFit)
{
    // Two buttons that fit: pushed to the right edge, centred vertically.
    WrapLayout one = layoutEndWrap({{80, 44}, {100, 48}}, 300, 8, 4);
    ASSERT_EQ(one.positions.size(), 2);
    EXPECT_EQ(one.positions[0], QPointF(112, 2));
    EXPECT_EQ(one.positions[1], QPointF(200, 0));
    EXPECT_EQ(one.size, QSizeF(188, 48));

    // Too narrow for both: the second goes on a line of its own, runSpacing below.
    WrapLayout two = layoutEndWrap({{80, 44}, {100, 48}}, 150, 8, 4);
    EXPECT_EQ(two.positions[0], QPointF(70, 0));
    EXPECT_EQ(two.positions[1], QPointF(50, 48));
    EXPECT_EQ(two.size, QSizeF(100, 96));

    // Exactly fitting stays on one line; wider than a line starts at 0.
    EXPECT_EQ(layoutEndWrap({{100, 10}, {100, 10}}, 208, 8, 4).size.height(), 10);
    WrapLayout wide = layoutEndWrap({{400, 10}, {20, 10}}, 150, 8, 4);
    EXPECT_EQ(wide.positions[0], QPointF(0, 0));
    EXPECT_EQ(wide.positions[1], QPointF(130, 14));

    EXPECT_EQ(layoutEndWrap({}, 100, 8, 4).size, QSizeF(0, 0));
}

// The dashboard list's frame: width class, gutter, content width, card
// columns and card width for the widths the list is given.
#include "features/dashboards/ui/dashboardlistlayout.h"

#include <gtest/gtest.h>

using namespace korvo;

TEST(DashboardListLayout, FrameByWidth)
{
    using FF = ds::KorvoFormFactor;
    // The content width is the width less two gutters, at most 1120 and at least 0: 700 - 48 =
    // 652, 1200 - 64 = 1136 is capped to 1120, and 20 - 32 becomes 0. The class changes at 600 and
    // at 1200.
    const struct {
        double width;
        FF formFactor;
        double gutter;
        double contentWidth;
        int columns;
        double cardWidth;
    } table[] = {
        {1200, FF::large, 32, 1120, 3, 365.33},
        {700, FF::medium, 24, 652, 2, 320},
        {590, FF::compact, 16, 558, 1, 558},
        {1900, FF::large, 32, 1120, 3, 365.33},
        {1199, FF::medium, 24, 1120, 3, 365.33}, // capped before the class changes
        {599, FF::compact, 16, 567, 1, 567},
        {600, FF::medium, 24, 552, 2, 270},
        {570, FF::compact, 16, 538, 1, 538},
        {20, FF::compact, 16, 0, 1, 0},
        {0, FF::compact, 16, 0, 1, 0},
    };
    for (const auto &row : table) {
        const DashboardsFrame frame = dashboardsFrameFor(ds::FernloSpacing::standard(), row.width);
        EXPECT_EQ(frame.formFactor, row.formFactor) << row.width;
        EXPECT_EQ(frame.gutter, row.gutter) << row.width;
        EXPECT_EQ(frame.contentWidth, row.contentWidth) << row.width;
        EXPECT_EQ(frame.columns, row.columns) << row.width;
        EXPECT_DOUBLE_EQ(frame.cardWidth, row.cardWidth) << row.width;
    }
}

TEST(DashboardListLayout, ColumnsKeepTheMinimumCardWidthUpToThree)
{
    using FF = ds::KorvoFormFactor;
    // The limits follow from a minimum card width of 280 in the large class and 240 in the medium
    // one, with gaps of 12: three large cards need 3 * 280 + 24 = 864 and two medium ones 2 * 240
    // + 12 = 492. Compact stays at one column however wide it is.
    const struct {
        FF formFactor;
        double width;
        int columns;
    } table[] = {
        {FF::large, 1120, 3}, {FF::large, 864, 3},  {FF::large, 863.9, 2}, {FF::large, 572, 2},
        {FF::large, 571, 1},  {FF::large, 100, 1},  {FF::medium, 744, 3}, {FF::medium, 743, 2},
        {FF::medium, 492, 2}, {FF::medium, 491, 1}, {FF::medium, 5000, 3}, {FF::compact, 5000, 1},
        {FF::large, 0, 1},
    };
    for (const auto &row : table)
        EXPECT_EQ(columnsFor(row.formFactor, row.width), row.columns) << int(row.formFactor) << " " << row.width;
}

TEST(DashboardListLayout, CardWidthRoundsDownToTwoDecimals)
{
    // Rounding up could overflow the line: three cards of 365.34 and two gaps make 1120.02. For
    // 101 the share is 25.667, which must give 25.66 and not 25.67. Widths that the gaps use up
    // give 0, not a negative number.
    EXPECT_DOUBLE_EQ(cardWidthFor(1120, 3), 365.33);
    EXPECT_DOUBLE_EQ(cardWidthFor(1000, 3), 325.33);
    EXPECT_DOUBLE_EQ(cardWidthFor(101, 3), 25.66);
    EXPECT_EQ(cardWidthFor(24, 3), 0);
    EXPECT_EQ(cardWidthFor(10, 2), 0);
    EXPECT_EQ(cardWidthFor(-5, 1), 0);
}

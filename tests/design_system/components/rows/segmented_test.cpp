/*
 * Checks the layout arithmetic of a segmented row: the gap between rows, the column count a width
 * allows, and the target rectangles of the cells. The comparisons are exact, since plain numbers
 * go in and come out with no fonts or rendering. An outer inset of 4 and a cell height of 40 recur
 * in the expected values.
 */
#include "design_system/components/rows/segmentedlayout.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvo::ds;

namespace {

TEST(SegmentedTest, RowGapFromMinimumTarget)
{
    // The results fit the minimum target less 40, held at 3 or more: 48 gives 8, while 40 would
    // give 0 and yields 3.
    EXPECT_EQ(segmented::rowGap(44), 4);
    EXPECT_EQ(segmented::rowGap(48), 8);
    EXPECT_EQ(segmented::rowGap(40), 3);
}

TEST(SegmentedTest, ColumnsForWidth)
{
    const double L = 80;
    struct Case { double width; int columns; };
    const Case cases[] = {
        {std::numeric_limits<double>::infinity(), 3},
        {8 + 3 * (L + 2), 3},          // (W - 8) / 3 - 2 == L
        {8 + 3 * (L + 2) - 1, 2},
        {8 + 2 * (L + 2), 2},
        {8 + 2 * (L + 2) - 0.5, 1},    // just below: one per row
        {0, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(segmented::columnsFor(3, L, c.width), c.columns) << c.width;
}

TEST(SegmentedTest, OnePerRowHeightsAndMeetingTargets)
{
    const double g = 4;
    const auto cells = segmented::cells(3, 1, 100, g);
    ASSERT_EQ(cells.size(), 3u);
    // Targets split the gap at its middle, so neighbours meet without a dead strip: 46 + 44 + 46 =
    // 136.
    EXPECT_EQ(cells[0].target.height(), 4 + 40 + g / 2);
    EXPECT_EQ(cells[1].target.height(), g / 2 + 40 + g / 2);
    EXPECT_EQ(cells[2].target.height(), g / 2 + 40 + 4);
    EXPECT_EQ(cells[0].target.bottom(), cells[1].target.top());
    EXPECT_EQ(cells[1].target.bottom(), cells[2].target.top());
    EXPECT_EQ(cells[0].target.left(), 4);
    EXPECT_EQ(cells[0].target.width(), 92);
    EXPECT_EQ(segmented::height(3, 1, g), cells[2].target.bottom());
}

TEST(SegmentedTest, ShortLastRowKeepsCellWidth)
{
    const auto cells = segmented::cells(3, 2, 208, 8);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[2].target.width(), cells[0].target.width());
    EXPECT_EQ(cells[2].target.left(), cells[0].target.left());
    // 208 less two insets of 4 leaves 200, so two columns get 100 each.
    EXPECT_EQ(cells[1].target.left(), 4 + 100);
    EXPECT_EQ(cells[2].target.top(), 4 + 40 + 4);
}

} // namespace

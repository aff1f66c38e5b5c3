// The group grid's maths: columns from the width, the cells of the slot kinds
// and the rows they fill.
#include "features/overview/state/groupgrid.h"

#include <gtest/gtest.h>

#include <limits>

using namespace korvo;

namespace {

constexpr double gap = GroupGrid::gap;
using K = GroupCellKind;

} // namespace

TEST(GroupGrid, ColumnMaths)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double width;
        bool compact;
        int columns;
        double cellWidth;
    };
    const Case cases[] = {
        {1000, false, 5, 193.6},
        {1000, true, 6, (1000 - 5 * gap) / 6},
        {0, false, 1, 0},
        {100, false, 1, 100},
        {-20, true, 1, 0},
        {inf, false, 1, 168},
        {inf, true, 1, 148},
        {nan, false, 1, 168},
        {343, false, 1, 343},            // one short of two minimum cells and a gap
        {344, false, 2, 168},            // exactly two
        {5000, false, 6, (5000 - 5 * gap) / 6}, // never more than 6
    };
    for (const Case &c : cases) {
        const GroupGridColumns got = groupGridColumns(c.width, gap, GroupGrid::minCell(c.compact));
        EXPECT_EQ(got.columns, c.columns) << c.width << (c.compact ? " compact" : "");
        EXPECT_DOUBLE_EQ(got.cellWidth, c.cellWidth) << c.width << (c.compact ? " compact" : "");
    }
}

TEST(GroupGrid, CompositeSpansTheNarrowestColumnsAtLeast528Wide)
{
    EXPECT_EQ(compositeSpan(5, 193.6, gap), 3);
    EXPECT_EQ(compositeSpan(2, 300, gap), 2) << "a two-column grid: the whole grid";
    EXPECT_EQ(compositeSpan(1, 100, gap), 1);
    EXPECT_EQ(compositeSpan(3, 528, gap), 1) << "cells of 528 or wider";
    EXPECT_EQ(compositeSpan(6, 260, gap), 2) << "2 × 260 + 8 = 528";
    EXPECT_EQ(compositeSpan(6, 259.9, gap), 3);
    EXPECT_EQ(compositeSpan(4, 0, 0), 4) << "no width to divide by";
}

TEST(GroupGrid, CellsGroupTheKindsAndPairMiniTilesBesideAnInstrument)
{
    // The worked example: 1000 wide, not compact.
    const GroupGridPlan plan =
        planGroupGrid({K::instrument, K::mini, K::mini, K::mini, K::composite}, 1000, false);
    ASSERT_EQ(plan.grid.columns, 5);
    const QList<QList<GroupCell>> expected{
        {{K::instrument, {0}, 1}, {K::mini, {1, 2}, 1}, {K::mini, {3}, 1}},
        {{K::composite, {4}, 3}},
    };
    EXPECT_EQ(plan.rows, expected);
    EXPECT_DOUBLE_EQ(plan.rows[1][0].width(plan.grid.cellWidth, gap), 596.8);
    EXPECT_EQ(plan.rows[0][1].height(gap), 208.0);
    EXPECT_EQ(plan.rows[0][2].height(gap), 100.0) << "a lone mini tile is half high";
    EXPECT_EQ(plan.rows[1][0].height(gap), std::nullopt) << "an equipment card takes its own height";

    // Without an instrument every mini tile stands in a column of its own.
    EXPECT_EQ(packGroupCells({K::mini, K::mini, K::mini}, 5, 193.6, gap),
              (QList<GroupCell>{{K::mini, {0}, 1}, {K::mini, {1}, 1}, {K::mini, {2}, 1}}));
    // Mixed order: instrument, mini, composite whatever the slots' order.
    EXPECT_EQ(packGroupCells({K::composite, K::mini, K::instrument}, 1, 300, gap),
              (QList<GroupCell>{{K::instrument, {2}, 1}, {K::mini, {1}, 1}, {K::composite, {0}, 1}}));
    EXPECT_TRUE(planGroupGrid({}, 1000, false).rows.isEmpty());

    // The slot kinds of a composed group map onto the cell kinds.
    Panel panel;
    const CcCompositeSlot pump{panel, EquipmentRef{QStringLiteral("p1"), {}, {}, {}}, {CcValueSlot{panel}}, {}};
    const QList<CcSlot> tiles{pump, CcValueSlot{panel}, CcStatusSlot{panel}, CcGaugeSlot{panel},
                              CcPassthroughSlot{panel}, CcChartSlot{panel}};
    EXPECT_EQ(groupCellKindsOf(tiles),
              (QList<GroupCellKind>{K::composite, K::mini, K::mini, K::instrument, K::instrument, K::instrument}));
}

TEST(GroupGrid, RowsNeverSplitACellNorStayEmpty)
{
    const GroupCell one{K::instrument, {0}, 1};
    const GroupCell wide{K::composite, {1}, 3};
    EXPECT_EQ(packGroupRows({one, one, wide, one}, 3), (QList<QList<GroupCell>>{{one, one}, {wide}, {one}}));
    // A cell wider than the grid still gets a row of its own.
    EXPECT_EQ(packGroupRows({wide, one}, 2), (QList<QList<GroupCell>>{{wide}, {one}}));
    EXPECT_EQ(packGroupRows({one, one}, 1), (QList<QList<GroupCell>>{{one}, {one}}));
    EXPECT_TRUE(packGroupRows({}, 4).isEmpty());
    EXPECT_DOUBLE_EQ(miniCellHeight(8), 100);
}

#pragma once
// Where the tiles of one system group stand inside its card: a column grid
// whose column count follows the width, instrument tiles one column wide,
// small value and status tiles two to a column, equipment cards spanning
// enough columns to be at least 528 wide. Plain functions over the slots'
// cell kinds; the view only places the tiles these cells name.

#include "dashboard_state/overview/overviewcomposition.h"

#include <QList>

#include <optional>

namespace korvo {

// How a slot is shown in the grid (the slot kinds map onto these).
enum class GroupCellKind { instrument, mini, composite };

struct GroupGridColumns {
    double cellWidth = 0;
    int columns = 1;

    friend bool operator==(const GroupGridColumns &, const GroupGridColumns &) = default;
};

// One cell of the grid: the positions of its slots in the list the cells were
// packed from (one slot, or one or two for a mini column), and its span.
struct GroupCell {
    GroupCellKind kind = GroupCellKind::instrument;
    QList<int> slotIndexes;
    int span = 1;

    // The cell's height for the gap; nothing when it takes its tile's own
    // height (an equipment card).
    [[nodiscard]] std::optional<double> height(double gap) const;
    // Its width on a grid of cells `cellWidth` wide.
    [[nodiscard]] double width(double cellWidth, double gap) const;

    friend bool operator==(const GroupCell &, const GroupCell &) = default;
};

struct GroupGrid {
    // The gap between cells and between rows (the 8 spacing token).
    static constexpr double gap = 8;
    // An instrument cell and a full mini column.
    static constexpr double cellHeight = 208;
    // The width an equipment card is meant to have at least.
    static constexpr double compositeMinWidth = 528;
    static constexpr int maxColumns = 6;
    // The narrowest cell: 148 in the compact form factor, else 168.
    [[nodiscard]] static double minCell(bool compact) { return compact ? 148 : 168; }
};

// The height of one mini tile: two of them and a gap make one instrument cell.
[[nodiscard]] double miniCellHeight(double gap);

// Columns for the width (1 to 6) and the cells' width. An unbounded or
// not-a-number width counts as one minimum cell; a negative one as 0.
[[nodiscard]] GroupGridColumns groupGridColumns(double width, double gap, double minCell);

// The narrowest number of columns at least 528 wide, at most the grid.
[[nodiscard]] int compositeSpan(int columns, double cellWidth, double gap);

// The cells of the slots: instrument cells, then the mini columns (paired
// beside an instrument, one each otherwise), then the equipment cards, each
// kind in slot order.
[[nodiscard]] QList<GroupCell> packGroupCells(const QList<GroupCellKind> &kinds, int columns, double cellWidth,
                                              double gap);

// Greedy rows: a cell that no longer fits beside the row's cells opens the next row.
[[nodiscard]] QList<QList<GroupCell>> packGroupRows(const QList<GroupCell> &cells, int columns);

// gauge, passthrough and chart slots are instruments; value and status slots
// mini tiles; composites equipment cards.
[[nodiscard]] GroupCellKind groupCellKindOf(const CcSlot &slot);
[[nodiscard]] QList<GroupCellKind> groupCellKindsOf(const QList<CcSlot> &tileSlots);

// Everything the view needs for one width.
struct GroupGridPlan {
    GroupGridColumns grid;
    QList<QList<GroupCell>> rows;

    friend bool operator==(const GroupGridPlan &, const GroupGridPlan &) = default;
};
[[nodiscard]] GroupGridPlan planGroupGrid(const QList<GroupCellKind> &kinds, double width, bool compact);

} // namespace korvo

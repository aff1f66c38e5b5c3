/*
 * Turns a card width and a list of slot kinds into rows of grid cells. planGroupGrid runs the
 * steps in order: the width gives the column count and cell width, packGroupCells groups slots
 * into cells using both, and packGroupRows breaks those cells into rows. Cells carry positions in
 * the kinds list rather than the slots, so a plan is valid only for the list it was packed from.
 */
#include "features/overview/state/groupgrid.h"

#include <algorithm>
#include <cmath>

namespace korvo {

std::optional<double> GroupCell::height(double gap) const
{
    // A mini cell is as tall as an instrument only when it stacks two tiles; a single one takes
    // miniCellHeight, which is (208 - 8) / 2 = 100 at the grid's gap.
    switch (kind) {
    case GroupCellKind::instrument:
        return GroupGrid::cellHeight;
    case GroupCellKind::mini:
        return slotIndexes.size() == 2 ? GroupGrid::cellHeight : miniCellHeight(gap);
    case GroupCellKind::composite:
        break;
    }
    return std::nullopt;
}

double GroupCell::width(double cellWidth, double gap) const
{
    return span * cellWidth + (span - 1) * gap;
}

double miniCellHeight(double gap)
{
    return (GroupGrid::cellHeight - gap) / 2;
}

GroupGridColumns groupGridColumns(double width, double gap, double minCell)
{
    // Infinity and not-a-number must go before the floor and the cast to int below, which has no
    // defined result for them.
    if (!std::isfinite(width))
        width = minCell;
    width = std::max(0.0, width);
    const double step = minCell + gap;
    const double fit = step > 0 ? std::floor((width + gap) / step) : 1;
    // The upper bound is compared as a double, so a huge width never reaches the cast. Width 1000,
    // gap 8 and minimum 168 give floor(1008 / 176) = 5 columns of (1000 - 32) / 5 = 193.6.
    const int columns = fit >= GroupGrid::maxColumns ? GroupGrid::maxColumns : std::max(1, static_cast<int>(fit));
    return {(width - (columns - 1) * gap) / columns, columns};
}

int compositeSpan(int columns, double cellWidth, double gap)
{
    columns = std::max(1, columns);
    const double step = cellWidth + gap;
    // Written as a negation so that a not-a-number step also takes the full grid.
    if (!(step > 0))
        return columns;
    // The gap is added to both sides because n cells hold only n - 1 gaps. With cells of 193.6,
    // ceil(536 / 201.6) = 3 columns, 596.8 wide.
    const double span = std::ceil((GroupGrid::compositeMinWidth + gap) / step);
    return span >= columns ? columns : std::max(1, static_cast<int>(span));
}

QList<GroupCell> packGroupCells(const QList<GroupCellKind> &kinds, int columns, double cellWidth, double gap)
{
    QList<int> instruments;
    QList<int> minis;
    QList<int> composites;
    for (int i = 0; i < kinds.size(); ++i) {
        switch (kinds[i]) {
        case GroupCellKind::instrument:
            instruments.append(i);
            break;
        case GroupCellKind::mini:
            minis.append(i);
            break;
        case GroupCellKind::composite:
            composites.append(i);
            break;
        }
    }

    QList<GroupCell> cells;
    for (int slot : instruments)
        cells.append({GroupCellKind::instrument, {slot}, 1});
    // With an odd count, mid returns a shorter last list: three minis beside an instrument become
    // a pair and a single.
    const int perColumn = instruments.isEmpty() ? 1 : 2;
    for (qsizetype i = 0; i < minis.size(); i += perColumn)
        cells.append({GroupCellKind::mini, minis.mid(i, perColumn), 1});
    const int span = compositeSpan(columns, cellWidth, gap);
    for (int slot : composites)
        cells.append({GroupCellKind::composite, {slot}, span});
    return cells;
}

QList<QList<GroupCell>> packGroupRows(const QList<GroupCell> &cells, int columns)
{
    QList<QList<GroupCell>> rows;
    QList<GroupCell> row;
    int used = 0;
    for (const GroupCell &cell : cells) {
        // The empty-row check lets a cell wider than the grid stand alone instead of leaving an
        // empty row before it. In 5 columns, spans 1, 1, 1, 3 break before the 3, since 3 + 3 > 5.
        if (!row.isEmpty() && used + cell.span > columns) {
            rows.append(row);
            row.clear();
            used = 0;
        }
        row.append(cell);
        used += cell.span;
    }
    if (!row.isEmpty())
        rows.append(row);
    return rows;
}

GroupCellKind groupCellKindOf(const CcSlot &slot)
{
    switch (slotKindOf(slot)) {
    case CcSlotKind::gauge:
    case CcSlotKind::passthrough:
    case CcSlotKind::chart:
        return GroupCellKind::instrument;
    case CcSlotKind::value:
    case CcSlotKind::status:
        return GroupCellKind::mini;
    case CcSlotKind::composite:
        break;
    }
    return GroupCellKind::composite;
}

QList<GroupCellKind> groupCellKindsOf(const QList<CcSlot> &tileSlots)
{
    QList<GroupCellKind> kinds;
    kinds.reserve(tileSlots.size());
    for (const CcSlot &slot : tileSlots)
        kinds.append(groupCellKindOf(slot));
    return kinds;
}

GroupGridPlan planGroupGrid(const QList<GroupCellKind> &kinds, double width, bool compact)
{
    GroupGridPlan plan;
    plan.grid = groupGridColumns(width, GroupGrid::gap, GroupGrid::minCell(compact));
    plan.rows = packGroupRows(packGroupCells(kinds, plan.grid.columns, plan.grid.cellWidth, GroupGrid::gap),
                              plan.grid.columns);
    return plan;
}

} // namespace korvo

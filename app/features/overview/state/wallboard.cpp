/*
 * Turns the composed groups of a dashboard into the layout and contents of the wall board. Slots
 * become cells whose width depends on their kind, cell widths add up to a group's natural width,
 * and one greedy rule both packs groups into rows and wraps cells into lines. planBoard reduces
 * the promoted groups, the snapshot and the alarm conditions to indexes into the composed list, so
 * a plan only has meaning beside the list it was made from. Apart from BoardGroupCache, which
 * keeps measured groups between calls, nothing here holds state.
 */
#include "features/overview/state/wallboard.h"

#include "features/overview/state/systemgroups.h"

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace korvo {

bool BoardCell::isComposite() const
{
    // The size test has to come before first(), which must not be called on an empty list.
    return kind == BoardCellKind::instrument && slotList.size() == 1
        && std::holds_alternative<CcCompositeSlot>(slotList.first());
}

QList<BoardCell> boardCells(const CcGroup &group)
{
    QList<BoardCell> cells;
    QList<CcSlot> minis;
    for (const CcSlot &slot : group.slotList) {
        switch (slotKindOf(slot)) {
        case CcSlotKind::gauge:
            cells.append({BoardCellKind::instrument, {slot}, board::instrumentWidth});
            break;
        case CcSlotKind::passthrough:
            cells.append({BoardCellKind::instrument, {slot}, board::passthroughWidth});
            break;
        case CcSlotKind::composite:
            cells.append({BoardCellKind::instrument, {slot}, board::compositeWidth});
            break;
        case CcSlotKind::value:
        case CcSlotKind::status:
            minis.append(slot);
            break;
        // A chart makes no cell here; planBoard gathers the charts of promoted groups separately.
        case CcSlotKind::chart:
            break;
        }
    }
    // Pairing waits until all slots are seen, so a value slot standing before a gauge still lands
    // behind it. mid() clips at the end: five minis give columns of 2, 2 and 1.
    for (qsizetype i = 0; i < minis.size(); i += 2)
        cells.append({BoardCellKind::mini, minis.mid(i, 2), board::miniColumnWidth});
    return cells;
}

double boardGroupWidth(const QList<BoardCell> &cells)
{
    // Without this return the gap term below would count -1 gaps and give 20 instead of 32.
    if (cells.isEmpty())
        return board::cardAllowance;
    double sum = 0;
    for (const BoardCell &cell : cells)
        sum += cell.width;
    // Two gauges and one mini column: 204 + 204 + 156, two gaps of 12 and the allowance of 32 make
    // 620.
    return sum + board::gap * double(cells.size() - 1) + board::cardAllowance;
}

double boardGroupWidth(const CcGroup &group)
{
    return boardGroupWidth(boardCells(group));
}

QList<QList<int>> packBoardRows(const QList<double> &widths, double width)
{
    QList<QList<int>> rows;
    QList<int> row;
    double running = 0;
    for (qsizetype i = 0; i < widths.size(); ++i) {
        double need = widths[i] + (row.isEmpty() ? 0 : board::gap);
        // Widths 236, 360 and 560 in 620: the second needs 372 and reaches 608, the third would
        // reach 1180, so the rows are {0, 1} and {2}. The emptiness test keeps an item wider than
        // the limit from closing a row that holds nothing.
        if (!row.isEmpty() && running + need > width) {
            rows.append(row);
            row.clear();
            running = 0;
            // The item now opens a row, so the gap counted above is dropped again.
            need = widths[i];
        }
        row.append(int(i));
        running += need;
    }
    if (!row.isEmpty())
        rows.append(row);
    return rows;
}

QList<QList<CcGroup>> packBoardRows(const QList<CcGroup> &groups, double width)
{
    QList<CcGroup> withTiles;
    QList<double> widths;
    for (const CcGroup &group : groups) {
        if (group.tileSlots().isEmpty())
            continue;
        // Both lists grow together: the positions packed below index withTiles, not groups, which
        // may hold skipped entries.
        withTiles.append(group);
        widths.append(boardGroupWidth(group));
    }
    QList<QList<CcGroup>> rows;
    for (const QList<int> &row : packBoardRows(widths, width)) {
        QList<CcGroup> groupsOfRow;
        for (int i : row)
            groupsOfRow.append(withTiles[i]);
        rows.append(groupsOfRow);
    }
    return rows;
}

QList<QList<BoardCell>> boardCellLines(const QList<BoardCell> &cells, double available)
{
    // Cell widths leave out the card's allowance, so it comes off once here. A group given exactly
    // its boardGroupWidth therefore stays on one line: 620 - 32 = 588 = 204 + 12 + 204 + 12 + 156.
    const double limit = available - board::cardAllowance;
    QList<QList<BoardCell>> lines;
    QList<BoardCell> line;
    double running = 0;
    for (const BoardCell &cell : cells) {
        double need = cell.width + (line.isEmpty() ? 0 : board::gap);
        if (!line.isEmpty() && running + need > limit) {
            lines.append(line);
            line.clear();
            running = 0;
            need = cell.width;
        }
        line.append(cell);
        running += need;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

double boardLineHeight(const QList<BoardCell> &line, double titleLineExtra)
{
    for (const BoardCell &cell : line) {
        // Two mini tiles of 89 and a gap of 12 fill the 190 of a line, and each of the two may
        // need the taller title. With an extra of 10 the line becomes 210.
        if (cell.kind == BoardCellKind::mini)
            return board::lineHeight + 2 * titleLineExtra;
    }
    return board::lineHeight;
}

// Measures a group on first use and answers from the hash afterwards. The reference points into
// that hash, so it must not be kept across a later call, which may insert or clear.
const BoardGroupCache::Entry &BoardGroupCache::entryOf(const CcGroups &groups, int composedIndex)
{
    // Another composed list (or one that went and whose address came back):
    // its groups are other objects.
    if (groups.get() != m_ownerAddress || m_owner.expired()) {
        // Entries are keyed by index alone and mean nothing for another list, so all of them go.
        // The weak pointer does not keep the list alive; a null list counts as expired and clears
        // on each call.
        m_entries.clear();
        m_owner = groups;
        m_ownerAddress = groups.get();
    }
    auto it = m_entries.find(composedIndex);
    if (it == m_entries.end()) {
        Entry entry;
        // A null list or an index out of range is cached as an entry without cells, with the bare
        // allowance as its width.
        if (groups && composedIndex >= 0 && composedIndex < groups->size())
            entry.cells = boardCells(groups->at(composedIndex));
        entry.width = boardGroupWidth(entry.cells);
        it = m_entries.insert(composedIndex, entry);
    }
    return *it;
}

const QList<BoardCell> &BoardGroupCache::cellsOf(const CcGroups &groups, int composedIndex)
{
    return entryOf(groups, composedIndex).cells;
}

double BoardGroupCache::widthOf(const CcGroups &groups, int composedIndex)
{
    return entryOf(groups, composedIndex).width;
}

BoardPlan planBoard(const QList<CcGroup> &composed, const OverviewSnapshot *snapshot, const AlarmConditions &conditions)
{
    BoardPlan plan;
    const QList<CcGroup> promoted = promoteGroups(composed, snapshot);
    // Promotion hands back groups, not positions, so these are found again by comparison. For
    // composed A, B, A and promoted A, A, B the marks give 0, 2, 1; without them both A would
    // become 0.
    QList<bool> taken(composed.size(), false);
    for (const CcGroup &group : promoted) {
        // Equal groups are interchangeable: each takes the first free place.
        for (qsizetype i = 0; i < composed.size(); ++i) {
            if (!taken[i] && composed[i] == group) {
                taken[i] = true;
                plan.promoted.append(int(i));
                break;
            }
        }
    }
    const QList<PanelBreach> critical = conditions.criticalPanelBreaches();
    if (!critical.isEmpty())
        plan.eruptingBreach = critical.first();
    for (int index : std::as_const(plan.promoted)) {
        const CcGroup &group = composed[index];
        for (const CcSlot &slot : group.slotList) {
            // Charts are gathered before the tile test below, so a group of charts alone still
            // feeds the trend band though it gets no place in boardGroups.
            if (std::holds_alternative<CcChartSlot>(slot))
                plan.chartSlots.append(slot);
        }
        const QList<CcSlot> tiles = group.tileSlots();
        if (tiles.isEmpty())
            continue;
        plan.boardGroups.append(index);
        // Groups run in promoted order and the search stops at the first that shows the panel. If
        // none does, eruptingBreach stays set while eruptingGroup stays empty.
        if (plan.eruptingBreach && !plan.eruptingGroup) {
            const int panelId = plan.eruptingBreach->panel.id;
            for (const CcSlot &slot : tiles) {
                for (const Panel &panel : panelsOf(slot)) {
                    if (panel.id == panelId)
                        plan.eruptingGroup = index;
                }
            }
        }
    }
    const bool unjoinedCritical = !conditions.criticalAlerts.isEmpty();
    // At most one band shows: a breach rules out both, even when no group displays its panel, and
    // an unjoined critical alert rules out the trend band.
    plan.showAlarmBand = !plan.eruptingBreach && unjoinedCritical;
    plan.showTrendBand = !plan.eruptingBreach && !unjoinedCritical && !plan.chartSlots.isEmpty();
    return plan;
}

QString boardCellKey(int composedIndex)
{
    return u"board-cell-%1"_s.arg(composedIndex);
}

QString boardRowIdentity(int composedIndex, bool erupting)
{
    return (erupting ? u"erupt:%1"_s : u"card:%1"_s).arg(composedIndex);
}

bool stripShowsLockup(double leftWidth)
{
    return leftWidth >= stripLockupFrom;
}

QPointF driftOffset(double v)
{
    const double angle = 2 * std::numbers::pi * v;
    // Rounded to a thousandth of a pixel so that the quarter turns land exactly.
    const auto clean = [](double x) { return std::round(x * 1000.0) / 1000.0 + 0.0; };
    // At v = 0.25 the cosine is a tiny remainder instead of 0; rounding makes the offset exactly
    // (0, 3). Adding 0.0 in clean turns a negative zero into a plain one.
    return {clean(driftRadius * std::cos(angle)), clean(driftRadius * std::sin(angle))};
}

} // namespace korvo

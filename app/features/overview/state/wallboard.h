#pragma once
// The wall-mount board's maths: the cells of a group card and their widths,
// the rows groups are packed into and the lines cells wrap into, what the
// board derives from the overview's state (promoted groups, chart slots, the
// erupting breach and group), the keys of its cells and rows (by composed
// index: two groups may share a title), the top strip's width rule and the
// burn-in drift. Plain functions over values.

#include "dashboard_state/overview/alarmconditions.h"
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/overviewsnapshot.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

namespace korvo {

namespace board {
// Between cells, between a card's lines, between groups in a row, below each row.
inline constexpr double gap = 12;
// A card's own padding: added to a group's natural width, kept free in its lines.
inline constexpr double cardAllowance = 32;
inline constexpr double pagePadding = 24;
inline constexpr double heroHeight = 282;
inline constexpr double statColumnWidth = 296;
// The window width, less twice the page padding, from which the statistics stand beside the hero.
inline constexpr double heroRowFrom = 1100;
inline constexpr double lineHeight = 190;
inline constexpr double miniTileHeight = 89;
inline constexpr int trendColumns = 2;
inline constexpr double trendTileHeight = 170;
inline constexpr double listEndGap = 8;

inline constexpr double instrumentWidth = 204;
inline constexpr double passthroughWidth = 328;
inline constexpr double compositeWidth = 528;
inline constexpr double miniColumnWidth = 156;
} // namespace board

enum class BoardCellKind { instrument, mini };

// One cell of a board group card: an instrument (gauge, passthrough or
// composite slot) or a column of one or two mini slots (values, statuses).
struct BoardCell {
    BoardCellKind kind = BoardCellKind::instrument;
    QList<CcSlot> slotList;
    double width = 0; // the cell's natural width

    [[nodiscard]] bool isComposite() const;

    friend bool operator==(const BoardCell &, const BoardCell &) = default;
};

// Instrument cells in slot order, then the mini slots paired in order (the
// last alone when their number is odd). Chart slots make no cell.
[[nodiscard]] QList<BoardCell> boardCells(const CcGroup &group);
// 32 without cells; else their widths, 12 between each two, plus 32.
[[nodiscard]] double boardGroupWidth(const QList<BoardCell> &cells);
[[nodiscard]] double boardGroupWidth(const CcGroup &group);

// Greedy rows over natural widths: a group needs its width, plus 12 beside
// another; a row that would grow past `width` is closed first. A group wider
// than `width` stands alone. Returns positions into `widths`.
[[nodiscard]] QList<QList<int>> packBoardRows(const QList<double> &widths, double width);
// The same over groups (those without tile slots are left out).
[[nodiscard]] QList<QList<CcGroup>> packBoardRows(const QList<CcGroup> &groups, double width);

// Greedy lines of a card's cells within `available` less the card's allowance.
[[nodiscard]] QList<QList<BoardCell>> boardCellLines(const QList<BoardCell> &cells, double available);
// 190, or 190 + 2t for a line holding a mini column (t: how much taller a
// two-line panel title bar is than a one-line one).
[[nodiscard]] double boardLineHeight(const QList<BoardCell> &line, double titleLineExtra);

// The cell lists and natural widths of the groups of one composed list, kept
// while that list lives: group objects stay the same while the overview
// dashboard object does, so each group is measured once.
class BoardGroupCache {
public:
    [[nodiscard]] const QList<BoardCell> &cellsOf(const CcGroups &groups, int composedIndex);
    [[nodiscard]] double widthOf(const CcGroups &groups, int composedIndex);
    // How many groups were measured since the list last changed (for tests).
    [[nodiscard]] int measured() const { return int(m_entries.size()); }

private:
    struct Entry {
        QList<BoardCell> cells;
        double width = 0;
    };
    const Entry &entryOf(const CcGroups &groups, int composedIndex);

    std::weak_ptr<const QList<CcGroup>> m_owner;
    const QList<CcGroup> *m_ownerAddress = nullptr;
    QHash<int, Entry> m_entries;
};

// What the board derives from the composed dashboard, the snapshot and the
// alarm conditions.
struct BoardPlan {
    // Composed indexes in promoted order.
    QList<int> promoted;
    // The promoted groups with tile slots, as composed indexes.
    QList<int> boardGroups;
    // Every chart slot of the promoted groups, group by group.
    QList<CcSlot> chartSlots;
    // The first critical panel breach, and the first promoted group one of
    // whose tile slots shows its panel.
    std::optional<PanelBreach> eruptingBreach;
    std::optional<int> eruptingGroup;
    // Critical alerts that no panel joins stand at the head of the list
    // (only while nothing erupts); the trend band closes it otherwise.
    bool showAlarmBand = false;
    bool showTrendBand = false;

    friend bool operator==(const BoardPlan &, const BoardPlan &) = default;
};
[[nodiscard]] BoardPlan planBoard(const QList<CcGroup> &composed, const OverviewSnapshot *snapshot,
                                  const AlarmConditions &conditions);

// "board-cell-<composed index>".
[[nodiscard]] QString boardCellKey(int composedIndex);
// "erupt:<composed index>" for the erupting group, else "card:<composed index>".
[[nodiscard]] QString boardRowIdentity(int composedIndex, bool erupting);

// The top strip's left part shows the lockup from this width on.
inline constexpr double stripLockupFrom = 252;
[[nodiscard]] bool stripShowsLockup(double leftWidth);

// The drift: one turn of a circle of radius 3 every 75 s.
inline constexpr double driftRadius = 3;
inline constexpr int driftPeriodMs = 75'000;
// The board's translation at the loop's value v (0..1).
[[nodiscard]] QPointF driftOffset(double v);

// The top strip's clock ticks every 10 s.
inline constexpr int boardClockIntervalMs = 10'000;

} // namespace korvo

/*
 * Turns the wall board's state into one view value for QML. Each new state goes through viewOf,
 * which works out the erupting group's cell, packs the other groups into rows by width and wraps
 * their cells into lines. The helpers at the top flatten single cells, cards and rows into QML
 * types, replacing optionals with plain values. viewOf is not a pure function: it compares with
 * the previous view and updates the erupting group, the carried levels and the row revision.
 */
#include "features/overview/ui/wallmountboardmodel.h"

#include "features/overview/ui/commandcenterlayout.h"

#include <cmath>

namespace korvo {

namespace {

BoardCellView cellViewOf(const BoardCell &cell)
{
    BoardCellView view;
    view.mini = cell.kind == BoardCellKind::mini;
    view.composite = cell.isComposite();
    // Flex is a whole number, so a width of 310.6 becomes 311.
    view.flex = int(std::lround(cell.width));
    for (const CcSlot &slot : cell.slotList)
        view.slotList.append(OverviewSlot(slot));
    return view;
}

EruptionCardView cardViewOf(const EruptionCard &card, int panelId)
{
    EruptionCardView view;
    view.panelId = panelId;
    view.equipment = card.equipment;
    view.valueText = card.valueText;
    view.limitText = card.limitText;
    view.sinceText = card.sinceText;
    view.direction = card.direction;
    view.trend = card.trend;
    view.limitValue = card.limitValue;
    // QML gets -1 when there is no breach index, since 0 is a valid position in the trend.
    view.breachIndex = card.breachIndex ? int(*card.breachIndex) : -1;
    view.supporting = card.supporting;
    view.acknowledged = card.acknowledged;
    view.ackLine = card.ackLine;
    view.badge = card.badge;
    view.stateLabel = card.stateLabel;
    view.erupt = card.erupt;
    view.art = card.art;
    view.ornament = QUrl(ds::EquipmentOrnaments::assetPath(card.art));
    return view;
}

EruptionRowView rowViewOf(const EruptionRow &row)
{
    EruptionRowView view;
    view.breachRow = row.kind == EruptionRow::Kind::breach;
    view.key = row.key;
    view.title = row.title;
    view.valueText = row.valueText;
    // The flag keeps an absent limit apart from an empty text, which limitText alone cannot do.
    view.hasLimitText = row.limitText.has_value();
    view.limitText = row.limitText.value_or(QString());
    view.direction = row.direction;
    view.age = row.age;
    view.acknowledged = row.acknowledged;
    view.ackText = row.ackText;
    view.trend = row.trend;
    view.limitValue = row.limitValue;
    view.breachIndex = row.breachIndex ? int(*row.breachIndex) : -1;
    return view;
}

} // namespace

WallMountBoardModel::WallMountBoardModel(QObject *parent)
    : ScreenViewModel(parent)
{
    // Body width, title extra and text color shape the view but are not part of the watched state,
    // so their changes are passed on here.
    connect(this, &WallMountBoardModel::inputsChanged, this, &WallMountBoardModel::inputChanged);
    watchState([]() -> const auto & { return wallMountBoardStateProvider; },
               [this](const WallMountBoardState &state) {
                   // The old view must stay in place until viewOf returns, because viewOf compares
                   // against it.
                   m_view = viewOf(state);
                   return statusOf(state.board, &WallBoard::isEmpty);
               },
               commandcentertexts::failure);
}

void WallMountBoardModel::setBodyWidth(double width)
{
    if (width == m_bodyWidth)
        return;
    m_bodyWidth = width;
    Q_EMIT inputsChanged();
}

void WallMountBoardModel::setTitleLineExtra(double extra)
{
    if (extra == m_titleLineExtra)
        return;
    m_titleLineExtra = extra;
    Q_EMIT inputsChanged();
}

void WallMountBoardModel::setPrimaryText(const QColor &color)
{
    if (color == m_primaryText)
        return;
    m_primaryText = color;
    Q_EMIT inputsChanged();
}

WallMountBoardView WallMountBoardModel::viewOf(const WallMountBoardState &state)
{
    WallMountBoardView view;
    // Set outside the board check, so the height is right even while there is no board to show.
    view.miniTileHeight = m_titleLineExtra + board::miniTileHeight;
    BoardPlan plan;
    std::optional<EruptionCellView> eruption;
    std::optional<int> eruptingIndex;
    const WallBoard *shown = state.board.valueOrNull();
    // Without a board or its groups the plan stays at its defaults and the view has no rows and no
    // eruption.
    if (shown && shown->groups) {
        const CcGroups &groups = shown->groups;
        const OverviewSnapshot *snap = shown->snapshot ? &*shown->snapshot : nullptr;
        plan = shown->plan;
        eruptingIndex = plan.eruptingGroup;
        // An eruption cell needs both the group and its breach; with the group alone no cell is
        // built.
        if (eruptingIndex && plan.eruptingBreach) {
            // A group that becomes the erupting group gets a fresh cell.
            if (m_eruptingIndex != eruptingIndex)
                m_previousLevels.clear();
            // The levels are carried from one state to the next as long as the same group keeps
            // erupting.
            eruption = eruptionCellOf(*plan.eruptingBreach, groups->at(*eruptingIndex), shown->conditions, snap,
                                      shown->now, m_primaryText, m_previousLevels);
        }

        QList<double> widths;
        // Widths are listed in the order of plan.boardGroups, so one position serves both lists.
        // The const view keeps Qt from detaching the list in the loop.
        for (int index : std::as_const(plan.boardGroups))
            widths.append(m_cache.widthOf(groups, index));
        for (const QList<int> &packed : packBoardRows(widths, m_bodyWidth)) {
            BoardRowView row;
            for (int at : packed) {
                // The packer returns positions, not group indexes. With boardGroups 2, 0, 5,
                // position 1 means group 0.
                const int index = plan.boardGroups[at];
                BoardEntry entry;
                entry.composedIndex = index;
                // False for every entry when no group erupts, as an empty optional equals no
                // index.
                entry.erupting = eruptingIndex == index;
                entry.key = boardCellKey(index);
                // Packing used the exact widths; rounding happens just for the share handed to
                // QML.
                entry.flex = int(std::lround(widths[at]));
                entry.card = overviewGroupCardOf(groups->at(index), index, snap, shown->conditions);
                // Lines wrap at the full body width, not at the width of the entry.
                for (const QList<BoardCell> &line : boardCellLines(m_cache.cellsOf(groups, index), m_bodyWidth)) {
                    BoardLineView lineView;
                    lineView.height = boardLineHeight(line, m_titleLineExtra);
                    for (const BoardCell &cell : line) {
                        lineView.cells.append(cellViewOf(cell));
                        // One composite cell is enough to mark the line.
                        lineView.hasComposite = lineView.hasComposite || cell.isComposite();
                    }
                    entry.lines.append(lineView);
                }
                // The identity includes the erupting flag, so it is built after that flag is set.
                row.identities.append(boardRowIdentity(index, entry.erupting));
                row.entries.append(entry);
            }
            view.rows.append(row);
        }
    }
    // Stored after the comparison above, which needs the group from the previous state.
    m_eruptingIndex = eruptingIndex;
    // This also covers a group that stays the erupting one but has lost its breach, which the
    // index comparison above would miss.
    if (!eruption)
        m_previousLevels.clear();
    view.hasEruption = eruption.has_value();
    if (eruption) {
        // The breach can be read here, because an eruption cell is built only when the plan has
        // one.
        view.eruptionCard = cardViewOf(eruption->card, plan.eruptingBreach->panel.id);
        for (const EruptionRow &row : eruption->rows)
            view.eruptionRows.append(rowViewOf(row));
    }
    for (const BoardRowView &row : std::as_const(view.rows)) {
        // The entries are also given as one flat list, with the row lengths to split it again.
        // Rows of 2 and 3 entries give lengths 2, 3 and five cells.
        view.rowLengths.append(int(row.entries.size()));
        for (const BoardEntry &entry : row.entries) {
            view.cells.append(entry);
            view.flex.append(entry.flex);
        }
    }
    view.cellCount = int(view.cells.size());
    // m_view still holds the previous view here, so the revision rises only when the rows really
    // differ.
    if (view.rows != m_view.rows)
        ++m_rowRevision;
    view.showAlarmBand = plan.showAlarmBand;
    view.showTrendBand = plan.showTrendBand;
    // Slot lists compare by identity, so a new list with equal slots would count as a change.
    // Reusing the old one when the content is equal keeps the chart slots unchanged for QML.
    view.chartSlots = m_view.chartSlots.list && *m_view.chartSlots.list == plan.chartSlots
                          ? m_view.chartSlots
                          : OverviewSlotList(plan.chartSlots);
    return view;
}

} // namespace korvo

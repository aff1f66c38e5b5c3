/*
 * Turns a board and a moment into the rows of a week card: one heading per day, and one lane per
 * schedule with a cell per day. Both setters lead to derive(), which rebuilds the two lists whole
 * and emits the single signal that the board, now, days and lanes properties share. The days and
 * their wording come from deriveOnCallWeek and OnCallWeekCard; the code here copies them into QML
 * value types.
 */
#include "features/oncall/ui/oncallweekmodel.h"

#include "features/oncall/state/oncallweekcard.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace card = OnCallWeekCard;

namespace {

// `k` indexes the lane's cells and the week's read ends alike, so both lists must reach past it.
WeekCellItem cellRow(const OnCallWeek &week, const WeekLane &lane, int k)
{
    const WeekCell &cell = lane.cells.at(k);
    const std::optional<QDateTime> &readEnd = week.readEnds.at(k);
    const card::CellLook look = card::entries(cell, readEnd);
    WeekCellItem out;
    out.note = look.note;
    for (const card::EntryLook &entry : look.entries)
        out.entries.append(
            {entry.label, entry.spanLine, entry.marker, entry.spanWarning, entry.cover});
    out.readEndNote = look.readEndNote;
    out.spoken = card::spokenCell(lane.schedule.name, card::dayName(week, k), cell, readEnd);
    return out;
}

} // namespace

QList<WeekDayItem> weekDayRows(const OnCallWeek &week)
{
    QList<WeekDayItem> rows;
    // Only index 0 is flagged as today, which relies on the week starting with the current day.
    for (int k = 0; k < week.days.size(); ++k)
        rows.append({card::dayName(week, k), card::gridDayTitle(week, k), card::gridDayDate(week, k),
                     card::listDayTitle(week, k), k == 0});
    return rows;
}

QList<WeekLaneItem> weekLaneRows(const OnCallWeek &week)
{
    QList<WeekLaneItem> rows;
    for (const WeekLane &lane : week.lanes) {
        // The braces fill the fields in declaration order, so swapping two strings in WeekLaneItem
        // would still compile but mix up the texts.
        WeekLaneItem row{lane.schedule.name, lane.schedule.name.toUpper(), card::laneSummary(lane), {}};
        for (int k = 0; k < lane.cells.size(); ++k)
            row.cells.append(cellRow(week, lane, k));
        rows.append(row);
    }
    return rows;
}

void OnCallWeekModel::setBoard(const teamui::OnCallBoardValue &board)
{
    m_board = board;
    derive();
}

void OnCallWeekModel::setNow(const QDateTime &now)
{
    // An equal time stops here, so repeating it neither rebuilds the rows nor emits.
    if (now == m_now)
        return;
    m_now = now;
    derive();
}

void OnCallWeekModel::derive()
{
    // Nothing to show until both inputs are there: a board that was read, and now.
    if (m_board.board.unknown || !m_now.isValid()) {
        m_days.clear();
        m_lanes.clear();
    } else {
        const OnCallWeek week = deriveOnCallWeek(m_board.board, m_now);
        m_days = weekDayRows(week);
        m_lanes = weekLaneRows(week);
    }
    Q_EMIT changed();
}

teamui::OnCallWeekTexts OnCallWeekModel::texts()
{
    const card::Texts &t = card::texts();
    teamui::OnCallWeekTexts out;
    out.header = t.header;
    out.caption = t.caption;
    out.legendReachable = t.legendReachable;
    out.legendUnreachable = t.legendUnreachable;
    out.legendCover = t.legendCover;
    out.coverPill = t.coverPill;
    out.corner = t.corner;
    out.restOfWeek = t.restOfWeek;
    return out;
}

bool OnCallWeekModel::fitsGrid(double width, double unit)
{
    return card::fitsGrid(width, unit);
}

} // namespace korvo

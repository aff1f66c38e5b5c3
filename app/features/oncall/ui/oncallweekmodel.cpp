#include "features/oncall/ui/oncallweekmodel.h"

#include "features/oncall/state/oncallweekcard.h"
#include "features/oncall/ui/escalationsteppermodel.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace korvo {

namespace card = OnCallWeekCard;

namespace {

QVariantMap cellRow(const OnCallWeek &week, const WeekLane &lane, int k)
{
    const WeekCell &cell = lane.cells.at(k);
    const std::optional<QDateTime> &readEnd = week.readEnds.at(k);
    const card::CellLook look = card::entries(cell, readEnd);
    QVariantList entries;
    for (const card::EntryLook &entry : look.entries)
        entries.append(QVariantMap{{u"label"_s, entry.label},
                                   {u"spanLine"_s, entry.spanLine},
                                   {u"marker"_s, entryMarkerName(entry.marker)},
                                   {u"spanWarning"_s, entry.spanWarning},
                                   {u"cover"_s, entry.cover}});
    return QVariantMap{
        {u"note"_s, look.note},
        {u"entries"_s, entries},
        {u"readEndNote"_s, look.readEndNote},
        {u"spoken"_s, card::spokenCell(lane.schedule.name, card::dayName(week, k), cell, readEnd)},
    };
}

} // namespace

QVariantList weekDayRows(const OnCallWeek &week)
{
    QVariantList rows;
    for (int k = 0; k < week.days.size(); ++k)
        rows.append(QVariantMap{{u"name"_s, card::dayName(week, k)},
                                {u"gridTitle"_s, card::gridDayTitle(week, k)},
                                {u"gridDate"_s, card::gridDayDate(week, k)},
                                {u"listTitle"_s, card::listDayTitle(week, k)},
                                {u"today"_s, k == 0}});
    return rows;
}

QVariantList weekLaneRows(const OnCallWeek &week)
{
    QVariantList rows;
    for (const WeekLane &lane : week.lanes) {
        QVariantList cells;
        for (int k = 0; k < lane.cells.size(); ++k)
            cells.append(cellRow(week, lane, k));
        rows.append(QVariantMap{{u"name"_s, lane.schedule.name},
                                {u"listName"_s, lane.schedule.name.toUpper()},
                                {u"summary"_s, card::laneSummary(lane)},
                                {u"cells"_s, cells}});
    }
    return rows;
}

void OnCallWeekModel::setBoard(const QVariant &board)
{
    m_board = board;
    derive();
}

void OnCallWeekModel::setNow(const QDateTime &now)
{
    if (now == m_now)
        return;
    m_now = now;
    derive();
}

void OnCallWeekModel::derive()
{
    // Nothing to show until both inputs are there.
    if (!m_board.canConvert<OnCallBoard>() || !m_now.isValid()) {
        m_days.clear();
        m_lanes.clear();
    } else {
        const OnCallWeek week = deriveOnCallWeek(m_board.value<OnCallBoard>(), m_now);
        m_days = weekDayRows(week);
        m_lanes = weekLaneRows(week);
    }
    Q_EMIT changed();
}

QVariantMap OnCallWeekModel::texts()
{
    const card::Texts &t = card::texts();
    return QVariantMap{{u"header"_s, t.header},
                       {u"caption"_s, t.caption},
                       {u"legendReachable"_s, t.legendReachable},
                       {u"legendUnreachable"_s, t.legendUnreachable},
                       {u"legendCover"_s, t.legendCover},
                       {u"coverPill"_s, t.coverPill},
                       {u"corner"_s, t.corner},
                       {u"restOfWeek"_s, t.restOfWeek}};
}

bool OnCallWeekModel::fitsGrid(double width, double unit)
{
    return card::fitsGrid(width, unit);
}

} // namespace korvo

#pragma once
// The on-call week: who is on call on each of the next seven local calendar
// days, per schedule, drawn from the shifts the board already carries. Pure:
// a function of the board and now, recomputed on every build.

#include "features/oncall/data/oncallboard.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// A person's state at the moment of derivation.
enum class WeekEntryNow {
    notNow,       // the shift does not cover now
    reachable,    // on call now and can be reached
    unreachable,  // on call now and cannot be reached
    notPaged,     // on call now, a demo account or never paged
    reachUnknown, // on call now, not among the board's people
};

// One shift as seen on one day.
struct WeekEntry {
    QString goalertUserId;
    QString label;
    // "All day", "until 6:00 AM", "from 10:00 PM" or "9:00 AM–5:00 PM".
    QString span;
    WeekEntryNow onCallNow = WeekEntryNow::notNow;
    // Booked in without being on the schedule's usual rota.
    bool cover = false;

    bool operator==(const WeekEntry &) const = default;
};

// One lane on one day: absent when the board says nothing about that day
// (not read), else the day's entries (empty: read, and nobody is on call).
using WeekCell = std::optional<QList<WeekEntry>>;

struct WeekLane {
    BoardSchedule schedule;
    // Every target's label joined with " + "; empty without targets.
    QString targetSummary;
    // Exactly seven, one per day.
    QList<WeekCell> cells;
};

struct OnCallWeek {
    // Exactly seven local midnights: today and the six following days.
    QList<QDateTime> days;
    // One lane per board schedule, in the board's order.
    QList<WeekLane> lanes;
    // Exactly seven: the board's window end on the day it falls inside.
    QList<std::optional<QDateTime>> readEnds;
};

[[nodiscard]] OnCallWeek deriveOnCallWeek(const OnCallBoard &board, const QDateTime &now);

} // namespace korvo

/*
 * Builds small boards in memory, so that the week's tests need neither a server nor JSON. People,
 * targets and shifts go into schedules and rotations, and `weekBoard` joins these into one board.
 * Shift times and the window's end are turned into UTC on the way in, so callers can write local
 * times. Those local times are right while the test holds a pinned zone.
 */
#pragma once
// Small on-call boards for the week: people, schedules and shifts built in
// place, with times in the pinned local zone.

#include "clock/pinnedzone.h"
#include "features/oncall/data/oncallboard.h"

#include <QDateTime>

namespace korvo::test {

using korvo::testing::localAt;

inline BoardPerson weekPerson(const QString &id, const QString &label, bool reachable, bool demo = false,
                              bool notPaged = false)
{
    BoardPerson p;
    p.goalertUserId = id;
    p.label = label;
    p.reachable = reachable;
    p.demoAccount = demo;
    p.notPaged = notPaged;
    return p;
}

inline BoardShift weekShift(const QString &id, const QString &label, const QDateTime &start, const QDateTime &end,
                            bool truncated = false)
{
    BoardShift s;
    s.goalertUserId = id;
    s.label = label;
    s.start = start.toUTC();
    s.end = end.toUTC();
    s.truncated = truncated;
    return s;
}

inline ScheduleTarget weekTarget(const QString &kind, const QString &id, const QString &label)
{
    ScheduleTarget t;
    t.kind = kind;
    t.id = id;
    t.label = label;
    return t;
}

inline BoardSchedule weekSchedule(const QString &id, const QString &name, QList<ScheduleTarget> targets,
                                  QList<BoardShift> shifts, int blocks = 0)
{
    // Shifts and targets are taken as given: nothing is sorted, and a shift may name somebody who
    // is neither a target nor among the board's people.
    BoardSchedule s;
    s.id = id;
    s.name = name;
    s.targets = std::move(targets);
    s.shifts = std::move(shifts);
    s.temporaryBlockCount = blocks;
    return s;
}

inline BoardRotation weekRotation(const QString &id, const QStringList &participants)
{
    BoardRotation r;
    r.id = id;
    r.name = id;
    // The id doubles as the label, and positions count from 0 in list order.
    for (int i = 0; i < participants.size(); ++i)
        r.participants.append(RotationParticipant{participants[i], participants[i], i});
    return r;
}

// A known board whose window ends at `windowEnd` (none: no end).
inline OnCallBoard weekBoard(QList<BoardSchedule> schedules, std::optional<QDateTime> windowEnd,
                             QList<BoardPerson> people = {}, QList<BoardRotation> rotations = {})
{
    OnCallBoard b;
    b.unknown = false;
    b.days = 14;
    // No value means that the board has no known read end, which differs from a window that ends
    // now.
    b.windowEnd = windowEnd ? std::optional<QDateTime>(windowEnd->toUTC()) : std::nullopt;
    b.schedules = std::move(schedules);
    b.people = std::move(people);
    b.rotations = std::move(rotations);
    return b;
}

} // namespace korvo::test

/*
 * Lays each schedule's shifts over seven local calendar days and works out, per shift and day, the
 * hours covered, whether the holder is on call now and whether they are a cover. deriveOnCallWeek
 * fixes the day bounds first, then builds one cover test per schedule and calls dayEntries for
 * each day the board has read. A shift that crosses midnight yields an entry on each read day it
 * touches. Nothing is kept between calls.
 */
#include "features/oncall/state/oncallweek.h"

#include "design_system/formats/korvoformats.h"

#include <QSet>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString localClock(const QDateTime &t)
{
    return ds::KorvoFormats::wallClockFields(t.toLocalTime());
}

// Whether a person on the schedule's shifts is a cover: booked in without
// being on its usual rota. Nobody is, while a temporary block is in force or
// when a rotation on the schedule is missing from the board.
std::function<bool(const QString &)> coverTest(const OnCallBoard &board, const BoardSchedule &schedule)
{
    const auto nobody = [](const QString &) { return false; };
    if (schedule.temporaryBlockCount != 0)
        return nobody;
    QSet<QString> rota;
    for (const ScheduleTarget &target : schedule.targets) {
        // A target of any other kind is looked up as a rotation by its id.
        if (target.kind == u"user"_s) {
            rota.insert(target.id);
            continue;
        }
        const auto rotation = std::find_if(board.rotations.cbegin(), board.rotations.cend(),
                                           [&](const BoardRotation &r) { return r.id == target.id; });
        // One unknown rotation switches the test off for the whole schedule, because its
        // participants would otherwise all be marked as covers.
        if (rotation == board.rotations.cend())
            return nobody;
        for (const RotationParticipant &participant : rotation->participants)
            rota.insert(participant.goalertUserId);
    }
    // The set is captured by value because the returned function outlives this call.
    return [rota](const QString &id) { return !rota.contains(id); };
}

WeekEntryNow entryNow(const OnCallBoard &board, const BoardShift &shift, const QDateTime &now)
{
    // The start is inclusive and the end exclusive: a shift from 9:00 to 17:00 is no longer on at
    // 17:00. A truncated shift runs on past its recorded end, so that end is not tested.
    if (now < shift.start || (!shift.truncated && now >= shift.end))
        return WeekEntryNow::notNow;
    const std::optional<BoardPerson> person = board.person(shift.goalertUserId);
    if (!person)
        return WeekEntryNow::reachUnknown;
    // Tested before the demo and not-paged flags, so a demo account that can be reached counts as
    // reachable.
    if (person->reachable)
        return WeekEntryNow::reachable;
    if (person->demoAccount || person->notPaged)
        return WeekEntryNow::notPaged;
    return WeekEntryNow::unreachable;
}

QString spanOf(const BoardShift &shift, const QDateTime &dayStart, const QDateTime &dayEnd)
{
    // Expects a shift that overlaps the day, which dayEntries has already checked. A shift from
    // Monday 22:00 to Tuesday 6:00 reads "from 10:00 PM" on Monday and "until 6:00 AM" on Tuesday.
    // One that ends exactly at midnight counts as reaching the day's end.
    const bool fromStart = shift.start <= dayStart;
    const bool toEnd = shift.truncated || shift.end >= dayEnd;
    if (fromStart && toEnd)
        return u"All day"_s;
    if (fromStart)
        return u"until "_s + localClock(shift.end);
    if (toEnd)
        return u"from "_s + localClock(shift.start);
    return localClock(shift.start) + u'\u2013' + localClock(shift.end);
}

QList<WeekEntry> dayEntries(const OnCallBoard &board, const BoardSchedule &schedule,
                            const std::function<bool(const QString &)> &isCover, const QDateTime &dayStart,
                            const QDateTime &dayEnd, const QDateTime &now)
{
    // Keeps the real start beside the entry for sorting, since WeekEntry holds only the worded
    // span.
    struct Placed {
        QDateTime start;
        WeekEntry entry;
    };
    QList<Placed> placed;
    for (const BoardShift &shift : schedule.shifts) {
        // The day includes its first instant but not the next midnight, so a shift starting at
        // that midnight appears on the following day only.
        if (shift.start >= dayEnd)
            continue;
        if (!shift.truncated && shift.end <= dayStart)
            continue;
        // A shift that ends before it starts covers no time at all.
        if (!shift.truncated && shift.end <= shift.start)
            continue;
        placed.append({shift.start,
                       WeekEntry{.goalertUserId = shift.goalertUserId,
                                 .label = shift.label,
                                 .span = spanOf(shift, dayStart, dayEnd),
                                 .onCallNow = entryNow(board, shift, now),
                                 .cover = isCover(shift.goalertUserId)}});
    }
    // Label and id break ties between equal starts, so the order does not hang on how the board
    // lists its shifts. A shift carried over from an earlier day sorts first by its true start.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        if (a.start != b.start)
            return a.start < b.start;
        if (a.entry.label != b.entry.label)
            return a.entry.label < b.entry.label;
        return a.entry.goalertUserId < b.entry.goalertUserId;
    });
    QList<WeekEntry> entries;
    entries.reserve(placed.size());
    for (const Placed &p : placed)
        entries.append(p.entry);
    return entries;
}

} // namespace

OnCallWeek deriveOnCallWeek(const OnCallBoard &board, const QDateTime &now)
{
    OnCallWeek week;
    // Midnights from the calendar date, so a daylight-saving change never
    // moves one; a day whose midnight is skipped starts at its first instant.
    const QDate today = now.toLocalTime().date();
    QList<QDateTime> ends;
    for (int k = 0; k < 7; ++k) {
        week.days.append(today.addDays(k).startOfDay(Qt::LocalTime));
        ends.append(today.addDays(k + 1).startOfDay(Qt::LocalTime));
    }
    // A day counts as read if the window ends after its first instant. Without a window end no day
    // is read, and every cell stays absent.
    const auto read = [&](int k) { return board.windowEnd && week.days[k] < *board.windowEnd; };
    // With a window ending Wednesday 15:00, only Wednesday carries that end and Thursday is
    // unread. If it ends at the midnight after Wednesday, Wednesday is read in full and carries
    // none.
    for (int k = 0; k < 7; ++k)
        week.readEnds.append(read(k) && *board.windowEnd < ends[k] ? board.windowEnd : std::nullopt);

    for (const BoardSchedule &schedule : board.schedules) {
        const auto isCover = coverTest(board, schedule);
        QStringList labels;
        for (const ScheduleTarget &target : schedule.targets)
            labels.append(target.label);
        WeekLane lane{.schedule = schedule, .targetSummary = labels.join(u" + "_s), .cells = {}};
        // Each pass appends exactly one cell, read or not, so index k means the same day in cells,
        // days and readEnds.
        for (int k = 0; k < 7; ++k) {
            if (!read(k)) {
                lane.cells.append(std::nullopt);
                continue;
            }
            lane.cells.append(dayEntries(board, schedule, isCover, week.days[k], ends[k], now));
        }
        week.lanes.append(std::move(lane));
    }
    return week;
}

} // namespace korvo

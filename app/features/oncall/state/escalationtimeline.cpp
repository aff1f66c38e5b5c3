/*
 * Works out when each step of a chain pages and whom a step would page at a given instant.
 * stepOnNow walks the step's targets, resolves schedules and rotations against the board, and
 * hands each person found to a StepCollector, which merges duplicates and keeps the order of
 * discovery. Whatever cannot be resolved clears the known flag instead of dropping the people
 * already found. The caller passes the instant, so one value of now applies to the whole step.
 */
#include "features/oncall/state/escalationtimeline.h"

#include "features/oncall/state/oncallboardtexts.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korvo {

QList<std::optional<int>> stepStartMinutes(const ChainPolicy &policy)
{
    QList<std::optional<int>> starts;
    starts.reserve(policy.steps.size());
    std::optional<int> start = 0;
    for (const ChainStep &step : policy.steps) {
        starts.append(start);
        // A step's own delay only moves the steps after it. Delays of 5, none and 10 give starts
        // 0, 5 and none; once reset, the start stays empty, because no later sum can be known.
        if (start && step.delayMinutes)
            start = *start + *step.delayMinutes;
        else
            start.reset();
    }
    return starts;
}

bool rotationPointerStale(const BoardRotation &rotation, const QDateTime &now)
{
    if (rotation.nextHandoffTimes.isEmpty())
        return false;
    // Only the first hand-over counts, and the exact instant is already stale: with a hand-over at
    // 08:00, 07:59 is current and 08:00 is not.
    return !(rotation.nextHandoffTimes.first() > now);
}

namespace {

class StepCollector {
public:
    explicit StepCollector(const OnCallBoard &board)
        : m_board(board)
    {
    }

    void add(const QString &id, const QString &label, bool direct, std::optional<bool> notPaged)
    {
        if (id.isEmpty())
            return;
        const std::optional<BoardPerson> person = m_board.person(id);
        StepOnCallEntry entry;
        entry.goalertUserId = id;
        entry.direct = direct;
        entry.label = person ? person->label : label;
        if (person) {
            entry.reachable = person->reachable;
            entry.channels = describeChannels(*person);
        }
        // The target's own flag wins, even when it is false; the board's marks decide only when
        // the target has none.
        if (notPaged)
            entry.notPaged = *notPaged;
        else if (person)
            entry.notPaged = person->demoAccount || person->notPaged;
        // A person reached twice is listed once. A direct entry replaces an indirect one but keeps
        // its place, since m_order is left alone; otherwise the first entry stays.
        const auto stored = m_entries.find(id);
        if (stored == m_entries.end()) {
            m_order.append(id);
            m_entries.insert(id, entry);
        } else if (entry.direct && !stored->direct) {
            *stored = entry;
        }
    }

    [[nodiscard]] QList<StepOnCallEntry> entries() const
    {
        QList<StepOnCallEntry> out;
        out.reserve(m_order.size());
        for (const QString &id : m_order)
            out.append(m_entries.value(id));
        return out;
    }

private:
    // Held by reference, so the board must outlive the collector.
    const OnCallBoard &m_board;
    QStringList m_order;
    QHash<QString, StepOnCallEntry> m_entries;
};

} // namespace

StepOnNow stepOnNow(const OnCallBoard &board, const ChainStep &step, const QDateTime &now)
{
    StepOnNow result;
    StepCollector collector(board);
    for (const ChainTarget &target : step.targets) {
        // Skipped without clearing known: an opaque target does not make the list count as
        // unresolved.
        if (target.opaque)
            continue;
        if (target.kind == u"user"_s) {
            collector.add(target.id, target.label, true, target.notPaged);
        } else if (target.kind == u"schedule"_s) {
            const auto schedule = std::find_if(board.schedules.cbegin(), board.schedules.cend(),
                                               [&](const BoardSchedule &s) { return s.id == target.id; });
            if (schedule == board.schedules.cend()) {
                // From windowEnd on, the board's shifts no longer answer for now, so the result is
                // unknown rather than empty. A board without a windowEnd has no such limit.
                result.known = false;
            } else if (!board.windowEnd || now < *board.windowEnd) {
                for (const BoardShift &shift : schedule->shifts) {
                    // The start is inclusive and the end exclusive, so of two shifts meeting at
                    // 08:00 only the later one matches then. A truncated shift is matched on its
                    // start alone.
                    if (shift.start <= now && (shift.truncated || now < shift.end))
                        collector.add(shift.goalertUserId, shift.label, false, std::nullopt);
                }
            } else {
                result.known = false;
            }
        } else if (target.kind == u"rotation"_s) {
            const auto rotation = std::find_if(board.rotations.cbegin(), board.rotations.cend(),
                                               [&](const BoardRotation &r) { return r.id == target.id; });
            if (rotation == board.rotations.cend()) {
                result.known = false;
            } else if (rotation->activeParticipant) {
                if (rotationPointerStale(*rotation, now))
                    result.known = false;
                else
                    collector.add(rotation->activeParticipant->goalertUserId, rotation->activeParticipant->label,
                                  false, std::nullopt);
            } else if (!rotation->participants.isEmpty()) {
                // Participants without an active one leave the answer open; a rotation with no
                // participants at all is known to give nobody.
                result.known = false;
            }
        }
    }
    result.entries = collector.entries();
    return result;
}


} // namespace korvo

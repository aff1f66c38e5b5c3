/*
 * Keeps time as milliseconds elapsed since a start, next to a list of shared timer entries.
 * advance() repeatedly takes the earliest due entry, moves time to it and runs its callback, then
 * the pending turns. A thread-local list of live clocks serves the static functions, so a clock
 * has to be destroyed in the thread that made it.
 */
#include "clock/virtualclock.h"

#include "core/kernel/nextturn.h"

#include <algorithm>

namespace korvo::testing {

// The weak pointer expires with the clock's m_self; from then on restart() does nothing and
// isActive() is false.
class VirtualClock::Control final : public detail::TimerControl {
public:
    Control(std::shared_ptr<Entry> entry, std::weak_ptr<VirtualClock *> clock)
        : m_entry(std::move(entry))
        , m_clock(std::move(clock))
    {
    }
    // Only marks the entry; advance() drops it from the list when it next fires a timer.
    void stop() override { m_entry->active = false; }
    void restart() override
    {
        if (const auto clock = m_clock.lock())
            (*clock)->rearm(m_entry);
    }
    [[nodiscard]] bool isActive() const override { return m_entry->active && !m_clock.expired(); }

private:
    std::shared_ptr<Entry> m_entry;
    std::weak_ptr<VirtualClock *> m_clock;
};

namespace {

std::vector<VirtualClock *> &liveClocks()
{
    thread_local std::vector<VirtualClock *> clocks;
    return clocks;
}

} // namespace

VirtualClock::VirtualClock(QDateTime start)
    : m_start(start.isValid() ? start.toUTC() : QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC))
{
    liveClocks().push_back(this);
}

VirtualClock::~VirtualClock()
{
    std::erase(liveClocks(), this);
    // Resets a default only if it is still this clock, since another may have been installed
    // meanwhile.
    if (m_installed && &defaultClock() == this)
        setDefaultClock(nullptr);
    if (m_installed && &defaultTimerFactory() == this)
        setDefaultTimerFactory(nullptr);
}

QDateTime VirtualClock::nowUtc() const { return m_start.addMSecs(m_elapsed); }

qint64 VirtualClock::monotonicMs() const { return m_elapsed; }

TimerHandle VirtualClock::singleShot(qint64 ms, std::function<void()> fn) { return add(ms, false, std::move(fn)); }

TimerHandle VirtualClock::repeating(qint64 ms, std::function<void()> fn) { return add(ms, true, std::move(fn)); }

TimerHandle VirtualClock::add(qint64 ms, bool repeating, std::function<void()> fn)
{
    auto entry = std::make_shared<Entry>();
    // A repeating timer of 0 ms would fire forever within one advance.
    entry->interval = repeating ? std::max<qint64>(ms, 1) : std::max<qint64>(ms, 0);
    entry->due = m_elapsed + entry->interval;
    entry->order = ++m_order;
    entry->repeating = repeating;
    entry->fn = std::move(fn);
    m_entries.push_back(entry);
    return TimerHandle(std::make_unique<Control>(std::move(entry), m_self));
}

// Counts a full interval from now and queues behind timers already set for the same moment. An
// entry that fired or was stopped may have left the list, so it is put back if absent.
void VirtualClock::rearm(const std::shared_ptr<Entry> &entry)
{
    entry->due = m_elapsed + entry->interval;
    entry->order = ++m_order;
    if (std::find(m_entries.begin(), m_entries.end(), entry) == m_entries.end())
        m_entries.push_back(entry);
    entry->active = true;
}

std::shared_ptr<VirtualClock::Entry> VirtualClock::nextDue(qint64 limit) const
{
    std::shared_ptr<Entry> best;
    for (const auto &entry : m_entries) {
        if (!entry->active || entry->due > limit)
            continue;
        if (!best || entry->due < best->due || (entry->due == best->due && entry->order < best->order))
            best = entry;
    }
    return best;
}

void VirtualClock::advance(qint64 ms)
{
    const qint64 target = m_elapsed + std::max<qint64>(ms, 0);
    // Turns already queued may start timers, which must count from the old time to fire within
    // this advance.
    runPendingTurns();
    while (const auto entry = nextDue(target)) {
        m_elapsed = std::max(m_elapsed, entry->due);
        if (entry->repeating) {
            // Rescheduled before the callback runs, so the callback can still stop or restart its
            // own timer. With an interval of 100, advance(250) from 0 fires at 100 and 200 and
            // leaves the next at 300.
            entry->due += entry->interval;
            entry->order = ++m_order;
        } else {
            entry->active = false;
        }
        // The local `entry` keeps a fired single shot alive for the call below, though the list
        // lets go of it here.
        std::erase_if(m_entries, [](const auto &e) { return !e->active; });
        entry->fn();
        runPendingTurns();
    }
    // A callback may itself have called advance() beyond this target, and time must not run
    // backwards.
    m_elapsed = std::max(m_elapsed, target);
    runPendingTurns();
}

// A time in the past becomes advance(0), which still fires what is due now.
void VirtualClock::advanceTo(const QDateTime &time) { advance(std::max<qint64>(nowUtc().msecsTo(time), 0)); }

int VirtualClock::pendingTimers() const
{
    return static_cast<int>(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return e->active; }));
}

std::optional<qint64> VirtualClock::msUntilNextTimer() const
{
    const auto entry = nextDue(std::numeric_limits<qint64>::max());
    if (!entry)
        return std::nullopt;
    return entry->due - m_elapsed;
}

int VirtualClock::dueEverywhere()
{
    int due = 0;
    for (const VirtualClock *clock : liveClocks()) {
        due += int(std::count_if(clock->m_entries.cbegin(), clock->m_entries.cend(), [clock](const auto &e) {
            return e->active && e->due <= clock->m_elapsed;
        }));
    }
    return due;
}

int VirtualClock::fireDueEverywhere()
{
    const int due = dueEverywhere();
    // A callback may destroy a clock: walk a copy and skip the ones gone.
    const std::vector<VirtualClock *> clocks = liveClocks();
    for (VirtualClock *clock : clocks) {
        if (std::find(liveClocks().cbegin(), liveClocks().cend(), clock) != liveClocks().cend())
            clock->advance(0);
    }
    return due;
}

void VirtualClock::installAsDefault()
{
    setDefaultClock(this);
    setDefaultTimerFactory(this);
    m_installed = true;
}

} // namespace korvo::testing

#pragma once
// A clock and timer factory for tests: time stands still until the test moves
// it with advance(), which fires the timers that come due in time order and
// runs the queued next-turn work between them, so waits of seconds take none.

#include "core/kernel/clock.h"

#include <optional>
#include <vector>

namespace korvo::testing {

class VirtualClock final : public Clock, public TimerFactory {
public:
    // Starts at 2024-01-01T00:00:00Z unless told otherwise.
    explicit VirtualClock(QDateTime start = {});
    ~VirtualClock() override;
    VirtualClock(const VirtualClock &) = delete;
    VirtualClock &operator=(const VirtualClock &) = delete;

    [[nodiscard]] QDateTime nowUtc() const override;
    [[nodiscard]] qint64 monotonicMs() const override;
    [[nodiscard]] TimerHandle singleShot(qint64 ms, std::function<void()> fn) override;
    [[nodiscard]] TimerHandle repeating(qint64 ms, std::function<void()> fn) override;

    // Moves time forward by `ms`. Timers due by then fire in order of due time
    // (then of scheduling); timers that callbacks schedule fire in the same
    // advance when they come due within it.
    void advance(qint64 ms);
    void advanceTo(const QDateTime &time);
    [[nodiscard]] int pendingTimers() const;
    [[nodiscard]] std::optional<qint64> msUntilNextTimer() const;

    // Makes this clock the process default clock and timer factory until it is destroyed.
    void installAsDefault();

    // Fires the timers of every virtual clock alive in this thread that are
    // due now, without moving time; returns how many fired.
    static int fireDueEverywhere();
    // How many timers of every live virtual clock are due now.
    [[nodiscard]] static int dueEverywhere();

private:
    struct Entry {
        qint64 due = 0;
        qint64 interval = 0;
        quint64 order = 0;
        bool repeating = false;
        bool active = true;
        std::function<void()> fn;
    };
    class Control;

    TimerHandle add(qint64 ms, bool repeating, std::function<void()> fn);
    void rearm(const std::shared_ptr<Entry> &entry);
    [[nodiscard]] std::shared_ptr<Entry> nextDue(qint64 limit) const;

    QDateTime m_start;
    qint64 m_elapsed = 0;
    quint64 m_order = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
    bool m_installed = false;
    // Lets a timer's handle outlive the clock.
    std::shared_ptr<VirtualClock *> m_self = std::make_shared<VirtualClock *>(this);
};

} // namespace korvo::testing

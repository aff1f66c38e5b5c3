#pragma once
// Waiting in tests without waiting on time: run the event loop until nothing
// is busy, or until a condition holds. "Busy" is what a test cannot move on
// by itself: a request that the client sent and the fake servers have not
// answered (answers held or scripted never to come count as parked, not
// busy), work queued for the next turn, a slice waiting in a scheduler, a
// virtual-clock timer already due, database work whose result has not come
// back, a kept-apart preference write not on disk yet. Timers further ahead stay where they are:
// the test moves the clock.
//
// The wall-time bound is only a deadline for a test that went wrong: reaching
// it fails the test and names what was still busy.

#include <QString>

#include <functional>

namespace korvo::testing {

struct BusyReport {
    int transfers = 0;  // requests the client has not finished
    int parked = 0;     // answers the fake servers hold back on purpose
    int delayed = 0;    // answers the fake servers send after a delay
    bool turns = false; // next-turn work queued
    int slices = 0;     // jobs waiting in slice schedulers
    int dueTimers = 0;  // virtual-clock timers due now
    int database = 0;   // database work not settled yet
    int preferences = 0; // kept-apart preference writes not on disk yet

    [[nodiscard]] bool quiet() const
    {
        return transfers <= parked && delayed == 0 && !turns && slices == 0 && dueTimers == 0 && database == 0
            && preferences == 0;
    }
    [[nodiscard]] QString describe() const;
};

[[nodiscard]] BusyReport busyNow();

inline constexpr int settleBoundMs = 20'000;

// Returns once nothing has been busy for a few passes of the event loop in a
// row. Past `boundMs` of wall time it fails the running test with a report of
// what was busy and returns false.
bool settleUntilQuiet(int boundMs = settleBoundMs);

// Runs the loop like settleUntilQuiet until `done` holds; past `boundMs` it
// fails the running test with `what` and the busy report, and returns false.
bool waitUntil(const std::function<bool()> &done, const QString &what = {}, int boundMs = settleBoundMs);

// A fixture's member declared after its fake servers and clock and before
// what uses them (the container): once the later members are gone, what they
// left running ends here, while the servers and the clock still live, and
// nothing of the test runs into the next one.
struct SettleOnExit {
    SettleOnExit() = default;
    SettleOnExit(const SettleOnExit &) = delete;
    SettleOnExit &operator=(const SettleOnExit &) = delete;
    ~SettleOnExit() { settleUntilQuiet(); }
};

} // namespace korvo::testing

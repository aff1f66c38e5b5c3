#pragma once
// "The next turn": work queued to run after the current event-loop turn, in
// the order it was queued. Invalidations coalesce on it and query batching
// waits on it. All work queued within one turn runs in one queued call on the
// Qt event loop; work queued while that runs goes to the turn after.

#include <QObject>

#include <coroutine>
#include <functional>

namespace korvo {

// Runs `fn` on the next turn, unless `context` (when given) is destroyed first.
// An exception escaping `fn` goes to reportError with the context word "zone".
void nextTurn(QObject *context, std::function<void()> fn);

// Runs queued turns now, until none are left or `maxTurns` ran; returns the
// number of turns run. The virtual clock calls it between timers.
int runPendingTurns(int maxTurns = 1000);

// Whether any work waits for the next turn.
[[nodiscard]] bool hasPendingTurns();

// `co_await korvo::nextTurnAwaitable();` resumes the coroutine on the next turn.
struct NextTurnAwaitable {
    [[nodiscard]] bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        nextTurn(nullptr, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

[[nodiscard]] inline NextTurnAwaitable nextTurnAwaitable() { return {}; }

} // namespace korvo

#pragma once
// The cancellation handle of one load run. Copies share one state; the run
// cancels it when it is disposed or re-run, and whoever works for the run
// (the site data source's batcher above all) stops on it.

#include "core/kernel/future.h"
#include "core/network/canceltoken.h"

#include <functional>
#include <memory>

namespace korvo {

class QueryCancel {
public:
    // Removes its callback when destroyed.
    using Registration = CancelToken::Registration;

    // A fresh handle, not cancelled.
    QueryCancel();

    // Completes the cancellation future; later calls do nothing.
    void cancel();
    [[nodiscard]] bool isCancelled() const;
    // Completes without a value once cancelled. Dropping every copy of an
    // uncancelled handle fails it with BrokenPromiseError, so no one waits on
    // a run that is gone.
    [[nodiscard]] Future<void> whenCancelled() const;
    // Calls `fn` inside cancel(), before the future's awaiters run on the next
    // turn; at once when already cancelled (the registration is then empty).
    [[nodiscard]] Registration onCancel(std::function<void()> fn) const;

    // The same handle (copies of one another).
    [[nodiscard]] bool isSameAs(const QueryCancel &other) const { return m_state == other.m_state; }

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace korvo

/*
 * Pairs a token, for synchronous callbacks, with a promise, for awaiters, in one state shared by
 * all copies of the handle.
 */
#include "data/timewindow/querycancel.h"

namespace korvo {

struct QueryCancel::State {
    CancelToken token;
    Promise<void> promise;
};

QueryCancel::QueryCancel()
    : m_state(std::make_shared<State>())
{
}

void QueryCancel::cancel()
{
    // Lets the promise be completed only once.
    if (m_state->token.isCancelled())
        return;
    // Keeps the state while callbacks drop their registrations.
    const std::shared_ptr<State> keep = m_state;
    // The future completes first, so a callback run by the token already finds it completed.
    keep->promise.setValue();
    keep->token.cancel();
}

bool QueryCancel::isCancelled() const
{
    return m_state->token.isCancelled();
}

Future<void> QueryCancel::whenCancelled() const
{
    return m_state->promise.future();
}

QueryCancel::Registration QueryCancel::onCancel(std::function<void()> fn) const
{
    return m_state->token.onCancel(std::move(fn));
}

} // namespace korvo

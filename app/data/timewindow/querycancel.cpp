#include "data/timewindow/querycancel.h"

#include <map>

namespace korvo {

struct QueryCancel::State {
    bool cancelled = false;
    Promise<void> promise;
    quint64 nextId = 1;
    std::map<quint64, std::function<void()>> callbacks;
};

QueryCancel::QueryCancel()
    : m_state(std::make_shared<State>())
{
}

void QueryCancel::cancel()
{
    if (m_state->cancelled)
        return;
    m_state->cancelled = true;
    // Keeps the state while callbacks drop their registrations.
    const std::shared_ptr<State> keep = m_state;
    keep->promise.setValue();
    auto callbacks = std::exchange(keep->callbacks, {});
    for (auto &[id, fn] : callbacks)
        fn();
}

bool QueryCancel::isCancelled() const
{
    return m_state->cancelled;
}

Future<void> QueryCancel::whenCancelled() const
{
    return m_state->promise.future();
}

QueryCancel::Registration QueryCancel::onCancel(std::function<void()> fn) const
{
    if (m_state->cancelled) {
        fn();
        return {};
    }
    const quint64 id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(fn));
    return Registration(m_state, id);
}

QueryCancel::Registration::Registration(std::weak_ptr<void> state, quint64 id)
    : m_state(std::move(state))
    , m_id(id)
{
}

QueryCancel::Registration::Registration(Registration &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(std::exchange(other.m_id, 0))
{
}

QueryCancel::Registration &QueryCancel::Registration::operator=(Registration &&other) noexcept
{
    if (this != &other) {
        release();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

QueryCancel::Registration::~Registration()
{
    release();
}

void QueryCancel::Registration::release()
{
    if (m_id == 0)
        return;
    if (const auto state = std::static_pointer_cast<State>(m_state.lock()))
        state->callbacks.erase(m_id);
    m_id = 0;
}

} // namespace korvo

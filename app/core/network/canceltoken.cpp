/*
 * Keeps the cancelled flag, the reason and the waiting callbacks in one heap state that every copy
 * of a token points to. onCancel files a callback under a fresh id, and the Registration it
 * returns removes that entry again. Registrations hold the state weakly, so one may outlive all
 * tokens and then does nothing.
 */
#include "core/network/canceltoken.h"

#include <map>

namespace korvo {

struct CancelToken::State {
    bool cancelled = false;
    QString reason;
    quint64 nextId = 1;
    std::map<quint64, std::function<void()>> callbacks;
};

CancelToken::CancelToken()
    : m_state(std::make_shared<State>())
{
}

void CancelToken::cancel(const QString &reason)
{
    if (m_state->cancelled)
        return;
    // Set before the callbacks run: one that calls cancel() again returns at once, and one that
    // calls onCancel() has its function run immediately instead of being stored and never called.
    m_state->cancelled = true;
    m_state->reason = reason;
    // Callbacks may unregister others; run a snapshot.
    auto callbacks = std::exchange(m_state->callbacks, {});
    for (auto &[id, fn] : callbacks)
        fn();
}

bool CancelToken::isCancelled() const { return m_state->cancelled; }

QString CancelToken::reason() const { return m_state->reason; }

CancelToken::Registration CancelToken::onCancel(std::function<void()> fn) const
{
    if (m_state->cancelled) {
        fn();
        return {};
    }
    const quint64 id = m_state->nextId++;
    m_state->callbacks.emplace(id, std::move(fn));
    return Registration(m_state, id);
}

CancelToken::Registration::Registration(std::weak_ptr<void> state, quint64 id)
    : m_state(std::move(state))
    , m_id(id)
{
}

CancelToken::Registration::Registration(Registration &&other) noexcept
    : m_state(std::move(other.m_state))
    , m_id(std::exchange(other.m_id, 0))
{
}

CancelToken::Registration &CancelToken::Registration::operator=(Registration &&other) noexcept
{
    if (this != &other) {
        this->~Registration();
        m_state = std::move(other.m_state);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

CancelToken::Registration::~Registration()
{
    // Ids start at 1, so the 0 left in a moved-from registration matches no entry. After a cancel
    // the map is already empty and the erase does nothing.
    if (const auto state = std::static_pointer_cast<State>(m_state.lock()))
        state->callbacks.erase(m_id);
    m_state.reset();
}

} // namespace korvo

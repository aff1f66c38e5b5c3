#pragma once
// The event streams of the live connections: any number of listeners, each
// event handed to the listeners present when it was emitted on a later turn
// of the event loop, nothing kept for late listeners.

#include "core/kernel/streamsubscription.h"
#include "core/kernel/nextturn.h"

#include <QtGlobal>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace korvo {

using LiveSubscription = StreamSubscription;

namespace detail {
template<typename T>
struct LiveListeners {
    std::map<quint64, std::function<void(const T &)>> handlers;
    quint64 next = 0;
};
} // namespace detail

// A handle on a broadcaster's stream; listening through it after the
// broadcaster is gone gives an inactive subscription.
template<typename T>
class LiveStream {
public:
    using Handler = std::function<void(const T &)>;

    LiveStream() = default;
    explicit LiveStream(std::weak_ptr<detail::LiveListeners<T>> listeners)
        : m_listeners(std::move(listeners))
    {
    }

    [[nodiscard]] LiveSubscription listen(Handler handler) const
    {
        const auto listeners = m_listeners.lock();
        if (!listeners)
            return {};
        const quint64 id = ++listeners->next;
        listeners->handlers.emplace(id, std::move(handler));
        return LiveSubscription([weak = m_listeners, id] {
            if (const auto alive = weak.lock())
                alive->handlers.erase(id);
        });
    }

private:
    std::weak_ptr<detail::LiveListeners<T>> m_listeners;
};

template<typename T>
class Broadcaster {
public:
    [[nodiscard]] LiveStream<T> stream() const { return LiveStream<T>(m_listeners); }
    [[nodiscard]] std::size_t listenerCount() const { return m_listeners->handlers.size(); }

    void publish(T value)
    {
        std::vector<quint64> ids;
        ids.reserve(m_listeners->handlers.size());
        for (const auto &entry : m_listeners->handlers)
            ids.push_back(entry.first);
        if (ids.empty())
            return;
        nextTurn(nullptr, [weak = std::weak_ptr(m_listeners), ids = std::move(ids), value = std::move(value)] {
            for (const quint64 id : ids) {
                const auto listeners = weak.lock();
                if (!listeners)
                    return;
                const auto it = listeners->handlers.find(id);
                if (it == listeners->handlers.end())
                    continue;
                const auto handler = it->second; // the handler may end its own subscription
                handler(value);
            }
        });
    }

private:
    std::shared_ptr<detail::LiveListeners<T>> m_listeners = std::make_shared<detail::LiveListeners<T>>();
};

} // namespace korvo

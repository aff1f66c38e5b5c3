#pragma once
// Coalesces concurrent runs of one asynchronous fetch per key: while a fetch
// for a key is under way, every further run for that key gets the same
// pending Future instead of starting another. Nothing is kept once it settles.

#include "core/kernel/future.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace korvo {

template<typename K, typename T>
class SingleFlight {
public:
    // `action()` returns Future<T> or QCoro::Task<T>. If it throws before
    // returning, nothing is stored and the exception goes to this caller alone.
    template<typename F>
    Future<T> run(const K &key, F &&action)
    {
        prune();
        for (const auto &entry : *m_pending) {
            if (entry.key == key)
                return entry.future;
        }
        Future<T> future = toFuture(std::forward<F>(action)());
        m_pending->push_back(Entry{key, future});
        future.whenSettled([pending = std::weak_ptr(m_pending), key](const Future<T> &settled) {
            const auto list = pending.lock();
            if (!list)
                return;
            std::erase_if(*list, [&](const Entry &e) { return e.key == key && e.future.isSameAs(settled); });
        });
        return future;
    }

    [[nodiscard]] bool isPending(const K &key) const
    {
        prune();
        return std::any_of(m_pending->begin(), m_pending->end(), [&](const Entry &e) { return e.key == key; });
    }
    [[nodiscard]] std::size_t pendingCount() const
    {
        prune();
        return m_pending->size();
    }

private:
    struct Entry {
        K key;
        Future<T> future;
    };
    // A settled fetch is dropped at once; its clean-up callback only comes on
    // the next turn.
    void prune() const
    {
        std::erase_if(*m_pending, [](const Entry &e) { return e.future.isSettled(); });
    }
    static Future<T> toFuture(Future<T> future) { return future; }
    static Future<T> toFuture(QCoro::Task<T> task) { return Future<T>::fromTask(std::move(task)); }

    // Shared with the clean-up callbacks, which may outlive this object.
    std::shared_ptr<std::vector<Entry>> m_pending = std::make_shared<std::vector<Entry>>();
};

} // namespace korvo

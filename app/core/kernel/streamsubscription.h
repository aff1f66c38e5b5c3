/*
 * Wraps a cancel callback in a move-only owner that runs it at most once, on close(), on being
 * assigned over, or on destruction.
 */
#pragma once
// A listener's hold on a stream: ends it when closed or destroyed.

#include <functional>
#include <utility>

namespace korvo {

class StreamSubscription {
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
    }
    // A moved-from std::function may still hold its target; the exchange leaves the source surely
    // empty, so it cannot cancel too.
    StreamSubscription(StreamSubscription &&other) noexcept
        : m_cancel(std::exchange(other.m_cancel, {}))
    {
    }
    StreamSubscription &operator=(StreamSubscription &&other) noexcept
    {
        if (this != &other) {
            close();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    StreamSubscription(const StreamSubscription &) = delete;
    StreamSubscription &operator=(const StreamSubscription &) = delete;
    ~StreamSubscription() { close(); }

    void close()
    {
        // Emptied before the call, so a callback that calls close() again finds nothing to run.
        if (auto cancel = std::exchange(m_cancel, {}))
            cancel();
    }
    [[nodiscard]] bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};

} // namespace korvo

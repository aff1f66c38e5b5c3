#pragma once
// Injectable time. Code reads the time from a Clock and waits through a
// TimerFactory, never from QDateTime or QTimer directly, so tests can run
// seconds of waiting instantly on a virtual clock.

#include <QDateTime>

#include <coroutine>
#include <functional>
#include <memory>

namespace korvo {

class Clock {
public:
    virtual ~Clock();
    [[nodiscard]] virtual QDateTime nowUtc() const = 0;
    // Milliseconds on a clock that never jumps (for measuring durations).
    [[nodiscard]] virtual qint64 monotonicMs() const = 0;
};

namespace detail {
class TimerControl {
public:
    virtual ~TimerControl();
    virtual void stop() = 0;
    virtual void restart() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};
} // namespace detail

// Owns a started timer; destroying it stops the timer.
class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::unique_ptr<detail::TimerControl> control);
    TimerHandle(TimerHandle &&other) noexcept;
    TimerHandle &operator=(TimerHandle &&other) noexcept;
    ~TimerHandle();
    void stop();
    // Starts the timer again for its whole interval from now, also after it
    // fired or was stopped; nothing for an empty handle.
    void restart();
    [[nodiscard]] bool isActive() const;

private:
    std::unique_ptr<detail::TimerControl> m_control;
};

class TimerFactory {
public:
    virtual ~TimerFactory();
    // Calls `fn` once after `ms`.
    [[nodiscard]] virtual TimerHandle singleShot(qint64 ms, std::function<void()> fn) = 0;
    // Calls `fn` every `ms` until stopped.
    [[nodiscard]] virtual TimerHandle repeating(qint64 ms, std::function<void()> fn) = 0;

    class SleepAwaitable {
    public:
        SleepAwaitable(TimerFactory &factory, qint64 ms)
            : m_factory(&factory)
            , m_ms(ms)
        {
        }
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            m_timer = std::make_shared<TimerHandle>(m_factory->singleShot(m_ms, [handle] { handle.resume(); }));
        }
        void await_resume() const noexcept {}

    private:
        TimerFactory *m_factory;
        qint64 m_ms;
        // Shared so the awaitable can be copied (QCoro::waitFor does); a
        // coroutine destroyed while asleep stops its timer.
        std::shared_ptr<TimerHandle> m_timer;
    };
    // `co_await timers.sleep(3000);`
    [[nodiscard]] SleepAwaitable sleep(qint64 ms) { return SleepAwaitable(*this, ms); }
};

// The process defaults, the system ones until start-up (or a test) installs
// others; nullptr restores the system ones. The installed objects must
// outlive their use.
[[nodiscard]] Clock &defaultClock();
void setDefaultClock(Clock *clock);
[[nodiscard]] TimerFactory &defaultTimerFactory();
void setDefaultTimerFactory(TimerFactory *factory);

} // namespace korvo

/*
 * Supplies the real time source and Qt timers behind the abstract interfaces, and holds the
 * process-wide defaults. Both factory methods go through startTimer, which wraps a running QTimer
 * in a control owned by the returned TimerHandle, so dropping the handle ends the timer. Timeouts
 * are delivered by the event loop of the thread that started the timer, so none arrive while that
 * loop is not running.
 */
#include "core/kernel/clock.h"

#include "core/kernel/systemclock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

#include <chrono>
#include <limits>

namespace korvo {

Clock::~Clock() = default;
TimerFactory::~TimerFactory() = default;
detail::TimerControl::~TimerControl() = default;

TimerHandle::TimerHandle(std::unique_ptr<detail::TimerControl> control)
    : m_control(std::move(control))
{
}

TimerHandle::TimerHandle(TimerHandle &&other) noexcept
    : m_control(std::move(other.m_control))
{
}

TimerHandle &TimerHandle::operator=(TimerHandle &&other) noexcept
{
    if (this != &other) {
        // Stopped explicitly because the TimerControl interface does not promise that destruction
        // stops the timer. The moved-from handle ends up empty, and calls on it do nothing.
        stop();
        m_control = std::move(other.m_control);
    }
    return *this;
}

TimerHandle::~TimerHandle() { stop(); }

void TimerHandle::stop()
{
    if (m_control)
        m_control->stop();
}

void TimerHandle::restart()
{
    if (m_control)
        m_control->restart();
}

bool TimerHandle::isActive() const { return m_control && m_control->isActive(); }

namespace {

// The QTimer is deleted later, never inside its own timeout call.
class QtTimerControl final : public detail::TimerControl {
public:
    explicit QtTimerControl(QTimer *timer)
        : m_timer(timer)
    {
    }
    ~QtTimerControl() override
    {
        // deleteLater takes effect only once the event loop runs again; without the stop, a due
        // timeout could still call the function after its handle is gone.
        m_timer->stop();
        m_timer->deleteLater();
    }
    void stop() override { m_timer->stop(); }
    void restart() override { m_timer->start(); }
    [[nodiscard]] bool isActive() const override { return m_timer->isActive(); }

private:
    QTimer *m_timer;
};

TimerHandle startTimer(qint64 ms, bool single, std::function<void()> fn)
{
    auto *timer = new QTimer;
    timer->setSingleShot(single);
    timer->setTimerType(Qt::PreciseTimer);
    // The timer is its own context object, so the function and what it captured live until the
    // timer is deleted, not just until it stops.
    QObject::connect(timer, &QTimer::timeout, timer, std::move(fn));
    // QTimer intervals must fit an int: -5 becomes 0, which fires on the next pass of the event
    // loop, and 3000000000 becomes 2147483647, about 24.8 days.
    const qint64 bounded = std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max());
    timer->start(std::chrono::milliseconds(bounded));
    return TimerHandle(std::make_unique<QtTimerControl>(timer));
}

SystemClock g_systemClock;
SystemTimerFactory g_systemTimers;
Clock *g_clock = &g_systemClock;
TimerFactory *g_timers = &g_systemTimers;

} // namespace

QDateTime SystemClock::nowUtc() const { return QDateTime::currentDateTimeUtc(); }

qint64 SystemClock::monotonicMs() const
{
    // Counts from the first call, not from process start, so only differences between two results
    // mean anything.
    static const QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

TimerHandle SystemTimerFactory::singleShot(qint64 ms, std::function<void()> fn)
{
    return startTimer(ms, true, std::move(fn));
}

TimerHandle SystemTimerFactory::repeating(qint64 ms, std::function<void()> fn)
{
    return startTimer(ms, false, std::move(fn));
}

Clock &defaultClock() { return *g_clock; }
void setDefaultClock(Clock *clock) { g_clock = clock ? clock : &g_systemClock; }
TimerFactory &defaultTimerFactory() { return *g_timers; }
void setDefaultTimerFactory(TimerFactory *factory) { g_timers = factory ? factory : &g_systemTimers; }

} // namespace korvo

/*
 * Gives a container its time services, by default through stateless proxies that forward each call
 * to the process default installed at that moment. A later setDefaultClock() therefore also
 * reaches containers that have already read the provider. systemTimeServices() bypasses the
 * installed defaults and uses the system classes directly.
 */
#include "core/kernel/clockprovider.h"

#include "core/kernel/systemclock.h"

namespace korvo {
using namespace Qt::StringLiterals;

namespace {

class DefaultClockProxy final : public Clock {
public:
    [[nodiscard]] QDateTime nowUtc() const override { return defaultClock().nowUtc(); }
    [[nodiscard]] qint64 monotonicMs() const override { return defaultClock().monotonicMs(); }
};

class DefaultTimersProxy final : public TimerFactory {
public:
    [[nodiscard]] TimerHandle singleShot(qint64 ms, std::function<void()> fn) override
    {
        return defaultTimerFactory().singleShot(ms, std::move(fn));
    }
    [[nodiscard]] TimerHandle repeating(qint64 ms, std::function<void()> fn) override
    {
        return defaultTimerFactory().repeating(ms, std::move(fn));
    }
};

} // namespace

const Provider<TimeServices> clockProvider(
    u"clockProvider"_s,
    [](Ref &) {
        // Static, so each build returns the same pair; TimeServices compares by pointer, and a
        // rebuild thus yields an equal value.
        static const auto clock = std::make_shared<DefaultClockProxy>();
        static const auto timers = std::make_shared<DefaultTimersProxy>();
        return TimeServices{clock, timers};
    },
    KeepAlive);

TimeServices systemTimeServices()
{
    static const auto clock = std::make_shared<SystemClock>();
    static const auto timers = std::make_shared<SystemTimerFactory>();
    return TimeServices{clock, timers};
}

} // namespace korvo

#pragma once
// The clock and timer factory of one container. Start-up overrides it with
// the system ones and tests with their own (a VirtualClock), which the
// container and what it made then share by ownership, so nothing points at a
// test's clock after the test is over. Code inside the container reads time
// through it rather than through the process defaults.

#include "core/kernel/clock.h"
#include "core/kernel/provider.h"

#include <concepts>

namespace korvo {

struct TimeServices {
    std::shared_ptr<Clock> clock;
    std::shared_ptr<TimerFactory> timers;
    friend bool operator==(const TimeServices &, const TimeServices &) = default;
};

// Without an override: the process defaults (defaultClock(),
// defaultTimerFactory()), looked up at each call.
extern const Provider<TimeServices> clockProvider;

// The real clock and QTimer-based timers.
[[nodiscard]] TimeServices systemTimeServices();

// `object`, shared so that whoever holds it also holds `time`: for objects
// that keep references to the clock or the timer factory.
template<typename T>
[[nodiscard]] std::shared_ptr<T> holdingTime(std::shared_ptr<T> object, TimeServices time)
{
    struct Held {
        TimeServices time;
        std::shared_ptr<T> object; // released before the time it uses
    };
    auto held = std::make_shared<Held>(Held{std::move(time), std::move(object)});
    T *const raw = held->object.get();
    return std::shared_ptr<T>(std::move(held), raw);
}

// One object that is both clock and timer factory.
template<typename C>
    requires std::derived_from<C, Clock> && std::derived_from<C, TimerFactory>
[[nodiscard]] Override overrideClock(std::shared_ptr<C> clock)
{
    return overrideWithValue(clockProvider, TimeServices{clock, clock});
}

} // namespace korvo

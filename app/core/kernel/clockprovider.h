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

// One object that is both clock and timer factory.
template<typename C>
    requires std::derived_from<C, Clock> && std::derived_from<C, TimerFactory>
[[nodiscard]] Override overrideClock(std::shared_ptr<C> clock)
{
    return overrideWithValue(clockProvider, TimeServices{clock, clock});
}

} // namespace korvo

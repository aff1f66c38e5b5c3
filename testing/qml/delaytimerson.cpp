/*
 * Replaces the design system's timer factory with one that schedules on the given clock, held by
 * reference, so the clock must outlive this object.
 */
#include "qml/delaytimerson.h"

#include "design_system/motion/delaytimers.h"

namespace korvo::testing {

DelayTimersOn::DelayTimersOn(VirtualClock &clock)
{
    ds::setDelayTimers([&clock](qint64 ms, std::function<void()> fn) -> std::shared_ptr<void> {
        return std::make_shared<TimerHandle>(clock.singleShot(ms, std::move(fn)));
    });
}

DelayTimersOn::~DelayTimersOn() { ds::setDelayTimers({}); }

} // namespace korvo::testing

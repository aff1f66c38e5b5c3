#pragma once
// Points the design system's delay timers (a tooltip after a hover, a long
// press) at a test's virtual clock while it lives, so the test moves the
// clock past the delay instead of waiting for it.

#include "clock/virtualclock.h"

namespace korvo::testing {

class DelayTimersOn {
public:
    explicit DelayTimersOn(VirtualClock &clock);
    // Gives the design system back its QTimer delays.
    ~DelayTimersOn();
    DelayTimersOn(const DelayTimersOn &) = delete;
    DelayTimersOn &operator=(const DelayTimersOn &) = delete;
};

} // namespace korvo::testing

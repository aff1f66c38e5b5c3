#pragma once
// The timers behind the design system's delays: a tooltip shown after a
// hover, a press held long enough. QTimer until someone installs others; the
// app points them at its container's timers and tests at their virtual
// clock, so that these delays keep the same time as everything else.

#include <QtGlobal>

#include <functional>
#include <memory>

namespace korvo::ds {

// Calls `fn` once after `ms`, unless the returned token is dropped first.
using DelayStarter = std::function<std::shared_ptr<void>(qint64 ms, std::function<void()> fn)>;

// Installs `starter` for the process; an empty one goes back to QTimer.
void setDelayTimers(DelayStarter starter);
// Starts a delay on the installed timers.
[[nodiscard]] std::shared_ptr<void> startDelay(qint64 ms, std::function<void()> fn);

} // namespace korvo::ds

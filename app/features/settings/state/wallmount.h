#pragma once
// The wall-mount board's wake lock. The preference and the active flag are
// the appearance's (ui/appearance/wallmountpref.h).

#include "core/kernel/providers.h"
#include "ui/appearance/wallmountpref.h"

#include <variant>

namespace korvo {

// Kept for the run once the shell watches it: asks the wake-lock service to
// keep the screen on while the board is active and a window of the app is
// shown (core/config/applifecycle.h), and releases it when either ends (or
// the provider goes).
extern const Provider<std::monostate> wallMountWakeLockProvider;

} // namespace korvo

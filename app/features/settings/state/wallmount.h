#pragma once
// Wall-mount display: a chrome-free board for a wall-mounted screen. The
// preference ("wall_mount_display", default off) may stay on while the board
// is inactive, since the board needs the dark appearance.

#include "core/kernel/providers.h"

#include <variant>

namespace korvo {

class WallMountPrefNotifier : public Notifier<bool> {
public:
    [[nodiscard]] bool build() override;
    // Publishes the choice at once, then stores it.
    void isEnabled(bool on);
};

extern const NotifierProvider<WallMountPrefNotifier> wallMountPrefProvider;

// The preference is on and the appearance in force is dark.
extern const Provider<bool> wallMountActiveProvider;

// Kept for the run once the shell watches it: asks the wake-lock service to
// keep the screen on while the board is active and releases it when the
// board ends (or the provider goes).
extern const Provider<std::monostate> wallMountWakeLockProvider;

} // namespace korvo

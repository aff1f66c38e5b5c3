#pragma once
// Wall-mount display: a chrome-free board for a wall-mounted screen. The
// preference ("wall_mount_display", default off) may stay on while the board
// is inactive, since the board needs the dark appearance. Kept beside the
// appearance so that settings, the shell and the overview all read it.

#include "core/kernel/providers.h"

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

} // namespace korvo

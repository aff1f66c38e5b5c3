#pragma once
// The navigation badge of the Alerts destination: how many of the active
// site's alerts nobody has acknowledged, and whether one of them is critical.

#include "core/kernel/providers.h"

namespace korvo {

struct UnackedAlertBadge {
    bool anyCritical = false;
    int count = 0;

    friend bool operator==(const UnackedAlertBadge &, const UnackedAlertBadge &) = default;
};

// Counts the alerts the list holds now (also the ones kept through a reload
// or a failed one); none while it holds none.
extern const Provider<UnackedAlertBadge> unackedAlertBadgeProvider;

} // namespace korvo

#pragma once
// The push site nudge's view of the self-notify state: whether the user's
// push at a site is off, and switching it on.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

// The override of sitePushSettingsProvider that start-up installs.
[[nodiscard]] std::vector<Override> notifySitePushOverrides();

} // namespace korvo

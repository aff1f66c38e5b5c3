#pragma once
// What the push cards of the core read from the session and the sites: the
// demo flag, and the active site when it is one of the user's alerting sites.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

// Overrides of pushDemoSessionProvider and pushActiveAlertingSiteProvider.
[[nodiscard]] std::vector<Override> pushSiteHookOverrides();

} // namespace korvo

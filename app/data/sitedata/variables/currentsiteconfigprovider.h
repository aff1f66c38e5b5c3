#pragma once
// The dashboard service configuration of the site the user works in.

#include "core/config/grafanaconfig.h"
#include "core/kernel/providers.h"

namespace korvo {

// Follows the current client id. Fails with StateError while no site is
// chosen, and for a slug that names no dashboard service.
extern const Provider<GrafanaConfig> currentSiteConfigProvider;

} // namespace korvo

#pragma once
// Who may run the demo plant's scenarios: read by the site header's menu and
// by the settings section that runs them.

#include "core/kernel/providers.h"

namespace korvo {

// The active site's slug is exactly "demo" and the effective claims are a
// super admin's.
extern const Provider<bool> canControlDemoScenariosProvider;

} // namespace korvo

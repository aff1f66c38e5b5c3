#pragma once
// What the "Help & feedback" section opens: the report composer (with no
// suspect panel) and the user's report list.

#include "core/kernel/providers.h"

namespace korvo {

// Start-up: the section's actions open this feature's views.
[[nodiscard]] Override helpFlowsOverride();

} // namespace korvo

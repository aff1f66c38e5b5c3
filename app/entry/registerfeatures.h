#pragma once
// The one place where start-up lets each feature add what it brings: its
// screens to the router's screen registry and its sections to the settings
// registry. Start-up hands the overrides to the container it makes.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

// The features' registries as overrides of screenRegistryProvider and
// settingsRegistryProvider.
[[nodiscard]] std::vector<Override> registerFeatures();

} // namespace korvo

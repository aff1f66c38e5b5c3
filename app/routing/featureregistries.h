#pragma once
// What the features add to at start-up (entry/registerfeatures): the screen
// registry and the settings registry. Start-up fills one of each and hands
// them to the container; tests build their own.

#include "core/kernel/providers.h"
#include "routing/screenregistry.h"
#include "routing/settingsregistry.h"

#include <vector>

namespace korvo {

struct FeatureRegistries {
    routing::ScreenRegistry screens;
    SettingsRegistry settings;
};

// Overrides screenRegistryProvider and settingsRegistryProvider with copies
// of `registries`.
[[nodiscard]] std::vector<Override> registryOverrides(const FeatureRegistries &registries);

} // namespace korvo

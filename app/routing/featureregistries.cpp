/*
 * Copies both registries into shared immutable objects, each set as its provider's value, so
 * features must be registered before the call: later additions do not reach the copies.
 */
#include "routing/featureregistries.h"

namespace korvo {

std::vector<Override> registryOverrides(const FeatureRegistries &registries)
{
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(routing::screenRegistryProvider,
                                          std::make_shared<const routing::ScreenRegistry>(registries.screens)));
    overrides.push_back(
        overrideWithValue(settingsRegistryProvider, std::make_shared<const SettingsRegistry>(registries.settings)));
    return overrides;
}

} // namespace korvo

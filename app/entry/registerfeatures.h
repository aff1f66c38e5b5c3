#pragma once
// The one place where start-up lets each feature add what it brings: its
// screens to the router's screen registry, its sections to the settings
// registry, and the views it lends to the layers below it. Start-up hands
// the overrides to the container it makes.

#include "core/kernel/providers.h"

#include <vector>

namespace korvo {

// The features' registries as overrides of screenRegistryProvider and
// settingsRegistryProvider. The registrations name screens by URL, so this
// links no feature's views.
[[nodiscard]] std::vector<Override> registerFeatures();

// The views that features lend to layers below them, as overrides: the site
// switcher, the breach inspector, the passkey offer and the commands card's
// verification set-up. These link the features' views.
[[nodiscard]] std::vector<Override> featureViewOverrides();

} // namespace korvo

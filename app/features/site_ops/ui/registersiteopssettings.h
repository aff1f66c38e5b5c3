#pragma once

namespace korvo {

struct FeatureRegistries;

// The "devices" settings section.
void registerSiteOpsSettings(FeatureRegistries &registries);

} // namespace korvo

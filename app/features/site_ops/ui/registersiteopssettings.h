#pragma once

namespace korvo {

struct FeatureRegistries;

// The settings section "Demo scenarios" of the admin tools.
void registerSiteOpsSettings(FeatureRegistries &registries);

} // namespace korvo

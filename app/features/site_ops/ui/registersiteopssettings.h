#pragma once

namespace korvo {

struct FeatureRegistries;

// The settings sections of site operations: "devices" and, in the admin
// tools, "Demo scenarios".
void registerSiteOpsSettings(FeatureRegistries &registries);

} // namespace korvo

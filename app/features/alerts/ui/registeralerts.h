#pragma once

namespace korvo {

struct FeatureRegistries;

// The alert list screen at "/alerts".
void registerAlerts(FeatureRegistries &registries);

} // namespace korvo

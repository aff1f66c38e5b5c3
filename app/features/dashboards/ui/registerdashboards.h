#pragma once
// What the dashboards feature adds to the app's registries. Start-up calls
// it (entry/registerfeatures).

namespace korvo {

struct FeatureRegistries;

// With `devTools` (dev builds), the developer readings page at "/dev/readings".
void registerDashboards(FeatureRegistries &registries, bool devTools);

} // namespace korvo

#pragma once
// What the dashboards feature adds to the app's registries. Start-up calls
// it (entry/registerfeatures).

namespace korvo {

// With `devTools` (dev builds), the developer readings page at "/dev/readings".
void registerDashboards(bool devTools);

} // namespace korvo

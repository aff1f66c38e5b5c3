#pragma once
// What the dashboard viewer feature adds to the app's registries. Start-up
// calls it (entry/registerfeatures).

namespace korvo {

struct FeatureRegistries;

void registerDashboardViewer(FeatureRegistries &registries);

} // namespace korvo

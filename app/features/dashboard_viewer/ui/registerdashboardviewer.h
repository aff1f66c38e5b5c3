#pragma once
// What the dashboard viewer feature adds to the app's registries. Start-up
// calls it (entry/registerfeatures).

namespace korvo {

void registerDashboardViewer();

} // namespace korvo

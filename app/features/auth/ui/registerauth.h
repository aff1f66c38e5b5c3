#pragma once
// What the auth feature adds to the app: the splash and sign-in screens in
// the router's screen registry. Start-up calls it (entry/registerfeatures).

namespace korvo {

struct FeatureRegistries;

void registerAuth(FeatureRegistries &registries);

} // namespace korvo

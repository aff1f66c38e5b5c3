#pragma once
// What the security feature adds to the app: the "Sign-in & verification"
// section in the settings registry. Start-up calls it
// (entry/registerfeatures).

namespace korvo {

struct FeatureRegistries;

void registerSecurity(FeatureRegistries &registries);

} // namespace korvo

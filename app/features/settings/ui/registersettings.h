#pragma once
// What the settings feature adds to the app: the settings and what's-new
// screens in the router's screen registry. The sections it draws are registered by the
// features that own them. Start-up calls it (entry/registerfeatures).

namespace korvo {

struct FeatureRegistries;

void registerSettings(FeatureRegistries &registries);

} // namespace korvo

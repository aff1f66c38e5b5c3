#pragma once
// What the field-report feature adds to the settings: the "Help & feedback"
// section. Start-up calls it (entry/registerfeatures).

namespace korvo {

struct FeatureRegistries;

void registerHelpSettings(FeatureRegistries &registries);

} // namespace korvo

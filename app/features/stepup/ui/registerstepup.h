#pragma once
// What the step-up feature adds to the app: the approval screen in the
// router's screen registry. Start-up calls it (entry/registerfeatures).

namespace korvo {

struct FeatureRegistries;

void registerStepUp(FeatureRegistries &registries);

} // namespace korvo

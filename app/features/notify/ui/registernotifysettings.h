#pragma once

namespace korvo {

struct FeatureRegistries;

// The settings section "Notifications" with its sub-page "Ways to reach you".
void registerNotifySettings(FeatureRegistries &registries);

} // namespace korvo

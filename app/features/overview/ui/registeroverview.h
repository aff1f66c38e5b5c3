#pragma once

namespace korvo {

struct FeatureRegistries;

// The plant overview's screen: the route "/".
void registerOverview(FeatureRegistries &registries);

} // namespace korvo

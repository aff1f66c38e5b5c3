#pragma once

namespace korvo {

struct FeatureRegistries;

// The beta-access screen of the route "/beta-access".
void registerBetaAccess(FeatureRegistries &registries);

} // namespace korvo

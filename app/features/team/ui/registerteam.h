#pragma once

namespace korvo {

struct FeatureRegistries;

// The team screens: the hub ("/team", its tab from the query) and a
// partner's team ("/team/partners/:partner").
void registerTeam(FeatureRegistries &registries);

} // namespace korvo

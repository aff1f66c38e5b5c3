#pragma once

namespace korvo {

struct FeatureRegistries;

// The notifications settings' screens and settings section.
void registerNotify(FeatureRegistries &registries);

} // namespace korvo

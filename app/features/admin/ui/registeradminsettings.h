#pragma once

namespace korvo {

struct FeatureRegistries;

// The admin tools' settings sections: view-as, the developer tools, phone
// import and beta access.
void registerAdminSettings(FeatureRegistries &registries);

} // namespace korvo

#pragma once
// The "beta-access" settings section: one card of people with a switch each,
// shown only to super admins who are not viewing as someone else.

#include "routing/settingssection.h"

namespace korvo {

[[nodiscard]] SettingsSection betaAccessSection();

} // namespace korvo

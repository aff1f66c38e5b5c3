#pragma once
// The "import-phones" settings section: one card whose row opens the phone
// import sheet. Offered to a super admin using the app as themself.

#include "core/kernel/providers.h"
#include "routing/settingssection.h"

namespace korvo {

// True when the signed-in user is a super admin and views no one.
extern const Provider<bool> importPhonesVisibleProvider;

[[nodiscard]] SettingsSection importPhonesSection();

} // namespace korvo

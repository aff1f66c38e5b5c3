#pragma once
// The "preferences" settings section: haptic feedback on this device, one
// switch in a "Feedback" card, with "Haptics on" or "Haptics off" as its
// status line.

#include "core/kernel/providers.h"
#include "routing/settingssection.h"

namespace korvo {

[[nodiscard]] SettingsSection preferencesSection();

// "Haptics on" / "Haptics off", never with attention.
extern const Provider<SettingsSummary> preferencesSummaryProvider;

} // namespace korvo

#pragma once
// A registry of test sections for the settings screen tests: an identity
// section hidden while viewing as someone, a quick section with two blocks,
// two alert sections (one with a summary and a sub-page), and admin tools.

#include "core/kernel/providers.h"
#include "routing/settingsregistry.h"
#include "routing/settingssection.h"

namespace korvo::test {

class SummaryState : public Notifier<SettingsSummary> {
public:
    SettingsSummary build() override { return {QStringLiteral("Push on this device"), false}; }
    void set(SettingsSummary summary) { setState(std::move(summary)); }
};
extern const NotifierProvider<SummaryState> summaryState;

// Puts the test sections in `registry` (again: no change).
void registerTestSettingsSections(SettingsRegistry &registry);
// settingsRegistryProvider holding the test sections alone.
[[nodiscard]] Override testSettingsSections();

} // namespace korvo::test

/*
 * Describes a settings section with a single haptics switch. The switch, the status line and the
 * write all go through hapticsEnabledProvider, so one change reaches both readers.
 */
#include "features/settings/state/preferencessection.h"

#include "core/deviceprefs/hapticsenabled.h"
#include "core/kernel/container.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t sectionIcon = 0xE154; // Lucide, sliders
constexpr char32_t hapticsIcon = 0xE223; // Lucide, a vibrating phone

// The haptics preference as the card's switch reads it.
const Provider<bool> hapticsSwitchProvider(u"hapticsSwitchProvider"_s,
                                           [](Ref &ref) { return ref.watch(hapticsEnabledProvider); });

} // namespace

// Watches the preference itself rather than the switch's provider, so the status line does not
// depend on the card being drawn.
const Provider<SettingsSummary> preferencesSummaryProvider(
    u"preferencesSummaryProvider"_s,
    [](Ref &ref) {
        return SettingsSummary{ref.watch(hapticsEnabledProvider) ? u"Haptics on"_s : u"Haptics off"_s, false};
    },
    KeepAlive);

SettingsSection preferencesSection()
{
    // Holds the address of the switch's provider, so that provider must outlive the section; at
    // namespace scope it does.
    SettingsToggle haptics{
        .label = u"Haptics"_s,
        .value = &hapticsSwitchProvider,
        .onChanged = [](ProviderContainer &container, bool on) {
            // Writes through the preference's own notifier, because hapticsSwitchProvider only
            // derives its value and has nothing to set.
            container.read(hapticsEnabledProvider.notifier()).isEnabled(on);
        },
        .subtitle = u"Vibration on alerts and key actions"_s,
        .icon = hapticsIcon,
    };
    return SettingsSection{
        .id = u"preferences"_s,
        .title = u"Preferences"_s,
        .icon = sectionIcon,
        .description = u"Haptic feedback on this device."_s,
        .group = SettingsGroup::device,
        .position = 0,
        .blocks = {SettingsCardBlock{u"Feedback"_s, {haptics}, SettingsColumn::start, nullptr}},
        .summary = &preferencesSummaryProvider,
    };
}

} // namespace korvo

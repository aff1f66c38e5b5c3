/*
 * Describes the "appearance" section: one custom QML block, a status line and the combined state
 * for the card. Each setting lives in its own provider; the summary and the card state watch these
 * and recompute when one changes. The wall-mount row's visibility is a plain function of the
 * resolved mode and the window width.
 */
#include "features/settings/state/appearancesection.h"

#include "design_system/theme/korvoformfactor.h"
#include "features/settings/state/reducemotion.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

constexpr char32_t appearanceIcon = 0xE11E; // Lucide, a palette

QString modeWord(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system: return u"Auto"_s;
    case AppearanceMode::light: return u"Light"_s;
    case AppearanceMode::dark: return u"Dark"_s;
    case AppearanceMode::highContrast: return u"Hi-Con"_s;
    }
    // Reached only by a value outside the enum.
    return u"Dark"_s;
}

} // namespace

SettingsSummary appearanceSummary(AppearanceMode mode, bool wallMountActive, DashboardDensityPref density)
{
    // Parts are joined in a fixed order of mode, wall-mount, density, each bringing its own
    // separator. Dark with wall-mount active and neither named density gives "Dark · Wall-mount".
    const QString separator = u" \u00B7 "_s;
    QString text = modeWord(mode);
    if (wallMountActive)
        text += separator + u"Wall-mount"_s;
    // Another density adds nothing, which keeps the line short.
    if (density == DashboardDensityPref::compact)
        text += separator + appearancetexts::densityCompact;
    else if (density == DashboardDensityPref::comfortable)
        text += separator + appearancetexts::densityComfortable;
    return SettingsSummary{text, false};
}

const Provider<SettingsSummary> appearanceSummaryProvider(
    u"appearanceSummaryProvider"_s,
    [](Ref &ref) {
        return appearanceSummary(ref.watch(appearanceModeProvider), ref.watch(wallMountActiveProvider),
                                 ref.watch(dashboardDensityPrefProvider));
    },
    KeepAlive);

const Provider<AppearanceCardState> appearanceCardStateProvider(u"appearanceCardStateProvider"_s, [](Ref &ref) {
    AppearanceCardState state;
    state.mode = ref.watch(appearanceModeProvider);
    // `mode` is the choice and may be `system`; `resolved` is the value to test for an actual
    // look, as wallMountRowShown does.
    state.resolved = ref.watch(resolvedAppearanceProvider);
    state.wallMount = ref.watch(wallMountPrefProvider);
    state.reduceMotion = ref.watch(reduceMotionProvider);
    state.density = ref.watch(dashboardDensityPrefProvider);
    state.fill = ref.watch(dashboardFillPrefProvider);
    return state;
});

bool wallMountRowShown(AppearanceMode resolved, double windowWidth)
{
    // Auto that resolves to dark counts as well, while high contrast does not. A compact window
    // hides the row in any mode.
    return resolved == AppearanceMode::dark && ds::formFactorFor(windowWidth) != ds::KorvoFormFactor::compact;
}

SettingsSection appearanceSection()
{
    return SettingsSection{
        .id = u"appearance"_s,
        .title = appearancetexts::title,
        .icon = appearanceIcon,
        .description = appearancetexts::description,
        .group = SettingsGroup::display,
        .position = 0,
        .blocks = {SettingsCustomBlock{QUrl(u"qrc:/qt/qml/Korvo/Settings/AppearanceBlock.qml"_s),
                                       SettingsColumn::start, nullptr}},
        .summary = &appearanceSummaryProvider,
        .quick = true,
    };
}

} // namespace korvo

#pragma once
// The "appearance" settings section, the quick one: the hub shows its card
// inline and the two panes open on it. The card holds the theme picker, the
// wall-mount board (offered while the appearance in force is dark on a
// window of at least 600), reduced motion, the dashboard density and fill.

#include "core/kernel/providers.h"
#include "data/dashboardprefs/dashboardprefs.h"
#include "routing/settingssection.h"
#include "ui/appearance/appearancesignals.h"

#include <QString>

namespace korvo {

namespace appearancetexts {
inline const QString title = QStringLiteral("Appearance");
inline const QString description =
    QStringLiteral("Theme, the wall-mount board and motion \u2014 for this device only.");
inline const QString cardHeader = QStringLiteral("Appearance");
inline const QString wallMount = QStringLiteral("Wall-mount display");
inline const QString wallMountSubtitle =
    QStringLiteral("Chrome-free big board on the Overview \u2014 board-scale tiles and alarms. Dims the display "
                   "for a wall-mounted board.");
inline const QString reduceMotion = QStringLiteral("Reduce motion");
inline const QString reduceMotionSubtitle = QStringLiteral("Minimise animation across the app");
inline const QString density = QStringLiteral("Dashboard density");
inline const QString densityAuto = QStringLiteral("Auto");
inline const QString densityCompact = QStringLiteral("Compact");
inline const QString densityComfortable = QStringLiteral("Comfortable");
inline const QString densityNote = QStringLiteral(
    "Auto is compact on tablets and larger, comfortable on phones. Compact fits a plant overview on one screen.");
inline const QString fill = QStringLiteral("Fill the screen");
inline const QString fillSubtitle =
    QStringLiteral("Zoom an under-full dashboard to fill the height. Never past 1.6\u00D7.");
inline const QString footnote =
    QStringLiteral("Wall-mount display is offered on tablets and larger screens while the theme is dark.");
} // namespace appearancetexts

[[nodiscard]] SettingsSection appearanceSection();

// The mode word ("Auto", "Light", "Dark", "Hi-Con"), then " · Wall-mount"
// while the board is active, then " · Compact" or " · Comfortable" (nothing
// for auto); never with attention.
[[nodiscard]] SettingsSummary appearanceSummary(AppearanceMode mode, bool wallMountActive,
                                                DashboardDensityPref density);
extern const Provider<SettingsSummary> appearanceSummaryProvider;

// What the appearance card shows.
struct AppearanceCardState {
    AppearanceMode mode = AppearanceMode::dark;     // the choice
    AppearanceMode resolved = AppearanceMode::dark; // the appearance in force
    bool wallMount = false;                         // the preference
    bool reduceMotion = false;
    DashboardDensityPref density = DashboardDensityPref::automatic;
    bool fill = true;
    bool operator==(const AppearanceCardState &other) const = default;
};
extern const Provider<AppearanceCardState> appearanceCardStateProvider;

// The wall-mount row is offered only while the appearance in force is dark
// and the window is not compact; hiding it leaves the preference as it is.
[[nodiscard]] bool wallMountRowShown(AppearanceMode resolved, double windowWidth);

} // namespace korvo

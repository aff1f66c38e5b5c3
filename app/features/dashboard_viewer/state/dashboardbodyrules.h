#pragma once
// What the dashboard page shows at a given width: the grid's density, the
// page margin, the toolbars and the sections button's words.

#include "design_system/tokens/fernlospacing.h"
#include "features/dashboard_viewer/state/dashboarddensity.h"

#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// Narrower than this the page is laid out for a phone.
inline constexpr double kDashboardPhoneWidth = 600;

// `preferred`: the user's density, or none for automatic (compact from 600 px).
[[nodiscard]] DashboardDensity dashboardBodyDensity(std::optional<DashboardDensity> preferred, double width);
[[nodiscard]] bool dashboardBodyPhone(double width);
// 8 on a phone, else dashboardPageMargin with a floor of 8.
[[nodiscard]] double dashboardBodyPageMargin(const ds::FernloSpacing &spacing, double width);

// What fills a toolbar's stretched part.
enum class DashboardToolbarMain { none, variables, strip };

struct DashboardToolbarSpec {
    DashboardToolbarMain main = DashboardToolbarMain::none;
    bool sectionsButton = false;
    friend bool operator==(const DashboardToolbarSpec &, const DashboardToolbarSpec &) = default;
};

// The toolbars above the grid, top first (one or two).
[[nodiscard]] QList<DashboardToolbarSpec> dashboardToolbars(bool phone, bool hasVariables, bool hasSections);

// "Sections", or "Sections · 2 hidden".
[[nodiscard]] QString sectionsButtonText(int hiddenCount);
// The button is in the accent colour while sections are hidden.
[[nodiscard]] bool sectionsButtonAccented(int hiddenCount);

} // namespace korvo

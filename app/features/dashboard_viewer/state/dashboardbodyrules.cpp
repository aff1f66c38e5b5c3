/*
 * Turns the page width and what the dashboard contains into layout choices, as functions without
 * state. Density and margin share one threshold, with 600 itself on the wide side, so the two
 * switch together.
 */
#include "features/dashboard_viewer/state/dashboardbodyrules.h"

#include "features/dashboard_viewer/state/dashboardgridrules.h"

using namespace Qt::StringLiterals;

namespace korvo {

DashboardDensity dashboardBodyDensity(std::optional<DashboardDensity> preferred, double width)
{
    // A density the user chose wins at any width.
    if (preferred)
        return *preferred;
    return width >= kDashboardPhoneWidth ? DashboardDensity::compact : DashboardDensity::comfortable;
}

bool dashboardBodyPhone(double width)
{
    return width < kDashboardPhoneWidth;
}

double dashboardBodyPageMargin(const ds::FernloSpacing &spacing, double width)
{
    const double small = 2 * spacing.unit;
    return dashboardBodyPhone(width) ? small : dashboardPageMargin(spacing, width, small);
}

QList<DashboardToolbarSpec> dashboardToolbars(bool phone, bool hasVariables, bool hasSections)
{
    using M = DashboardToolbarMain;
    const DashboardToolbarSpec strip{M::strip, false};
    if (phone) {
        // On a phone the strip has the last toolbar to itself, and a toolbar above it appears only
        // if it has something to hold. Sections without variables give {none, true} and then the
        // strip.
        if (!hasVariables && !hasSections)
            return {strip};
        return {{hasVariables ? M::variables : M::none, hasSections}, strip};
    }
    if (hasVariables)
        return {{M::variables, hasSections}, strip};
    // Without variables a wide page needs one toolbar, where the strip sits beside the sections
    // button, if there is one.
    return {{M::strip, hasSections}};
}

QString sectionsButtonText(int hiddenCount)
{
    if (hiddenCount <= 0)
        return u"Sections"_s;
    return u"Sections \u00b7 "_s + QString::number(hiddenCount) + u" hidden"_s;
}

bool sectionsButtonAccented(int hiddenCount)
{
    return hiddenCount > 0;
}

} // namespace korvo

/*
 * Holds the fixed wording of the dashboard list, mostly as title and body pairs for its empty and
 * failed states. Both failure titles share one body.
 */
#pragma once
// The dashboard list's own texts.

#include <QString>

namespace korvo::dashboardlisttexts {

inline const QString title = QStringLiteral("Dashboards");
inline const QString overview = QStringLiteral("Overview");
// Shown when the site list has loaded empty and no site is active, unlike the dashboards pair
// below, which needs an active site.
inline const QString noSitesTitle = QStringLiteral("No sites available");
inline const QString noSitesBody =
    QStringLiteral("Your account isn\u2019t assigned to a site yet. Contact your administrator to request access.");
inline const QString sitesFailedTitle = QStringLiteral("Couldn\u2019t load your sites");
inline const QString noDashboardsTitle = QStringLiteral("No dashboards yet");
inline const QString noDashboardsBody = QStringLiteral("This site has no dashboards configured.");
inline const QString dashboardsFailedTitle = QStringLiteral("Couldn\u2019t load dashboards");
inline const QString checkConnection = QStringLiteral("Check your connection and try again.");

} // namespace korvo::dashboardlisttexts

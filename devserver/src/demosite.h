#pragma once
// The dashboards of the demo sites, as the sites' dashboard service stores
// them. Both demo sites run the same kind of water-treatment plant, so they
// share one set of dashboards (JSON files under devserver/site, built in as
// resources); the simulated values differ per site. North basin also has two
// large instrument-wall dashboards of its own. Much larger walls, for
// measuring, are made by repeating the intake wall (demoRepeatedWall).

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvo::dev {

inline constexpr char demoOverviewUid[] = "plant-overview";

// The slugs of the demo sites, the ones the demo people hold roles at.
[[nodiscard]] QStringList demoSiteSlugs();
// Those, or the maker's demo plant ("demo"), which only staff see.
[[nodiscard]] bool isDemoSite(const QString &slug);
// The display name of a demo site ("North Basin Water Works").
[[nodiscard]] QString demoSiteName(const QString &slug);

// The backend's site list for a caller: {"clients": [{"slug", "name"}, …]},
// every demo site and then the demo plant for staff, else those the roles
// name, in demo order.
[[nodiscard]] QJsonObject demoClients(const QJsonObject &claims);
// The backend's fleet status for the same sites: {"sites": [{"clientId",
// "activeAlarms", "lastResolvedAt"}, …]}, resolution times in epoch seconds.
[[nodiscard]] QJsonObject demoFleet(const QJsonObject &claims, const QDateTime &now);

// Every demo dashboard of every demo site, overview first.
[[nodiscard]] const QList<QJsonObject> &demoDashboards();
[[nodiscard]] std::optional<QJsonObject> demoDashboard(const QString &uid);
// The demo dashboards one site serves, in demo order, and one of them.
[[nodiscard]] QList<QJsonObject> demoDashboardsAt(const QString &slug);
[[nodiscard]] std::optional<QJsonObject> demoDashboardAt(const QString &slug, const QString &uid);

// A dashboard of `panelCount` panels: the intake wall's panels repeated
// down the page, each copy with ids of its own (the copy's number times
// 1000 added) and its number in the titles.
[[nodiscard]] QJsonObject demoRepeatedWall(const QString &uid, int panelCount);

// The dashboard service's answer for one dashboard: {"dashboard", "meta"}.
[[nodiscard]] QJsonObject demoDashboardAnswer(const QJsonObject &dashboard, const QString &slug);

// The choices of the demo query variable whose query is `sql` (its saved
// options' values), or nothing when no demo variable has that query.
[[nodiscard]] std::optional<QStringList> demoVariableChoices(const QString &sql);

// The backend's list of a site's dashboards: {"overviewUid", "dashboards"}.
[[nodiscard]] QJsonObject demoDashboardList(const QString &slug);

} // namespace korvo::dev

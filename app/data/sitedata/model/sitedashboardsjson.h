#pragma once

#include "data/signals/sitedashboards.h"

#include <QJsonObject>

namespace korvo {

// JSON of the backend's dashboard list of one site. The slug is not part of
// the answer: it reads back absent and is never written. Reading throws
// ModelTypeError and fails the whole list on a malformed entry.
[[nodiscard]] SiteDashboard siteDashboardFromJson(const QJsonObject &o);
[[nodiscard]] QJsonObject siteDashboardToJson(const SiteDashboard &dashboard);
[[nodiscard]] SiteDashboards siteDashboardsFromJson(const QJsonObject &o);
[[nodiscard]] QJsonObject siteDashboardsToJson(const SiteDashboards &list);

} // namespace korvo

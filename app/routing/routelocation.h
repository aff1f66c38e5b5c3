#pragma once
// Where a route key leads: the in-app location routing reads, for the keys
// that links, push data and toast launches name below routing.

#include "core/deeplinks/routekey.h"

#include <QString>

namespace korvo::routing {

// "/" or "/?commandRun=<run>"; "/approve/<challenge>"; "/dashboards";
// "/dashboards/d/<uid>" (drillLocation's); "/alerts" or "/alerts?alertId=<id>";
// "/settings/notifications"; "/login" and the link's query; an app location
// as it is. Arguments are percent-encoded into their one segment or value.
[[nodiscard]] QString routeLocation(const RouteKey &key);

} // namespace korvo::routing

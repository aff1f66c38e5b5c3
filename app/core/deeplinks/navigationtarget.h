#pragma once
// Where an outside navigation leads: deep links, push and toast routes and
// clicks on the app's own notifications all end in one of these, and the
// root view follows each the same way, the route through routing's table.

#include "core/deeplinks/routekey.h"

#include <QString>

#include <optional>

namespace korvo {

struct NavigationTarget {
    std::optional<QString> clientId; // the site slug to switch to; none keeps the current site
    RouteKey route;
    friend bool operator==(const NavigationTarget &, const NavigationTarget &) = default;
};

} // namespace korvo

#pragma once
// Resolving a location: the global redirect, then the matched routes' own
// redirects, repeated until the location is stable.

#include "routing/routetable.h"

#include <functional>

namespace korvo::routing {

inline constexpr int kRedirectLimit = 5;

struct Resolution {
    QString location;         // where the navigation lands
    QList<RouteMatch> chain;  // never empty: the error route when nothing is shown
    [[nodiscard]] bool isError() const { return chain.last().kind == RouteKind::routeError; }
    [[nodiscard]] int branch() const { return chain.last().branch; }
};

// The global redirect step: where to go instead of `location`, or nothing.
using RedirectStep = std::function<std::optional<QString>(const ParsedLocation &location)>;

// Follows the redirects from `location`. An unknown location, a redirect
// loop or more than `limit` redirects end on the error route; after a loop
// or too many redirects it names the location first asked for.
[[nodiscard]] Resolution resolveLocation(const RouteTable &table, const QString &location,
                                         const RedirectStep &globalRedirect, int limit = kRedirectLimit);

} // namespace korvo::routing

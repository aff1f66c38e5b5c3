#pragma once
// The in-app location of a route key, for the parts below routing that write
// one into a notification of the app's own (its payload names a location).
// Routing owns the table; start-up installs it here. Reading it before then
// fails: nothing below routing makes a location up.

#include "core/deeplinks/routekey.h"
#include "core/kernel/providers.h"

#include <functional>

namespace korvo {

using RouteLocator = std::function<QString(const RouteKey &)>;

inline const auto routeLocatorProvider = unimplementedProvider<RouteLocator>(
    QStringLiteral("routeLocatorProvider"), QStringLiteral("start-up installs routing's route locations"));

} // namespace korvo

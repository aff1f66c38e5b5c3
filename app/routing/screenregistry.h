#pragma once
// Which QML screen shows each route kind. Feature modules register their
// screens at start-up; a route whose screen is not registered shows a
// placeholder naming it.

#include "routing/routetable.h"

#include <QUrl>

namespace korvo::routing {

class ScreenRegistry {
public:
    // Makes `qml` the screen of `kind`, replacing an earlier registration.
    // The screen is created with the route's arguments as initial properties
    // (argumentsToVariantMap), so it declares a property for each it takes.
    static void registerScreen(RouteKind kind, const QUrl &qml);
    // The registered screen, or an empty URL.
    [[nodiscard]] static QUrl screenFor(RouteKind kind);
};

} // namespace korvo::routing

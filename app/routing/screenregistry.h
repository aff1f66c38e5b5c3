#pragma once
// Which QML screen shows each route kind. Feature modules register their
// screens at start-up into the app's registry, which the container then
// holds (screenRegistryProvider); a route whose screen is not registered
// shows a placeholder naming it.

#include "core/kernel/providers.h"
#include "routing/routetable.h"

#include <QHash>
#include <QUrl>

#include <memory>

namespace korvo::routing {

class ScreenRegistry {
public:
    // Makes `qml` the screen of `kind`, replacing an earlier registration.
    // The screen is created with the route's arguments as initial properties
    // (argumentsToVariantMap), so it declares a property for each it takes.
    void registerScreen(RouteKind kind, const QUrl &qml);
    // The registered screen, or an empty URL.
    [[nodiscard]] QUrl screenFor(RouteKind kind) const;

private:
    QHash<int, QUrl> m_screens;
};

// The app's screens: start-up overrides this with the registry the features
// filled; without an override no screen is registered.
extern const Provider<std::shared_ptr<const ScreenRegistry>> screenRegistryProvider;

} // namespace korvo::routing

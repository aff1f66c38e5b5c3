/*
 * Keeps the QML URL for each route kind, keyed by the enum's integer value, and defines the
 * provider whose default registry is empty.
 */
#include "routing/screenregistry.h"

using namespace Qt::StringLiterals;

namespace korvo::routing {

void ScreenRegistry::registerScreen(RouteKind kind, const QUrl &qml)
{
    m_screens.insert(static_cast<int>(kind), qml);
}

QUrl ScreenRegistry::screenFor(RouteKind kind) const
{
    // An unregistered kind yields a default-constructed, empty QUrl.
    return m_screens.value(static_cast<int>(kind));
}

const Provider<std::shared_ptr<const ScreenRegistry>> screenRegistryProvider(
    u"screenRegistryProvider"_s, [](Ref &) { return std::make_shared<const ScreenRegistry>(); }, KeepAlive);

} // namespace korvo::routing

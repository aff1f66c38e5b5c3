#include "routing/screenregistry.h"

#include <QHash>
#include <QMutex>

namespace korvo::routing {

namespace {

struct Registry {
    QMutex mutex;
    QHash<int, QUrl> screens;
};

Registry &registry()
{
    static Registry r;
    return r;
}

} // namespace

void ScreenRegistry::registerScreen(RouteKind kind, const QUrl &qml)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    r.screens.insert(static_cast<int>(kind), qml);
}

QUrl ScreenRegistry::screenFor(RouteKind kind)
{
    Registry &r = registry();
    const QMutexLocker lock(&r.mutex);
    return r.screens.value(static_cast<int>(kind));
}

} // namespace korvo::routing

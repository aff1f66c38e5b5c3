#include "ui/viewmodel/containerscope.h"

#include <QHash>
#include <QObject>
#include <QQmlEngine>

namespace korvo {

namespace {

QHash<const QQmlEngine *, ProviderContainer *> &attached()
{
    static QHash<const QQmlEngine *, ProviderContainer *> map;
    return map;
}

} // namespace

void attachContainer(QQmlEngine *engine, ProviderContainer *container)
{
    if (!engine)
        return;
    if (!container) {
        attached().remove(engine);
        return;
    }
    const bool fresh = !attached().contains(engine);
    attached().insert(engine, container);
    if (fresh)
        QObject::connect(engine, &QObject::destroyed, [engine] { attached().remove(engine); });
}

ProviderContainer *containerOf(const QQmlEngine *engine)
{
    return engine ? attached().value(engine, nullptr) : nullptr;
}

ProviderContainer *containerOf(const QObject *object)
{
    return object ? containerOf(qmlEngine(object)) : nullptr;
}

} // namespace korvo

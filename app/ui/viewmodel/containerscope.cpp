/*
 * Maps QML engines to provider containers in one process-wide table. Start-up code fills it
 * through attachContainer; view models look up their container by engine, or by an object whose
 * engine is found first.
 */
#include "ui/viewmodel/containerscope.h"

#include "core/kernel/container.h"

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
    // Only an engine not yet in the table gets the destroyed hook, so swapping its container adds
    // no second one. The hook drops the entry, as a later engine at the same address would
    // otherwise find the old container.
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

TimeServices timeServicesOf(const QQmlEngine *engine)
{
    if (ProviderContainer *container = containerOf(engine))
        return container->read(clockProvider);
    // Not owned: the process defaults live for the run.
    return TimeServices{std::shared_ptr<Clock>(std::shared_ptr<Clock>(), &defaultClock()),
                        std::shared_ptr<TimerFactory>(std::shared_ptr<TimerFactory>(), &defaultTimerFactory())};
}

} // namespace korvo

#pragma once
// Which provider container a QML engine's view models use. Start-up attaches
// the application's container to the view's engine; tests attach their own.

#include "core/kernel/clockprovider.h"

#include <QtGlobal>

class QObject;
class QQmlEngine;

namespace korvo {

class ProviderContainer;

// Attaches `container` (not owned) to `engine`; nullptr detaches it.
void attachContainer(QQmlEngine *engine, ProviderContainer *container);
// The container of the engine that created `object`, or nullptr.
[[nodiscard]] ProviderContainer *containerOf(const QObject *object);
[[nodiscard]] ProviderContainer *containerOf(const QQmlEngine *engine);

// The clock and timers of the container attached to `engine`. An engine with
// no container (the gallery, tests of bare components) has only the process
// defaults.
[[nodiscard]] TimeServices timeServicesOf(const QQmlEngine *engine);

} // namespace korvo

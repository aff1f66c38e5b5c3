#pragma once
// Opens the breach inspector of an overview panel over the view of
// `context` (a QQuickItem). The overview provides it at start-up; screens of
// other features reach the inspector through this provider. Without it
// nothing opens and a warning is logged.

#include "core/kernel/providers.h"

#include <QObject>

#include <functional>

namespace korvo {

using BreachInspectorOpener = std::function<void(QObject *context, int panelId)>;

extern const Provider<BreachInspectorOpener> breachInspectorOpenerProvider;

} // namespace korvo

#pragma once

#include "core/kernel/providers.h"
#include "core/push/devicepushstate.h"
#include "core/push/deviceregistrar.h"
#include "core/push/foregroundnotifier.h"
#include "core/push/pushservice.h"

#include <memory>

namespace korvo {

inline const Provider<std::shared_ptr<PushService>> pushServiceProvider(
    QStringLiteral("pushServiceProvider"), [](Ref &) -> std::shared_ptr<PushService> { return std::make_shared<NoopPushService>(); });

inline const Provider<std::shared_ptr<LocalNotifier>> localNotifierProvider(
    QStringLiteral("localNotifierProvider"),
    [](Ref &) -> std::shared_ptr<LocalNotifier> { return std::make_shared<NoopLocalNotifier>(); });

// Whether this device receives push; fixed for the run.
inline const Provider<bool> pushSupportedProvider(
    QStringLiteral("pushSupportedProvider"), [](Ref &ref) { return ref.watch(pushServiceProvider)->isSupported(); },
    KeepAlive);

// The capabilities read at start-up; absent by default.
inline const Provider<std::optional<WindowsPushCapabilities>> windowsPushDiagnosticsProvider(
    QStringLiteral("windowsPushDiagnosticsProvider"), [](Ref &) { return std::optional<WindowsPushCapabilities>(); });

// The notification permission, read again only when invalidated (the root
// view does so on every resume).
extern const FutureProvider<PushPermission> notificationPermissionProvider;

// This device's registrar on the backend client; rebuilt (with a fresh
// chain) when the push service, the backend client or the log changes.
extern const Provider<std::shared_ptr<DeviceRegistrar>> deviceRegistrarProvider;

extern const Provider<std::shared_ptr<ForegroundNotifier>> foregroundNotifierProvider;

} // namespace korvo

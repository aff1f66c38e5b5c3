#pragma once
// Start-up: everything that must exist before the first screen, in a fixed
// order, ending with the provider container and the root view.

#include "core/kernel/future.h"
#include "core/kernel/providers.h"
#include "core/log/errortrackingclient.h"
#include "core/push/windowspushcapabilities.h"

#include <korvo/channel/messenger.h>

#include <QCoroTask>
#include <QFuture>

#include <memory>
#include <vector>

class QQuickView;

namespace korvo {

class AppConfig;
class AppLog;
class ErrorReporter;
class PreferenceStore;
class ProviderContainer;
class SecureStore;
class TimerFactory;
class WindowsLocalNotifier;
class WindowsPushChannelBridge;

// What start-up is given: the host's messenger and view, and the services a
// test replaces.
struct StartupServices {
    channel::BinaryMessenger *messenger = nullptr;
    QQuickView *view = nullptr; // none in tests that only check the sequence
    TimerFactory *timers = nullptr;
    std::shared_ptr<SecureStore> secureStore;
    QString preferencesPath;
    ErrorTrackingOptions tracking;
    // What the app's features add to the container: their screens, settings
    // sections and the views other layers open (the app passes
    // registerFeatures(); start-up itself links no feature's views).
    std::vector<Override> features;
    // Finishes once the design system's fonts, started on a thread of their
    // own, are added; the root view waits for it. Finished by default.
    QFuture<void> fontsAdded;
};

// The start-up values; they live for the whole run.
struct StartedApp {
    StartedApp();
    ~StartedApp();
    std::shared_ptr<const AppConfig> config;
    std::shared_ptr<PreferenceStore> preferences;
    std::unique_ptr<WindowsPushChannelBridge> bridge;
    WindowsPushCapabilities capabilities;
    std::shared_ptr<WindowsLocalNotifier> localNotifier;
    std::unique_ptr<ErrorTrackingClient> tracking;
    std::shared_ptr<AppLog> log;
    std::unique_ptr<ErrorReporter> reporter;
    std::unique_ptr<ProviderContainer> container;
    // The device-id reconciliation, which start-up does not wait for.
    Future<void> deviceIdReconciliation;
};

// Runs the start-up steps into `app`. A failure ends the sequence and is
// thrown to the caller.
QCoro::Task<> bootstrap(StartupServices services, StartedApp &app);

// Runs bootstrap inside the guarded scope: a failure is reported with "zone"
// and the view shows the start-up failure screen instead of staying blank.
QCoro::Task<> runGuardedStartup(StartupServices services, StartedApp &app);

} // namespace korvo

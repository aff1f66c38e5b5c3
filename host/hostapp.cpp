#include "hostapp.h"

#include "enginehostwindow.h"
#include "enginemessenger.h"
#include "eventchannel.h"
#include "hosttext.h"
#include "notificationmodule.h"
#include "plugins/deeplinks/deeplinkplugin.h"
#include "plugins/deeplinks/singleinstance.h"
#include "pushlog.h"
#include "rendererchoice.h"
#include "uidispatcher.h"
#include "wnsbridge.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace korvo::host {

using namespace Qt::StringLiterals;

namespace {

constexpr std::uint32_t kRuntimeMajorMinor = 0x00020002;
constexpr std::uint64_t kRuntimeMinVersion = 0x0002000200000000ULL;
constexpr std::uint32_t kRuntimeOptions = 0x10; // nothing to do with package identity
constexpr std::int32_t kActivationPush = 5000;
constexpr std::int32_t kActivationAppNotification = 5001;
// The latest the push registration waits for the first frame.
constexpr std::chrono::milliseconds kPushRegistrationLimit{2000};

// The push module for callbacks that may run after it is gone: empty then.
struct PushWhileAlive {
    explicit PushWhileAlive(win::PushModule &push) : target(std::make_shared<win::PushModule *>(&push)) {}
    PushWhileAlive(const PushWhileAlive &) = delete;
    PushWhileAlive &operator=(const PushWhileAlive &) = delete;
    ~PushWhileAlive() { *target = nullptr; }

    std::shared_ptr<win::PushModule *> target;
};

// Undoes the registrations of start-up, in order.
void TearDown(const HostPlatforms &platforms, win::PushModule &push, NotificationModule &notifications,
              const BootstrapResult &bootstrap)
{
    push.Unregister();
    notifications.Unregister();
    if (!bootstrap.failed)
        platforms.runtime.Shutdown();
}

// What tearing down would free goes with the process; the application has
// finished its writes (aboutToQuit) and the registrations are undone.
[[noreturn]] void QuickExit(int code)
{
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

BootstrapResult BootstrapAppRuntime(AppRuntime &runtime, bool packaged)
{
    const HResult hr = runtime.Initialize(kRuntimeMajorMinor, QString(), kRuntimeMinVersion, kRuntimeOptions);
    if (hr < 0)
        return {hr, true};
    PushLog(Info, packaged ? "Windows App Runtime: packaged, resolved through the package graph (bootstrapper no-op)"
                           : "Windows App Runtime bootstrap OK (2.2)");
    return {kSOk, false};
}

bool HandleStartupActivation(ActivationSource &activation)
{
    try {
        ActivatedEventArgs args = activation.GetActivatedEventArgs();
        if (args.kind == kActivationPush) {
            PushLog(Info, "activation kind: Push (background)");
            PushLog(Info, "PUSH RECEIVED (background): " + LoggedPayload(args.pushPayload));
            return true;
        }
        if (args.kind == kActivationAppNotification) {
            PushLog(Info, "activation kind: AppNotification");
            DeliverActivation(args.notificationArgument);
            return false;
        }
        PushLog(Info, "activation kind: " + std::to_string(args.kind));
    } catch (const PlatformError &e) {
        PushLog(Warn, "GetActivatedEventArgs failed " + FormatHresult(e.code()) + ": " + e.what());
    } catch (...) {
        PushLog(Warn, "GetActivatedEventArgs threw");
    }
    return false;
}

int RunHost(const HostPlatforms &platforms, HostOptions options)
{
    // Deep links first: a launch that hands over to the running instance
    // ends before anything below is set up or registered.
    std::unique_ptr<SingleInstance> instance;
    if (const std::optional<int> handedOver = StartDeepLinks(options.arguments, options.instanceSocket, instance))
        return *handedOver;

    platforms.console.Attach();
    platforms.apartment.Enter();
    CreateUiDispatcher();

    const bool packaged = platforms.identity.HasPackageIdentity();
    const BootstrapResult bootstrap = BootstrapAppRuntime(platforms.runtime, packaged);

    const QString remoteId = options.remoteId.isEmpty() ? QStringLiteral(KORVO_WNS_REMOTE_ID) : options.remoteId;
    win::PushModule push(platforms.push, platforms.identity, platforms.elevation, platforms.timer, remoteId);
    // The registration (the push stand-in's start) runs after the window's
    // first frame; a channel request before then registers at once.
    push.Initialize(bootstrap, false);
    NotificationModule notifications(platforms.notifications);

    if (!bootstrap.failed) {
        notifications.Register();
        if (HandleStartupActivation(platforms.activation)) {
            TearDown(platforms, push, notifications, bootstrap);
            platforms.apartment.Leave();
            return 0;
        }
    }

    WnsBridge bridge(push, notifications);
    if (options.chooseRenderer)
        (void)ApplyRendererChoice();
    // The window alone decides when the loop ends (quit-when-closed).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    EngineProject project = MakeEngineProject(options.programFolder, std::move(options.arguments));
    project.codePushBase = options.codePushBase;
    // A window that never draws (never exposed) still gets push, a little
    // later; the timer may outlive this function, the module does not.
    const PushWhileAlive pushAlive(push);
    platforms.timer.CreateTimer(
        [target = pushAlive.target] {
            if (*target)
                (*target)->RegisterIfDue();
        },
        kPushRegistrationLimit);
    EngineHostWindow window(std::move(project), platforms.titleBar, bridge, EngineMessenger::Instance(),
                            EngineHostWindow::Options{options.exitOnFirstFrame, [&push] { push.RegisterIfDue(); }});
    if (!window.OpenNativeWindow(u"korvo"_s, QPoint(10, 10), QSize(1280, 720))) {
        TearDown(platforms, push, notifications, bootstrap);
        return 1;
    }
    window.SetQuitWhenClosed(true);
    QGuiApplication::exec();

    TearDown(platforms, push, notifications, bootstrap);
    platforms.apartment.Leave();
    if (options.quickExit) {
        instance.reset(); // removes its socket
        QuickExit(0);
    }
    return 0;
}

} // namespace korvo::host

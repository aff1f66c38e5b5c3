#include "entry/bootstrap.h"

#include "core/config/configproviders.h"
#include "core/device/screensaverwakelock.h"
#include "core/deeplinks/deeplinkproviders.h"
#include "core/deeplinks/routelocator.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/log/applog.h"
#include "core/log/logerrorreporter.h"
#include "core/log/logprovider.h"
#include "core/push/deviceidentity.h"
#include "core/push/pushproviders.h"
#include "core/push/windowspushchannelbridge.h"
#include "core/storage/securestore.h"
#include "design_system/fonts/korvofonts.h"
#include "design_system/motion/delaytimers.h"
#include "ui/viewmodel/containerscope.h"
#include "entry/uierrorhooks.h"
#include "core/network/clients/httpclientproviders.h"
#include "features/admin/data/actingasinterceptor.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/alertsources.h"
#include "data/notify/notifysitepush.h"
#include "data/sites/pushsitehooks.h"
#include "features/auth/data/browseridpauthenticator.h"
#include "features/auth/data/cognitoauthservice.h"
#include "features/auth/state/browsersignintexts.h"
#include "features/auth/state/sessionoverrides.h"
#include "features/beta_access/data/betaaccessinterceptor.h"
#include "data/sites/fleetstatussource.h"
#include "features/dashboards/state/dashboardsshellfeeds.h"
#include "features/field_report/state/failurelog.h"
#include "features/field_report/state/fieldreportshellfeeds.h"
#include "features/field_report/state/markappstart.h"
#include "features/field_report/state/reportoutboxclear.h"
#include "features/settings/state/settingsshellfeeds.h"
#include "features/shell/state/approuterprovider.h"
#include "routing/routelocation.h"
#include "routing/ui/routerview.h"
#include "features/update/state/desktopupdater.h"
#include "rendering/readings/panelframesummariser.h"
#include "l10n/applocalizations.h"

#include <QLoggingCategory>
#include <QQmlComponent>
#include <QCoroFuture>
#include <QQuickView>

namespace korvo {

Q_LOGGING_CATEGORY(lcStartup, "korvo.startup")

namespace {
constexpr qint64 capabilityLimitMs = 3000;
constexpr qint64 pushRefreshIntervalS = 86400;
const QUrl rootViewUrl(QStringLiteral("qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"));
const QUrl failureViewUrl(QStringLiteral("qrc:/qt/qml/Korvo/App/qml/StartupFailure.qml"));

std::vector<Override> startupOverrides(StartedApp &app, const std::shared_ptr<WindowsPushService> &push,
                                       std::vector<Override> features)
{
    std::vector<Override> overrides;
    overrides.push_back(overrideWithValue(appConfigProvider, app.config));
    overrides.push_back(overrideWithValue(logProvider, app.log));
    overrides.push_back(overrideWithValue(preferencesProvider, app.preferences));
    overrides.push_back(overrideWithValue(runningUnderTestHarnessProvider, false));
    overrides.push_back(overrideWith(authServiceProvider, [config = app.config](Ref &ref) {
        const TimeServices time = ref.watch(clockProvider);
        std::shared_ptr<DesktopIdpAuthenticator> browser =
            holdingTime(makeDesktopIdpAuthenticator(browserSignInPage(), *time.clock, *time.timers), time);
        return holdingTime(makeCognitoAuthService(config, std::move(browser), *time.clock, *time.timers), time);
    }));
    // The session as the layers below the sign-in feature see it, and the
    // steps that features add to the shared clients.
    for (Override &session : sessionOverrides())
        overrides.push_back(std::move(session));
    overrides.push_back(actingAsStepOverride());
    overrides.push_back(betaAccessStepOverride());
    overrides.push_back(failureLogStepOverride());
    // What the shell reads of the features whose destinations it shows.
    for (const auto &feeds : {dashboardsShellFeeds(), settingsShellFeeds(), fieldReportShellFeeds()})
        overrides.insert(overrides.end(), feeds.begin(), feeds.end());
    // What account deletion empties besides the cache database.
    overrides.push_back(reportOutboxClearOverride());
    // The installer updater on this build's update host.
    overrides.push_back(desktopUpdaterOverride());
    // The features' screens, settings sections and the views they lend.
    for (Override &feature : features)
        overrides.push_back(std::move(feature));
    // Panel traces write their values with the dashboard's display rules.
    overrides.push_back(panelFrameSummariserOverride());
    overrides.push_back(overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(push)));
    // Routing's table, for the notifications of the app's own made below it.
    overrides.push_back(overrideWithValue(routeLocatorProvider, RouteLocator(&routing::routeLocation)));
    overrides.push_back(overrideWithValue(windowsPushDiagnosticsProvider,
                                          std::optional<WindowsPushCapabilities>(app.capabilities)));
    overrides.push_back(
        overrideWithValue(localNotifierProvider, std::shared_ptr<LocalNotifier>(app.localNotifier)));
    // The wall-mount board holds the screen awake through the desktop's
    // screen saver; made when the board first asks.
    overrides.push_back(overrideWith(wakeLockServiceProvider, [](Ref &) -> std::shared_ptr<WakeLockService> {
        return std::make_shared<ScreenSaverWakeLockService>(lookupAppLocalizations(QLocale(QLocale::English)).appTitle(),
                                                            QStringLiteral("Showing the wall-mount board"));
    }));
    for (Override &hook : pushSiteHookOverrides())
        overrides.push_back(std::move(hook));
    for (Override &hook : notifySitePushOverrides())
        overrides.push_back(std::move(hook));
    // Builders: the alert source follows the active site; the backend sources
    // are rebuilt with the backend client.
    overrides.push_back(overrideWith(alertSourceProvider, [](Ref &ref) { return ref.watch(grafanaGoAlertSourceProvider); }));
    overrides.push_back(overrideWith(fleetStatusSourceProvider, [](Ref &ref) -> std::shared_ptr<FleetStatusSource> {
        return std::make_shared<TolvanFleetStatusSource>(ref.watch(tolvanHttpProvider));
    }));
    overrides.push_back(overrideWith(alertHistorySourceProvider, [](Ref &ref) -> std::shared_ptr<AlertHistorySource> {
        return std::make_shared<TolvanAlertHistorySource>(ref.watch(tolvanHttpProvider), 10);
    }));
    overrides.push_back(overrideWith(alertMuteSourceProvider, [](Ref &ref) -> std::shared_ptr<AlertMuteSource> {
        return std::make_shared<TolvanAlertMuteSource>(ref.watch(tolvanHttpProvider));
    }));
    return overrides;
}
} // namespace

StartedApp::StartedApp() = default;
StartedApp::~StartedApp() = default;

QCoro::Task<> bootstrap(StartupServices services, StartedApp &app)
{
    // Start-up runs before the container (and its clock provider) exists.
    TimerFactory &timers = services.timers ? *services.timers : defaultTimerFactory();

    // 2: the view's engine was prepared by the host; 3: the start-time mark.
    markAppStart();
    // The root view's file and its imports (Qt Quick's plug-in and types and
    // the app's modules) load on the QML loader thread while start-up waits
    // for the host below; setSource then finds them loaded. Nothing is made.
    std::unique_ptr<QQmlComponent> rootTypes;
    if (services.view)
        rootTypes = std::make_unique<QQmlComponent>(services.view->engine(), rootViewUrl, QQmlComponent::Asynchronous);
    // 4, 5
    app.config = std::make_shared<ProdConfig>();
    app.preferences = PreferenceStore::load(services.preferencesPath.isEmpty() ? PreferenceStore::defaultPath()
                                                                               : services.preferencesPath);

    // 6: runs beside the rest of start-up, which never waits for it: a
    // secure store that does not answer costs it 3 s a call, not the user.
    const auto secure = services.secureStore ? services.secureStore : std::make_shared<KeychainSecureStore>();
    app.deviceIdReconciliation = Future<void>::fromTask(
        [](std::shared_ptr<PreferenceStore> prefs, std::shared_ptr<SecureStore> store, TimerFactory *t) -> QCoro::Task<> {
            try {
                co_await reconcileDeviceIdWithKeychain(*prefs, *store, *t);
            } catch (...) {
                reportError(std::current_exception(), QStringLiteral("device-id"), captureStackTrace());
            }
        }(app.preferences, secure, &timers));

    // 7, 8
    app.bridge = std::make_unique<WindowsPushChannelBridge>(*services.messenger, &timers);
    try {
        app.capabilities = co_await withTimeout(app.bridge->capabilities(), capabilityLimitMs, timers);
    } catch (...) {
        reportError(std::current_exception(), QStringLiteral("windows-push-capabilities"), captureStackTrace());
        app.capabilities = WindowsPushCapabilities::fallback();
    }
    qCDebug(lcStartup).noquote() << app.capabilities.toString();

    // 9; the device id is not waited for (see 6)
    app.localNotifier = std::make_shared<WindowsLocalNotifier>(*app.bridge);

    // 11: from here on reports reach the log.
    app.tracking = std::make_unique<ErrorTrackingClient>();
    app.log = buildAppLog(*app.tracking);
    app.reporter = std::make_unique<LogErrorReporter>(app.log);
    installErrorReporter(app.reporter.get());

    // 12
    if (services.view)
        installUiErrorHooks(*services.view->engine(), app.log);

    // 13: not awaited.
    fireAndForget(initDesktopUpdater(), QStringLiteral("zone"));

    // 14
    ErrorTrackingOptions tracking = services.tracking;
    if (tracking.environment.isEmpty())
        tracking.environment = QStringLiteral("production");
    app.tracking->init(tracking);

    // 15
    auto push = std::make_shared<WindowsPushService>(*app.bridge, app.capabilities, pushRefreshIntervalS, &timers);
    std::vector<Override> overrides = startupOverrides(app, push, std::move(services.features));
    // The deep-link source on the host's channels, made when first read.
    overrides.push_back(deepLinkSourceOverride(*services.messenger));
    // The real clock, unless a test runs start-up on its own timers.
    if (!services.timers)
        overrides.push_back(overrideWithValue(clockProvider, systemTimeServices()));
    app.container = std::make_unique<ProviderContainer>(std::move(overrides));
    // The design system's delays (tooltips, long presses) on the container's timers.
    ds::setDelayTimers([timers = app.container->read(clockProvider).timers](qint64 ms, std::function<void()> fn) {
        return std::shared_ptr<void>(std::make_shared<TimerHandle>(timers->singleShot(ms, std::move(fn))));
    });
    if (services.view) {
        // The root view's view models find the container through the engine.
        attachContainer(services.view->engine(), app.container.get());
        // Every RouterView of the engine follows the app's router.
        routing::RouterView::attachRouter(services.view->engine(), app.container->read(appRouterProvider).get());
        // The fonts started in Application::start are in before any text.
        // Waiting for them here leaves this thread free for the QML loader
        // thread, which calls into it while it loads the root view's types.
        QFuture<void> fontsAdded = services.fontsAdded;
        co_await fontsAdded;
        ds::registerDesignSystemFonts();
        services.view->setSource(rootViewUrl);
    }
}

QCoro::Task<> runGuardedStartup(StartupServices services, StartedApp &app)
{
    QQuickView *view = services.view;
    try {
        co_await bootstrap(std::move(services), app);
        if (view && view->status() == QQuickView::Error)
            throw std::runtime_error("the root view did not load: " + view->errors().value(0).toString().toStdString());
    } catch (...) {
        reportError(std::current_exception(), QStringLiteral("zone"), captureStackTrace());
        if (view) {
            ds::registerDesignSystemFonts();
            view->setSource(failureViewUrl);
        }
    }
}

} // namespace korvo

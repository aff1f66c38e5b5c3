/*
 * Runs the app's start-up against fakes and checks how long it waits, what the container then
 * holds and where failures end up. start() launches bootstrap() as a task that fills `app`, and
 * time-outs pass on a virtual clock, so a silent peer costs no real waiting. hostAnswers() has to
 * precede start(), because the host's push capabilities are asked for during start-up. A failure
 * before the log exists goes to the recorder installed by the fixture; a later one goes to the
 * app's log and to a local HTTP collector.
 */
#include "core/config/configproviders.h"
#include "core/errors/reporterror.h"
#include "core/kernel/async.h"
#include "core/log/applog.h"
#include "core/log/logprovider.h"
#include "core/push/deviceidentity.h"
#include "core/push/pushproviders.h"
#include "entry/bootstrap.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/alertsources.h"
#include "features/auth/data/cognitoauthservice.h"
#include "data/sites/fleetstatussource.h"
#include "routing/screenregistry.h"
#include "routing/settingsregistry.h"
#include "routing/featureregistries.h"

#include "clock/virtualclock.h"
#include "errors/recordingreporter.h"
#include "http/fakehttpserver.h"
#include "storage/memorysecurestore.h"

#include <korvo/channel/channels.h>

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::channel;

namespace {
class Bootstrap : public ::testing::Test {
protected:
    void SetUp() override
    {
        installErrorReporter(&recorder);
        // The collector must be listening before start(), which writes its port into the tracking
        // address.
        ASSERT_TRUE(collector.listen());
    }
    // The reporter is global, so it is cleared while the recorder still exists; nothing can reach
    // a destroyed recorder afterwards.
    void TearDown() override { installErrorReporter(nullptr); }

    // The host's side of "korvo/wns"; `answer` decides what capabilities gives.
    void hostAnswers(std::function<void(MethodResponder)> answer)
    {
        // An `answer` that leaves the responder alone plays a silent host, while notImplemented()
        // plays one that lacks the method. Other method names get notImplemented() in either case.
        methods.setCallHandler([answer](const MethodCall &call, MethodResponder r) {
            if (call.method == "capabilities")
                answer(r);
            else
                r.notImplemented();
        });
    }

    Future<void> start()
    {
        StartupServices services;
        services.messenger = &hub.appSide();
        services.timers = &clock;
        services.secureStore = secure;
        services.preferencesPath = dir.filePath(QStringLiteral("prefs.ini"));
        services.tracking.dsn = QStringLiteral("http://testkey@127.0.0.1:%1/7").arg(collector.port());
        // Screens a test wants in the container have to be registered in `features` before this
        // point.
        services.features = registryOverrides(features);
        return Future<void>::fromTask(bootstrap(services, app));
    }

    korvo::testing::RecordingReporter recorder;
    QTemporaryDir dir;
    ChannelHub hub;
    MethodChannel methods{hub.hostSide(), "korvo/wns"};
    korvo::testing::VirtualClock clock;
    std::shared_ptr<korvo::testing::MemorySecureStore> secure = std::make_shared<korvo::testing::MemorySecureStore>();
    korvo::testing::FakeHttpServer collector;
    // What the app's features would register; start-up puts it in the container.
    FeatureRegistries features;
    // Declared last and so destroyed first, while the clock, the hub and the folder it was started
    // with still exist.
    StartedApp app;
};

bool logHas(const AppLog &log, const QString &text)
{
    // Matches a part of a record's text, so callers need not know how the whole line is laid out.
    for (const LogRecord &r : log.history()) {
        if (r.text().contains(text))
            return true;
    }
    return false;
}
} // namespace

TEST_F(Bootstrap, SilentHostDelaysStartByExactlyThreeSecondsThenUsesTheFallback)
{
    hostAnswers([](MethodResponder) { /* never answers */ });
    auto started = start();
    // 2999 ms and then 1 ms more pin the limit from both sides: start-up may neither give up early
    // nor wait beyond 3000 ms.
    clock.advance(2999);
    EXPECT_FALSE(started.isSettled());
    clock.advance(1);
    ASSERT_TRUE(started.isSettled());
    (void)started.value();
    EXPECT_EQ(app.capabilities, WindowsPushCapabilities::fallback());
    // Reported before the log existed: to the earlier reporter, not the log.
    EXPECT_TRUE(recorder.contexts().contains(QStringLiteral("windows-push-capabilities")));
    EXPECT_FALSE(logHas(*app.log, QStringLiteral("windows-push-capabilities")));
}

TEST_F(Bootstrap, ASecureStoreThatNeverAnswersDoesNotDelayStartAndReconcilesInThreeSecondsACall)
{
    hostAnswers([](MethodResponder r) { r.success(stringMap({{"supported", Value(false)}})); });
    secure->mode = korvo::testing::MemorySecureStore::Mode::Hang;
    // The cache belongs to the process and outlives a test, so an id left by an earlier one could
    // be used where a new id is expected.
    clearDeviceIdCache(); // a fresh process
    auto started = start();
    // The clock has not moved yet, so a settled start shows that nothing in it waited for the
    // store.
    ASSERT_TRUE(started.isSettled()) << "start-up waited for the secure store";
    (void)started.value();
    ASSERT_TRUE(app.deviceIdReconciliation.isValid());
    // Reconciliation goes on after start-up and is followed through this future: 3000 ms until the
    // read gives up, then 3000 ms for the write, 6000 ms in all.
    EXPECT_FALSE(app.deviceIdReconciliation.isSettled());
    clock.advance(3000); // the read gives up; a new id is made and its copy written
    // The preferences already hold the new id while the write to the secure store is still
    // hanging, so the id does not depend on that write.
    EXPECT_EQ(app.preferences->getString(QStringLiteral("korvo_device_id")).value_or(QString()).size(), 32);
    EXPECT_FALSE(app.deviceIdReconciliation.isSettled());
    clock.advance(3000); // the write gives up too
    ASSERT_TRUE(app.deviceIdReconciliation.isSettled());
    EXPECT_TRUE(app.deviceIdReconciliation.hasValue());
    // Neither time-out counts as an error to report.
    EXPECT_TRUE(recorder.contexts().isEmpty());
}

TEST_F(Bootstrap, HostWithoutTheMethodGivesTheFallbackAtOnce)
{
    hostAnswers([](MethodResponder r) { r.notImplemented(); });
    auto started = start();
    // Settled without moving the clock: a host that declines, unlike a silent one, costs no
    // waiting. The fallback is still reported, exactly once.
    ASSERT_TRUE(started.isSettled());
    EXPECT_EQ(app.capabilities, WindowsPushCapabilities::fallback());
    EXPECT_EQ(recorder.contexts(), QStringList{QStringLiteral("windows-push-capabilities")});
}

TEST_F(Bootstrap, ContainerCarriesTheStartupValues)
{
    const QUrl loginScreen(QStringLiteral("qrc:/qt/qml/Korvo/Auth/LoginScreen.qml"));
    // Only the login screen is registered, so the lookup of the settings screen further down shows
    // that a kind without a screen gives an empty URL.
    features.screens.registerScreen(routing::RouteKind::login, loginScreen);
    // The runtime text is looked up again below, which shows that the host's own answer travels
    // into the container.
    hostAnswers([](MethodResponder r) { r.success(stringMap({{"supported", Value(false)}, {"runtime", Value("2.2")}})); });
    auto started = start();
    ASSERT_TRUE(started.isSettled());
    (void)started.value();
    EXPECT_TRUE(recorder.contexts().isEmpty());
    ProviderContainer &c = *app.container;
    EXPECT_TRUE(c.read(appConfigProvider)->isProdConfig());
    // Compares pointers: the container must share the very store and log that start-up made, not
    // hold second instances.
    EXPECT_EQ(c.read(preferencesProvider), app.preferences);
    EXPECT_EQ(c.read(logProvider), app.log);
    EXPECT_FALSE(c.read(runningUnderTestHarnessProvider));
    // The providers hand out interfaces. The cast gives null if start-up installed another
    // implementation, so these checks pin the concrete types.
    EXPECT_NE(std::dynamic_pointer_cast<CognitoAuthService>(c.read(authServiceProvider)), nullptr);
    EXPECT_EQ(c.read(windowsPushDiagnosticsProvider), app.capabilities);
    EXPECT_EQ(c.read(windowsPushDiagnosticsProvider)->runtime, QStringLiteral("2.2"));
    auto push = std::dynamic_pointer_cast<WindowsPushService>(c.read(pushServiceProvider));
    ASSERT_NE(push, nullptr);
    EXPECT_EQ(push->refreshIntervalS(), 86400);
    EXPECT_FALSE(push->isSupported());
    EXPECT_NE(c.read(localNotifierProvider), nullptr);
    // The sources start-up builds on the backend and site clients.
    EXPECT_NE(std::dynamic_pointer_cast<TolvanFleetStatusSource>(c.read(fleetStatusSourceProvider)), nullptr);
    auto history = std::dynamic_pointer_cast<TolvanAlertHistorySource>(c.read(alertHistorySourceProvider));
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->maxPages(), 10);
    EXPECT_NE(std::dynamic_pointer_cast<TolvanAlertMuteSource>(c.read(alertMuteSourceProvider)), nullptr);
    auto alerts = std::dynamic_pointer_cast<GrafanaGoAlertSource>(c.read(alertSourceProvider));
    ASSERT_NE(alerts, nullptr);
    EXPECT_EQ(alerts->slug(), QString()); // no active site yet
    // What the features registered, as the app hands it over.
    EXPECT_EQ(c.read(routing::screenRegistryProvider)->screenFor(routing::RouteKind::login), loginScreen);
    EXPECT_TRUE(c.read(routing::screenRegistryProvider)->screenFor(routing::RouteKind::settings).isEmpty());
    // The device id was reconciled into both stores before the log was built.
    EXPECT_EQ(secure->values.value(QStringLiteral("korvo_device_id")).size(), 32);
}

TEST_F(Bootstrap, EscapedFailureReachesTheLogAndTheCollectorAndTheAppGoesOn)
{
    // Success without a value: start-up has to finish on an empty answer too.
    hostAnswers([](MethodResponder r) { r.success(); });
    auto started = start();
    ASSERT_TRUE(started.isSettled());
    (void)started.value();

    fireAndForget([]() -> QCoro::Task<> {
        // The co_return is never reached, but it makes the lambda a coroutine. Without it the
        // exception would leave the call itself, before fireAndForget() had a task to watch.
        throw std::runtime_error("pump 3 telemetry parse failed");
        co_return;
    }(), QStringLiteral("zone"));

    EXPECT_TRUE(logHas(*app.log, QStringLiteral("pump 3 telemetry parse failed")));
    // The report travels over a real local connection, which the virtual clock does not drive, so
    // the test has to wait for it.
    ASSERT_TRUE(collector.waitForRequests(1));
    const auto request = collector.requests().at(0);
    EXPECT_EQ(request.path, QStringLiteral("/api/7/store/"));
    EXPECT_TRUE(request.headers.value("x-sentry-auth").contains("sentry_key=testkey"));
    const QJsonObject event = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(event.value(u"environment").toString(), QStringLiteral("production"));
    // Searches the raw body, so the check does not depend on which field of the event holds the
    // message.
    EXPECT_TRUE(request.body.contains("pump 3 telemetry parse failed"));
    // Still running: the container answers.
    EXPECT_TRUE(app.container->read(appConfigProvider)->isProdConfig());
}

// End to end without a window: the dev backend's push for an alert goes to
// the host's loopback push stand-in, shows as a freedesktop notification on
// a private bus with our fake notification service, a click on it becomes
// the host's activation event, and the app's push service routes it to the
// alert at its site.
#include "bearerinterceptor.h"
#include "devbackendtest.h"
#include "devicepushroutes.h"
#include "demoalerts.h"

#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "core/push/deviceregistrar.h"
#include "features/admin/data/actingasinterceptor.h"

#include "core/push/pushservice.h"
#include "core/push/windowspushchannelbridge.h"
#include "eventchannel.h"
#include "notificationmodule.h"
#include "notifications/fakenotificationsbus.h"
#include "platform/linuxnotifications.h"
#include "platform/linuxprocess.h"
#include "platform/linuxpush.h"
#include "pushmodule.h"
#include "uidispatcher.h"
#include "wnsbridge.h"

#include "http/spin.h"
#include "router/locatedtarget.h"
#include "session/viewingas.h"

#include <korvo/channel/channels.h>

#include <QCoroTask>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Gives a fixed answer, so what the push module makes of it does not depend on the rights of the
// account that runs the tests.
class NotElevated final : public host::Elevation {
public:
    [[nodiscard]] bool IsElevated() override { return false; }
};

// Drops the callback it is handed, so work the push module puts on this timer does not run and
// neither test may wait for such work.
class NoTimer final : public host::PoolTimer {
public:
    void CreateTimer(std::function<void()>, std::chrono::milliseconds) override {}
};

} // namespace

TEST(PushToRoute, ABackendPushClickedOnTheDesktopOpensTheAlertAtItsSite)
{
    // Declared first because locals are destroyed in reverse order: the private bus outlives the
    // platform connected to it and all that is built on that platform.
    korvo::testing::FakeNotificationsBus bus{QStringLiteral(FAKE_NOTIFICATIONS)};
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();

    // The host, as start-up makes it on Linux.
    host::CreateUiDispatcher();
    host::FreedesktopNotificationPlatform toasts(bus.connect(u"host"_s));
    host::LoopbackPushPlatform standIn(toasts);
    host::LinuxPackageIdentity identity;
    NotElevated elevation;
    NoTimer timer;
    win::PushModule push(standIn, identity, elevation, timer, u"6f1c2a3b-0d4e-4f5a-8b6c-7d8e9fa0b1c2"_s);
    push.Initialize({});
    host::NotificationModule notifications(toasts);
    notifications.Register();
    channel::ChannelHub hub;
    // The host's end is attached before the app's end asks for anything, because the awaited
    // capabilities() and createChannel() calls below are answered from this side.
    host::WnsBridge hostBridge(push, notifications);
    hostBridge.AttachBridge(hub.hostSide());

    // The app's side of the bridge.
    WindowsPushChannelBridge bridge(hub.appSide());
    // waitFor runs an event loop until the task ends, so the answer can arrive although the test
    // itself is written as straight-line code.
    const WindowsPushCapabilities report = QCoro::waitFor(bridge.capabilities());
    WindowsPushService service(bridge, report, 86'400);
    ASSERT_FALSE(service.unavailableReason().has_value()) << report.toString().toStdString();
    std::vector<NavigationTarget> routes;
    // The listener writes to routes by reference. That is why routes is declared first: it is
    // destroyed after the subscription that could still write to it.
    const PushSubscription routing = service.deepLinkRoutes().listen([&](const NavigationTarget &t) { routes.push_back(t); });
    const QUrl channel(QCoro::waitFor(bridge.createChannel()));

    // The dev backend pushes alert 7 of site acme to this device's channel.
    dev::DemoAlert alert;
    // The slug and the id are what the last check looks for again: acme with 7 has to come out as
    // site acme and the path /alerts?alertId=7.
    alert.slug = u"acme"_s;
    alert.id = 7;
    alert.spec = {u"Chlorine residual low"_s, u"critical"_s, u"0.18 mg/L"_s, u"CL-2"_s, u"plant-overview"_s, 4};
    // Request and body both come from the backend's own builder, so the test posts what the
    // backend would send and not a hand-made copy that could drift from it.
    const dev::AlertPush delivery = dev::alertPush(channel, alert);
    QNetworkAccessManager network;
    // Keeps a proxy configured on the machine from taking the loopback request.
    network.setProxy(QNetworkProxy::NoProxy);
    // The reply is declared after its manager and so is deleted before it. In the other order the
    // manager would delete the reply as its child and the pointer would delete it again.
    std::unique_ptr<QNetworkReply> reply(network.post(delivery.request, delivery.body));
    // The reply finishes only while events are processed, so the test has to spin here instead of
    // blocking.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return reply->isFinished(); }));
    // When no HTTP answer came there is no status attribute and toInt() gives 0, so the printed
    // error string then tells the cause.
    ASSERT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200) << reply->errorString().toStdString();

    // The toast is on the desktop; a person clicks it.
    QJsonArray open;
    // The push being accepted does not mean the toast is already shown, so the bus is polled. The
    // array keeps the snapshot that ended the wait, and the id clicked below comes from that same
    // snapshot.
    ASSERT_TRUE(korvo::testing::spinUntil([&] {
        open = bus.state().value(u"open"_s).toArray();
        return !open.isEmpty();
    }));
    // The summary has to be the first text of the alert's spec, which shows that the content came
    // through the push and not only a signal that something happened.
    EXPECT_EQ(open[0][u"summary"_s].toString(), u"Chlorine residual low"_s);
    // Freedesktop notification ids are unsigned 32-bit numbers, while JSON hands the id over as an
    // int, hence the cast.
    ASSERT_TRUE(bus.click(static_cast<uint>(open[0][u"id"_s].toInt())));

    // The click comes back through the bus, the host and the bridge, so the route also arrives
    // later and has to be waited for.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return !routes.empty(); }));
    // Comparing the whole list also catches a click that is routed twice, which a look at the
    // first entry would miss.
    EXPECT_EQ(korvo::testing::locatedAll(routes), (QList<korvo::testing::LocatedTarget>{{u"acme"_s, u"/alerts?alertId=7"_s}}));
    // Detached while the hub and the modules still exist, before the locals start to go.
    hostBridge.DetachBridge();
}

// The app's registrar, with a view-as session active, registers the device
// with the dev backend; the backend's push for a new critical alert then
// reaches this run's channel, shows on the desktop, and its click routes.
class RegisteredPushToRoute : public korvo::test::DevBackendTest {
protected:
    // The base set-up comes first since the routes are built on its backend and identity. The
    // routes are added before listen(), and the CA is trusted before a test makes its first HTTPS
    // client.
    void SetUp() override
    {
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::DevicePushRoutes>(backend, *identity, store);
        listen();
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    }
    // Declared above the routes, which are built on it, so it is destroyed after them.
    dev::DemoAlertStore store;
    std::unique_ptr<dev::DevicePushRoutes> routes;
};

// Here the test posts no push itself. It goes through registration, then raises an alert in the
// store, and the backend must find the device's channel from what was registered.
TEST_F(RegisteredPushToRoute, TheRegisteredDeviceGetsTheBackendsPushAndItsClickOpensTheAlert)
{
    korvo::testing::FakeNotificationsBus bus{QStringLiteral(FAKE_NOTIFICATIONS)};
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    host::CreateUiDispatcher();
    host::FreedesktopNotificationPlatform toasts(bus.connect(u"host"_s));
    host::LoopbackPushPlatform standIn(toasts);
    // Not called identity as in the test above, because that name would hide the fixture's
    // identity server.
    host::LinuxPackageIdentity packageIdentity;
    NotElevated elevation;
    NoTimer timer;
    win::PushModule push(standIn, packageIdentity, elevation, timer, u"6f1c2a3b-0d4e-4f5a-8b6c-7d8e9fa0b1c2"_s);
    push.Initialize({});
    host::NotificationModule notifications(toasts);
    notifications.Register();
    channel::ChannelHub hub;
    host::WnsBridge hostBridge(push, notifications);
    hostBridge.AttachBridge(hub.hostSide());

    WindowsPushChannelBridge bridge(hub.appSide());
    const WindowsPushCapabilities report = QCoro::waitFor(bridge.capabilities());
    // Shared, unlike in the first test, because the registrar's services hold the push service as
    // well.
    auto service = std::make_shared<WindowsPushService>(bridge, report, 86'400);
    std::vector<NavigationTarget> routed;
    const PushSubscription routing =
        service->deepLinkRoutes().listen([&](const NavigationTarget &t) { routed.push_back(t); });

    // The backend client as the app's: the session's token and the view-as step.
    const QByteArray token = idTokenOf(demo.email);
    HttpClient::Chain chain{std::make_shared<korvo::test::BearerInterceptor>(token),
                            actingAsInterceptor([] { return std::optional(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s)); },
                                                {})};
    DeviceRegistrar::Services services;
    services.push = service;
    // The address uses the port the fixture's backend listens on, and the connection works because
    // SetUp trusted the dev CA.
    services.backend = HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), {}, chain, defaultTimerFactory());
    // A fixed id, so that the lookup in the backend's registrations below can ask for the same
    // device.
    services.deviceId = []() -> QCoro::Task<QString> { co_return u"0123456789abcdef0123456789abcdef"_s; };
    services.appVersion = []() -> QCoro::Task<std::optional<QString>> { co_return u"0.1.0"_s; };
    std::vector<PushRegistration> outcomes;
    services.onRegistration = [&](PushRegistration r) { outcomes.push_back(r); };
    // The services are moved in, so they can't be used after this line; the test keeps its own
    // shared pointer to the push service.
    DeviceRegistrar registrar(std::move(services));
    auto synced = Future<void>::fromTask(registrar.sync());
    // Settled only says that the sync has ended. Whether it worked is decided by the recorded
    // outcome on the next line.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return synced.isSettled(); }));
    // The whole vector is compared, so a second report of the same registration would fail as
    // well.
    ASSERT_EQ(outcomes, std::vector<PushRegistration>{PushRegistration::registered});
    const auto seen = routes->registrationOf(demo.email, u"0123456789abcdef0123456789abcdef"_s);
    ASSERT_TRUE(seen);
    // The stored address has to be the channel this run created, since a push sent to another
    // address would never reach this host.
    EXPECT_EQ(seen->value(u"channelUri"_s).toString(), service->lastChannelUri().value_or(QString()));
    EXPECT_EQ(seen->value(u"appVersion"_s).toString(), u"0.1.0"_s);

    // Raising the alert is the only trigger for the push. The store gives the alert its id, so the
    // expected path is built from alert.id and not from a fixed number.
    const dev::DemoAlert alert = store.raise(
        u"north-basin"_s, {u"Chlorine residual low"_s, u"critical"_s, u"0.18 mg/L"_s, u"CL-2"_s, u"plant-overview"_s, 4});
    QJsonArray open;
    ASSERT_TRUE(korvo::testing::spinUntil([&] {
        open = bus.state().value(u"open"_s).toArray();
        return !open.isEmpty();
    }));
    ASSERT_TRUE(bus.click(static_cast<uint>(open[0][u"id"_s].toInt())));
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return !routed.empty(); }));
    EXPECT_EQ(korvo::testing::locatedAll(routed),
              (QList<korvo::testing::LocatedTarget>{{u"north-basin"_s, u"/alerts?alertId=%1"_s.arg(alert.id)}}));
    hostBridge.DetachBridge();
}

// Clicks on toasts as the root view follows them, over a host's bridge: a
// click that launched the app while signed out, and a push for another site.
#include "shell/signedinapp.h"

#include "core/push/pushservice.h"
#include "core/push/windowspushchannelbridge.h"
#include "data/sites/activesiteprovider.h"
#include "features/shell/state/approuterprovider.h"
#include "features/shell/ui/rootviewmodel.h"
#include "routing/approuter.h"

#include <gtest/gtest.h>

#include <deque>

using namespace korvo;
using namespace korvo::channel;
using namespace Qt::StringLiterals;

namespace pushscenario {

// The host's side: toast clicks kept while the app does not listen, the
// oldest handed to initialActivation and the rest to the first listener.
struct ToastHost {
    // The hub is declared before the two channels because they are built from its host side.
    ChannelHub hub;
    MethodChannel methods{hub.hostSide(), "korvo/wns"};
    EventChannel events{hub.hostSide(), "korvo/wns/events"};
    std::unique_ptr<EventSink> sink;
    std::deque<std::string> queued;
    // Requests are counted even when the queue is empty, so a second request for the launch click
    // shows up in the count.
    int initialActivations = 0;

    ToastHost()
    {
        // The handlers capture `this`, so a host must stay at the address where it was
        // constructed.
        methods.setCallHandler([this](const MethodCall &call, MethodResponder r) {
            if (call.method != "initialActivation") {
                r.error("runtime", "not in this test");
                return;
            }
            ++initialActivations;
            // Success without a value tells the app that no click launched it.
            if (queued.empty()) {
                r.success();
                return;
            }
            r.success(Value(queued.front()));
            // The click handed over is removed, so the drain in `onListen` cannot deliver it a
            // second time.
            queued.pop_front();
        });
        EventChannel::StreamHandler handler;
        handler.onListen = [this](const Value &, std::unique_ptr<EventSink> s) {
            // The sink is stored before the drain because `click` sends only when there is one.
            // Without it `click` would put each entry back at the end and the loop would never
            // finish, which is also why the loop tests the sink on every round.
            sink = std::move(s);
            while (sink && !queued.empty()) {
                click(queued.front());
                queued.pop_front();
            }
            return std::optional<MethodError>();
        };
        handler.onCancel = [this](const Value &) {
            // With the sink gone, later clicks are queued again until the next listener arrives.
            sink.reset();
            return std::optional<MethodError>();
        };
        events.setStreamHandler(handler);
    }
    void click(const std::string &argument)
    {
        if (!sink) {
            queued.push_back(argument);
            return;
        }
        sink->success(stringMap({{"kind", Value("activation")}, {"argument", Value(argument)}}));
    }
};

// Construction plays a start of the app: clicks already waiting, then the app over the bridge,
// then the root view. Members are destroyed in reverse, so the host outlives the bridge, and the
// bridge outlives the app whose services use it.
struct BridgedApp {
    explicit BridgedApp(AuthState session, std::deque<std::string> clicksBeforeStart = {})
    {
        // The queue is filled before the app exists, so the click is already there when the app
        // asks for its initial activation.
        host.queued = std::move(clicksBeforeStart);
        WindowsPushCapabilities report;
        report.supported = true;
        report.packaged = true;
        app = std::make_unique<korvo::testing::SignedInApp>(
            std::move(session), std::make_shared<WindowsPushService>(bridge, report, 86400),
            std::make_shared<WindowsLocalNotifier>(bridge));
        view = std::make_unique<RootViewModel>();
        view->attachTo(*app->container);
        runPendingTurns();
    }
    // The view is attached to the app's container and has to go first; resetting it here keeps
    // that true whatever the order of the members.
    ~BridgedApp() { view.reset(); }
    [[nodiscard]] QString location() const { return app->container->read(appRouterProvider)->location(); }
    [[nodiscard]] QString site() const { return app->container->read(currentClientIdProvider).value_or(QString()); }

    ToastHost host;
    WindowsPushChannelBridge bridge{host.hub.appSide()};
    std::unique_ptr<korvo::testing::SignedInApp> app;
    std::unique_ptr<RootViewModel> view;
};

// The JSON is percent-encoded so that its own "=" and "&"-like characters cannot be read as part
// of the outer key=value form: "alertId=7" travels as "alertId%3D7". The key "c" carries the site
// and "l" the location.
const std::string ownToastOfPlantB = "payload=" + QUrl::toPercentEncoding(uR"({"c":"plant-b","l":"/alerts?alertId=7"})"_s).toStdString();

} // namespace pushscenario

using namespace pushscenario;

TEST(PushRoutingScenario, AToastThatLaunchedTheAppWhileSignedOutOpensItsAlertAfterSignInOnce)
{
    BridgedApp app(Unauthenticated{false}, {ownToastOfPlantB});
    EXPECT_TRUE(app.location().startsWith(u"/login"_s)) << app.location().toStdString();
    EXPECT_EQ(app.site(), u"plant-b"_s) << "the site is chosen at once";

    // The user who signs in has plant-b among the sites, so the choice made while signed out still
    // holds and the waiting location can open.
    app.app->session().become(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}, {u"plant-b"_s, FlRole::manager}}));
    runPendingTurns();
    EXPECT_EQ(app.location(), u"/alerts?alertId=7"_s);

    // Nothing routes it a second time: not the taps, not a later listen.
    app.app->container->read(appRouterProvider)->go(u"/dashboards"_s);
    // A second sign-out and sign-in is the moment at which a target that had been kept would open
    // again.
    app.app->session().become(Unauthenticated{false});
    runPendingTurns();
    app.app->session().become(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}));
    runPendingTurns();
    // Only the alert's location is ruled out; where the app lands instead is left open.
    EXPECT_NE(app.location(), u"/alerts?alertId=7"_s);
    EXPECT_EQ(app.host.initialActivations, 1);
}

TEST(PushRoutingScenario, APushForAnotherSiteChoosesThatSiteThenOpensTheAlert)
{
    BridgedApp app(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}, {u"plant-b"_s, FlRole::manager}}));
    // Starting from plant-a makes the switch to plant-b visible.
    app.app->container->read(currentClientIdProvider.notifier()).set(u"plant-a"_s);
    runPendingTurns();

    // This toast uses the other form of argument, plain pairs separated by semicolons, where the
    // location is built from the type and the alert id.
    app.host.click("type=alert;clientId=plant-b;alertId=9");
    runPendingTurns();
    EXPECT_EQ(app.site(), u"plant-b"_s);
    // The choice must be stored as well, not just held by the provider.
    EXPECT_EQ(readPersistedSiteSlug(*app.app->preferences), u"plant-b"_s);
    EXPECT_EQ(app.location(), u"/alerts?alertId=9"_s);

    // A malformed click and one whose dashboard uid would leave its segment
    // go nowhere, and the next click still works.
    app.host.click("type=alert;clientId=plant-a;alertId=%zz;junk");
    runPendingTurns();
    // The id "%zz" does not decode and is left out, so the click ends on the plain alert list:
    // "/alerts?alertId=9" becomes "/alerts".
    EXPECT_EQ(app.location(), u"/alerts"_s);
    // The uid decodes to "../../settings". The good click follows before any pending turn is run,
    // so the bad one must not hold up or replace what comes after it.
    app.host.click("clientId=plant-a;uid=..%2F..%2Fsettings");
    app.host.click("type=alert;clientId=plant-b;alertId=10");
    runPendingTurns();
    EXPECT_EQ(app.location(), u"/alerts?alertId=10"_s);
}

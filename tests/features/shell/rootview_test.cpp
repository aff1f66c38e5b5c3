// The root view's outside events: one device sync per sign-in edge, clicks on
// the app's notifications and deep links opening their locations (switching
// and storing the site they name), and the return to the foreground.
#include "shell/signedinapp.h"

#include "core/deeplinks/deeplinkresolver.h"
#include "core/push/deviceregistrar.h"
#include "core/push/devicepushstate.h"
#include "core/push/pushprompts.h"
#include "data/sites/activesiteprovider.h"
#include "features/shell/state/approuterprovider.h"
#include "features/shell/ui/rootviewmodel.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "push/fakepushservice.h"
#include "settle/windowshown.h"
#include "core/config/applifecycle.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

class RootView : public ::testing::Test {
protected:
    void open(korvo::testing::SignedInApp &app)
    {
        view = std::make_unique<RootViewModel>();
        view->attachTo(*app.container);
        runPendingTurns();
    }
    // The registrations the backend got, once every registration asked for has ended.
    static QList<korvo::testing::RecordedRequest> registrations(korvo::testing::SignedInApp &app)
    {
        const auto registrar = app.container->read(deviceRegistrarProvider);
        auto settled = Future<void>::fromTask(registrar->syncIfPermissionChanged());
        EXPECT_TRUE(korvo::testing::waitUntil([&] { return settled.isSettled(); }, u"the registrations ended"_s));
        QList<korvo::testing::RecordedRequest> posts;
        for (const auto &request : app.backend->requests()) {
            if (request.method == "POST" && request.path == u"/me/devices"_s)
                posts << request;
        }
        return posts;
    }
    std::shared_ptr<korvo::testing::FakePushService> push = std::make_shared<korvo::testing::FakePushService>();
    std::unique_ptr<RootViewModel> view;
};

TEST_F(RootView, EachSignInEdgeSyncsTheDeviceOnce)
{
    korvo::testing::SignedInApp app(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}), push);
    open(app); // a session restored at start-up counts as an edge
    EXPECT_EQ(registrations(app).size(), 1);
    EXPECT_EQ(push->tokenCalls, 1);
    EXPECT_EQ(app.container->read(pushRegistrationProvider), PushRegistration::registered);

    auto refreshed = korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}});
    app.session().become(refreshed); // a token refresh is no edge
    runPendingTurns();
    EXPECT_EQ(registrations(app).size(), 1);

    app.session().become(Unauthenticated{true});
    runPendingTurns();
    app.session().become(refreshed);
    runPendingTurns();
    EXPECT_EQ(registrations(app).size(), 2);
    EXPECT_EQ(push->tokenCalls, 2);
    view.reset();
}

TEST_F(RootView, ResumeWhileSignedOutRegistersNothingAndAChangedPermissionRegistersAgain)
{
    korvo::testing::SignedInApp app(Unauthenticated{false}, push);
    open(app);
    view->onResumeForPush();
    runPendingTurns();
    EXPECT_EQ(push->permissionReads, 0);
    EXPECT_TRUE(app.backend->requests().isEmpty());

    app.session().become(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}));
    runPendingTurns();
    EXPECT_EQ(registrations(app).size(), 1);
    view->onResumeForPush(); // the permission did not change
    EXPECT_EQ(registrations(app).size(), 1);

    push->permission = PushPermission::denied;
    view->onResumeForPush();
    const auto posts = registrations(app);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_TRUE(posts.at(1).body.contains(R"("notificationsEnabled":false)"));
    view.reset();
}

TEST_F(RootView, TheRootKeepsTheTokenRefreshesRunningAndEachNewTokenIsPosted)
{
    korvo::testing::SignedInApp app(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}), push);
    open(app);
    EXPECT_EQ(push->refreshListeners(), 1);
    push->refreshToken(u"http://127.0.0.1:1/wns/token-2"_s);
    const auto posts = registrations(app);
    ASSERT_EQ(posts.size(), 2);
    EXPECT_TRUE(posts.at(1).body.contains(R"("channelUri":"http://127.0.0.1:1/wns/token-2")"));
    view.reset();
    EXPECT_EQ(push->refreshListeners(), 0);
}

TEST_F(RootView, NotificationClickSwitchesAndStoresTheNamedSite)
{
    korvo::testing::SignedInApp app;
    open(app);
    const auto router = app.container->read(appRouterProvider);

    app.notifier->click(uR"({"l":"/alerts?show=critical","c":"plant-b"})"_s);
    runPendingTurns();
    EXPECT_EQ(app.container->read(currentClientIdProvider), u"plant-b"_s);
    EXPECT_EQ(readPersistedSiteSlug(*app.preferences), u"plant-b"_s);
    EXPECT_EQ(router->location(), u"/alerts?show=critical"_s);

    // Without a site only the location opens; a payload that does not decode is dropped.
    app.notifier->click(uR"({"l":"/dashboards"})"_s);
    app.notifier->click(u"not json"_s);
    runPendingTurns();
    EXPECT_EQ(app.container->read(currentClientIdProvider), u"plant-b"_s);
    EXPECT_EQ(router->location(), u"/dashboards"_s);
    view.reset();
}

// A notification's payload is outside input: a location that is not one of
// the app's, or a site the user does not have, opens nothing and stores nothing.
TEST_F(RootView, NotificationTargetsOutsideTheAppOrTheUsersSitesAreDropped)
{
    korvo::testing::SignedInApp app;
    open(app);
    const auto router = app.container->read(appRouterProvider);
    router->go(u"/dashboards"_s);
    const QString siteBefore = app.container->read(currentClientIdProvider).value_or(QString());
    for (const QString &payload : {uR"({"l":"7"})"_s, uR"({"l":"//team?tab=oncall"})"_s, uR"({"l":"/no/such/page"})"_s,
                                   uR"({"l":"/alerts","c":"someone-elses-site"})"_s}) {
        app.notifier->click(payload);
        runPendingTurns();
        EXPECT_EQ(router->location(), u"/dashboards"_s) << qPrintable(payload);
        EXPECT_EQ(app.container->read(currentClientIdProvider).value_or(QString()), siteBefore) << qPrintable(payload);
        EXPECT_NE(readPersistedSiteSlug(*app.preferences), u"someone-elses-site"_s);
    }
    view.reset();
}

TEST_F(RootView, DeepLinksAreFollowedEachTimeTheyArrive)
{
    korvo::testing::SignedInApp app;
    open(app);
    const auto router = app.container->read(appRouterProvider);
    const DeepLinkDomains domains = buildDeepLinkDomains();
    const QUrl siteLink(u"https://plant-b."_s + domains.makerDomain + u"/d/abc"_s);
    for (int i = 0; i < 2; ++i) {
        router->go(u"/settings"_s);
        app.links->send(siteLink);
        runPendingTurns();
        EXPECT_EQ(router->location(), u"/dashboards/d/abc"_s);
    }
    EXPECT_EQ(app.container->read(currentClientIdProvider), u"plant-b"_s);
    app.links->send(QUrl(u"https://"_s + domains.shortLinkDomain + u"/x"_s));
    runPendingTurns();
    EXPECT_EQ(router->currentBranch(), 2);
    view.reset();
}

// On the desktop, focus moving to another window and back (alt-tab) is no
// return of the app: nothing is read again. The window coming back from
// minimized is, once.
TEST_F(RootView, AltTabIsNoResumeButAWindowBackFromMinimizedIs)
{
    korvo::testing::SignedInApp app(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}), push);
    QQuickWindow window;
    window.resize(320, 240);
    window.show();
    ASSERT_TRUE(korvo::testing::exposed(&window));
    view = std::make_unique<RootViewModel>(window.contentItem());
    const auto dropView = qScopeGuard([&] { view.reset(); }); // before the window takes its items
    view->attachTo(*app.container);
    runPendingTurns();
    (void)registrations(app);
    QList<AppLifecycleState> states;
    auto keep = app.container->listen(appLifecycleProvider,
                                      [&](const AppLifecycleState &state) { states.append(state); });
    const int reads = push->permissionReads;
    auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    ASSERT_NE(gui, nullptr);

    for (int i = 0; i < 3; ++i) {
        Q_EMIT gui->applicationStateChanged(Qt::ApplicationInactive);
        runPendingTurns();
        Q_EMIT gui->applicationStateChanged(Qt::ApplicationActive);
        runPendingTurns();
    }
    EXPECT_TRUE(states.isEmpty()) << "alt-tab changed the lifecycle " << states.size() << " times";
    EXPECT_EQ(push->permissionReads, reads);

    window.showMinimized();
    Q_EMIT gui->applicationStateChanged(Qt::ApplicationInactive);
    runPendingTurns();
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last(), AppLifecycleState::hidden);
    window.showNormal();
    Q_EMIT gui->applicationStateChanged(Qt::ApplicationActive);
    runPendingTurns();
    EXPECT_EQ(states, (QList<AppLifecycleState>{AppLifecycleState::hidden, AppLifecycleState::resumed}));
    EXPECT_EQ(push->permissionReads, reads + 1);
}

// A full-screen recorder belongs to the page and site it was opened on. A
// tapped notification that opens another page, or the same page of another
// site, moves the place, and the root closes what was opened over it; a
// navigation that keeps both does not.
TEST_F(RootView, ScenarioATappedNotificationMovesThePlaceTheRecorderBelongsTo)
{
    korvo::testing::SignedInApp app;
    open(app);
    const auto router = app.container->read(appRouterProvider);
    router->go(u"/dashboards/d/abc"_s);
    korvo::testing::settleUntilQuiet();
    QSignalSpy moved(view.get(), &RootViewModel::placeChanged);

    router->go(u"/dashboards/d/abc"_s);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(moved.count(), 0) << "the same page of the same site";

    app.notifier->click(uR"({"l":"/dashboards/d/abc","c":"plant-b"})"_s);
    korvo::testing::settleUntilQuiet();
    ASSERT_EQ(app.container->read(currentClientIdProvider), u"plant-b"_s);
    EXPECT_EQ(moved.count(), 1) << "the same page of another site";

    app.notifier->click(uR"({"l":"/alerts?show=critical"})"_s);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(moved.count(), 2) << "another page";
    view.reset();
}

} // namespace

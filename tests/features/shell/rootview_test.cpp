// The root view's outside events: one device sync per sign-in edge, clicks on
// the app's notifications and deep links opening their locations (switching
// and storing the site they name), and the return to the foreground.
#include "shell/signedinapp.h"

#include "core/deeplinks/deeplinkresolver.h"
#include "core/push/deviceregistrar.h"
#include "data/sites/activesiteprovider.h"
#include "features/shell/state/approuterprovider.h"
#include "features/shell/ui/rootviewmodel.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

using Op = DeviceRegistrar::Operation;

class RootView : public ::testing::Test {
protected:
    void open(korvo::testing::SignedInApp &app)
    {
        view = std::make_unique<RootViewModel>();
        view->attachTo(*app.container);
        runPendingTurns();
    }
    static QList<Op> operations(korvo::testing::SignedInApp &app)
    {
        return app.container->read(deviceRegistrarProvider)->operations();
    }
    std::unique_ptr<RootViewModel> view;
};

TEST_F(RootView, EachSignInEdgeSyncsTheDeviceOnce)
{
    korvo::testing::SignedInApp app;
    open(app); // a session restored at start-up counts as an edge
    EXPECT_EQ(operations(app), QList<Op>{Op::sync});

    auto refreshed = korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}});
    app.session().become(refreshed); // a token refresh is no edge
    runPendingTurns();
    EXPECT_EQ(operations(app), QList<Op>{Op::sync});

    app.session().become(Unauthenticated{true});
    runPendingTurns();
    app.session().become(refreshed);
    runPendingTurns();
    EXPECT_EQ(operations(app), (QList<Op>{Op::sync, Op::sync}));
    view.reset();
}

TEST_F(RootView, ResumeWhileSignedOutRegistersNothing)
{
    korvo::testing::SignedInApp app(Unauthenticated{false});
    open(app);
    view->onResumeForPush();
    runPendingTurns();
    EXPECT_TRUE(operations(app).isEmpty());

    app.session().become(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}));
    runPendingTurns();
    view->onResumeForPush();
    runPendingTurns();
    EXPECT_EQ(operations(app), (QList<Op>{Op::sync, Op::syncIfPermissionChanged}));
    view.reset();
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

} // namespace

// The developer section inside the running app: its card's "View logs" row
// opens the log viewer at "/settings/developer/logs".
#include "shell/signedinapp.h"

#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/log/logprovider.h"
#include "features/admin/ui/registeradminsettings.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/ui/registersettings.h"
#include "features/shell/state/approuterprovider.h"
#include "qml/qmlfixture.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace korvo;
using namespace Qt::StringLiterals;

// Walks the path a user takes, through the app's real routes, so it covers both the row's click
// and the registration of the page it leads to.
TEST(DeveloperRoute, TheCardsRowOpensTheLogViewer)
{
    // The log is made by the test and handed to the app with one entry in it, so the viewer shows
    // its list instead of the empty text.
    auto log = std::make_shared<AppLog>();
    log->info(u"started"_s);
    korvo::testing::SignedInApp app{
        korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}),
        {},
        {},
        {
            overrideWithValue(appConfigProvider, std::shared_ptr<const AppConfig>(std::make_shared<FixedConfig>(
                                                     u"https://api.test"_s, u"p"_s, u"t"_s, u"s"_s))),
            overrideWithValue(logProvider, log),
        }};
    // Both sets of pages are registered before the router is read and the app is shown.
    registerSettings(*app.registries);
    registerAdminSettings(*app.registries);
    app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    attachContainer(&qml.engine, app.container.get());
    const std::shared_ptr<routing::AppRouter> router = app.container->read(appRouterProvider);
    routing::RouterView::attachRouter(&qml.engine, router.get());
    // The clock is virtual, so a transition ends only when it is advanced; the passes around it
    // handle what comes before and after.
    const auto settle = [&] {
        (void)korvo::testing::settleUntilQuiet();
        app.clock.advance(1000); // route transitions end
        (void)korvo::testing::settleUntilQuiet();
    };
    qml.settler = settle;
    ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(700, 800)));

    // The developer page is pushed on top of "/settings", so the stack is as it would be after
    // opening it from there.
    router->go(u"/settings"_s);
    router->push(u"/settings/developer"_s);
    settle();
    ASSERT_TRUE(qml.visibleItem(u"developer-view-logs-row"_s));
    qml.click(u"developer-view-logs-row"_s);
    EXPECT_EQ(router->location(), u"/settings/developer/logs"_s);
    EXPECT_TRUE(qml.visibleItem(u"dev-logs-view"_s));
    EXPECT_TRUE(qml.visibleItem(u"dev-logs-list"_s));

    // The window is cleared and settled first, while the container and router its items use are
    // still attached.
    qml.clear();
    settle();
    attachContainer(&qml.engine, nullptr);
    routing::RouterView::attachRouter(&qml.engine, nullptr);
}

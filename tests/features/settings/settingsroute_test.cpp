// The settings screen inside the running app: the router hands it the
// section of "/settings/<id>", its back link pops to the hub, and a hub row
// opens its section.
#include "shell/signedinapp.h"
#include "settingstestsections.h"

#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include "ui/viewmodel/containerscope.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/ui/registersettings.h"
#include "features/shell/state/approuterprovider.h"
#include "routing/approuter.h"
#include "routing/featureregistries.h"
#include "routing/ui/routerview.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>


using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

class SettingsRouteScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerSettings(*app.registries);
        test::registerTestSettingsSections(app.registries->settings);
        // Pages enter and leave at once: clicks land where the picture is.
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [this] { settle(); };
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(700, 800)));
    }
    void TearDown() override
    {
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
    }
    void settle()
    {
        (void)korvo::testing::settleUntilQuiet();
        app.clock.advance(1000); // route transitions end
        (void)korvo::testing::settleUntilQuiet();
    }
    [[nodiscard]] QQuickItem *shown(const QString &name) const { return qml.visibleItem(name); }
    void click(const QString &name) { qml.click(name); }

    korvo::testing::SignedInApp app;
    std::shared_ptr<routing::AppRouter> router;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(SettingsRouteScreen, SectionPageFromTheRouteBackLinkPopsAndHubRowsOpenSections)
{
    router->go(u"/settings"_s);
    router->push(u"/settings/security"_s);
    settle();
    QQuickItem *title = shown(u"settings-header-title"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), u"Sign-in & verification"_s);

    click(u"settings-back-link"_s);
    EXPECT_EQ(router->location(), u"/settings"_s);
    ASSERT_TRUE(shown(u"settings-hub"_s));

    click(u"settings-row-notifications"_s);
    EXPECT_EQ(router->location(), u"/settings/notifications"_s);
}

namespace {

// Whether the window's focus is on `item` or inside it.
bool focusWithin(const QQuickItem *item, const QQuickWindow *window)
{
    for (const QQuickItem *at = window->activeFocusItem(); at; at = at->parentItem()) {
        if (at == item)
            return true;
    }
    return false;
}

} // namespace

// With the keyboard alone: Tab reaches a hub row, Return opens its section,
// Tab reaches the back link and Return comes back to the hub; Shift+Tab
// walks back the way it came.
TEST_F(SettingsRouteScreen, KeysAloneOpenASectionFromTheHubAndComeBack)
{
    router->go(u"/settings"_s);
    settle();
    QQuickWindow *window = qml.window.get();
    window->requestActivate();
    const auto tabTo = [&](const QString &name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        for (int step = 0; step < 60; ++step) {
            if (QQuickItem *target = shown(name); target && focusWithin(target, window))
                return true;
            QTest::keyClick(window, Qt::Key_Tab, modifiers);
            settle();
        }
        return false;
    };

    ASSERT_TRUE(tabTo(u"settings-row-notifications"_s));
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(router->location(), u"/settings/notifications"_s);

    ASSERT_TRUE(tabTo(u"settings-back-link"_s, Qt::ShiftModifier)) << "back up from the page's content";
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(router->location(), u"/settings"_s);
    ASSERT_TRUE(shown(u"settings-hub"_s));
    EXPECT_TRUE(tabTo(u"settings-row-notifications"_s)) << "the hub takes the keys again";
}

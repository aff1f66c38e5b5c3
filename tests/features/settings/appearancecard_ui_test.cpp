// The appearance card inside the running app: a person turns the wall-mount
// display on with keys alone and the overview becomes the board; the row is
// offered only while the appearance is dark on a window of 600 and more.
#include "shell/signedinapp.h"

#include "qml/qmlfixture.h"
#include "settle/settle.h"

#include "features/settings/state/reducemotion.h"
#include "features/settings/ui/registersettings.h"
#include "features/shell/state/approuterprovider.h"
#include "features/shell/ui/appshellmodel.h"
#include "routing/approuter.h"
#include "routing/featureregistries.h"
#include "routing/ui/routerview.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Runs the whole signed-in app in a QML window. The tests act through keys, the router and the
// preference notifiers, then check which items are visible.
class AppearanceCardScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The settings sections are registered before the router is read and the window is shown,
        // so the settings page has them from its first frame.
        registerSettings(*app.registries);
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        // Lets the QML fixture settle in the same way as the tests, including the clock step that
        // ends a route transition.
        qml.settler = [this] { settle(); };
    }
    void TearDown() override
    {
        // The window goes first, while the container and the router it is attached to still exist;
        // what that leaves pending is then run out.
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
    }
    void settle()
    {
        (void)korvo::testing::settleUntilQuiet();
        // Work has to settle on both sides of the step: the first round lets a transition start
        // its timers, and the second runs what those timers set off.
        app.clock.advance(1000); // route transitions end
        (void)korvo::testing::settleUntilQuiet();
    }
    void showSettings(int width)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, so the tests check
        // for the items they need afterwards.
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(width, 900)));
        router->go(u"/settings"_s);
        settle();
        qml.drawn();
    }
    // Presses Tab until the target has the focus, 60 times at most. It returns false for a null
    // target and for one the focus never reaches, so a row missing from the tab order fails
    // instead of looping.
    bool tabTo(QQuickItem *target)
    {
        for (int i = 0; i < 60 && target && !target->hasActiveFocus(); ++i) {
            QTest::keyClick(qml.window.get(), Qt::Key_Tab);
            settle();
        }
        return target && target->hasActiveFocus();
    }
    [[nodiscard]] AppShellModel *shell() const
    {
        // Null until something is shown, which is why the test asserts it before asking for the
        // layout.
        return qml.shown() ? qml.shown()->findChild<AppShellModel *>() : nullptr;
    }

    // Declared before the router and the QML fixture, so it is destroyed after both.
    korvo::testing::SignedInApp app;
    std::shared_ptr<routing::AppRouter> router;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(AppearanceCardScreen, WallMountDisplayTurnedOnByKeysMakesTheOverviewTheBoard)
{
    showSettings(1300);
    // The two panes open on the appearance section.
    QQuickItem *wallMount = qml.visibleItem(u"appearance-wall-mount"_s);
    ASSERT_TRUE(wallMount);
    EXPECT_FALSE(wallMount->property("value").toBool());

    ASSERT_TRUE(tabTo(wallMount));
    // Space goes to whichever item has the focus, so this also shows that Tab really brought the
    // keyboard to the row.
    QTest::keyClick(qml.window.get(), Qt::Key_Space);
    settle();
    EXPECT_TRUE(app.container->read(wallMountPrefProvider));
    // Looked up again instead of using the old pointer, so the checks hold for the row that is on
    // screen now.
    EXPECT_TRUE(qml.visibleItem(u"appearance-wall-mount"_s)->property("value").toBool());
    EXPECT_TRUE(qml.visibleItem(u"appearance-wall-mount"_s)->hasActiveFocus()) << "the row stays where it was";

    router->go(u"/"_s);
    settle();
    ASSERT_TRUE(shell());
    EXPECT_EQ(shell()->layout(), AppShellModel::Layout::WallMount);
    // The board takes the whole window: neither the rail nor the header may stay visible.
    EXPECT_FALSE(qml.visibleItem(u"korvo-shell-rail"_s));
    EXPECT_FALSE(qml.visibleItem(u"korvo-shell-header"_s));
}

TEST_F(AppearanceCardScreen, TheWallMountRowNeedsTheDarkAndAWideWindow)
{
    // Turned on from the start, so a missing row can only come from the width or the appearance,
    // not from the preference being off.
    app.container->read(wallMountPrefProvider.notifier()).isEnabled(true);

    // The hub shows the card inline, without the row on a narrow window.
    showSettings(599);
    // The card and a neighbouring row are asserted first. Otherwise the missing wall-mount row
    // could just mean that the card was not shown at all.
    ASSERT_TRUE(qml.visibleItem(u"appearance-card"_s));
    ASSERT_TRUE(qml.visibleItem(u"appearance-reduce-motion"_s));
    EXPECT_FALSE(qml.visibleItem(u"appearance-wall-mount"_s));

    // Shows the app again at the wide size; the container and its preferences carry over.
    showSettings(1300);
    EXPECT_TRUE(qml.visibleItem(u"appearance-wall-mount"_s));

    // The width stays at 1300 here, so the appearance alone takes the row away, and going back to
    // dark alone returns it.
    app.container->read(appearanceModeProvider.notifier()).mode(AppearanceMode::light);
    settle();
    EXPECT_FALSE(qml.visibleItem(u"appearance-wall-mount"_s));
    EXPECT_TRUE(app.container->read(wallMountPrefProvider)) << "hiding the row keeps the preference";

    app.container->read(appearanceModeProvider.notifier()).mode(AppearanceMode::dark);
    settle();
    EXPECT_TRUE(qml.visibleItem(u"appearance-wall-mount"_s));
}

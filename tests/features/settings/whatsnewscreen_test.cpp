// The what's-new screen inside the running app: a sign-in on a device that
// last saw release 84 opens it over the shell with releases 86 and 85, the
// keyboard alone continues, and only a new sign-in (not a refreshed token)
// considers it again.
#include "shell/signedinapp.h"

#include "core/device/appversion.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/ui/registersettings.h"
#include "features/settings/ui/whatsnewscreenmodel.h"
#include "features/shell/state/approuterprovider.h"
#include "qml/qmlfixture.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Has to match the app's key: SetUp() stores the starting point under it, and the tests read back
// what "Continue" recorded.
const QString whatsNewScreenSeqKey = u"whats_new_last_seen_seq"_s;

class WhatsNewScreenInApp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Everything the QML needs is put in place before showApp() loads it: the settings
        // screens, the stored release, the container and the router. The stored 84 must come first
        // as well, because showing the app is already enough to open the screen.
        registerSettings(*app.registries);
        app.preferences->setInt(whatsNewScreenSeqKey, 84);
        app.container->read(reduceMotionProvider.notifier()).isEnabled(true);
        attachContainer(&qml.engine, app.container.get());
        router = app.container->read(appRouterProvider);
        routing::RouterView::attachRouter(&qml.engine, router.get());
        // The QML helpers settle through this hook. Using the fixture's own settle() makes them
        // wait for route transitions too, so a location can be checked right after a click.
        qml.settler = [this] { settle(); };
    }
    void TearDown() override
    {
        // The QML goes first, while the container and the router it is attached to still exist.
        // Settling then runs whatever the clearing has queued.
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
    }
    bool showApp(QSize size)
    {
        return qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), size) != nullptr;
    }
    void settle()
    {
        (void)korvo::testing::settleUntilQuiet();
        // The first pass lets pending work start its transitions, the virtual clock carries them
        // past their end, and the second pass handles what their ending set off.
        app.clock.advance(1000); // route transitions end
        (void)korvo::testing::settleUntilQuiet();
    }
    void become(AuthState next)
    {
        app.session().become(std::move(next));
        settle();
    }
    // Null both when the screen is not visible and when its property holds another type, so
    // callers assert the result before using it.
    [[nodiscard]] WhatsNewScreenModel *screenModel() const
    {
        QQuickItem *screen = qml.visibleItem(u"whats-new-screen"_s);
        return screen ? screen->property("viewModel").value<WhatsNewScreenModel *>() : nullptr;
    }
    [[nodiscard]] bool focusWithin(const QQuickItem *item) const
    {
        // Walks up from the focused item, because the focus may sit on an item inside the control
        // instead of on the control itself. With no focused item the loop does not run and the
        // answer is false.
        for (const QQuickItem *at = qml.window->activeFocusItem(); at; at = at->parentItem()) {
            if (at == item)
                return true;
        }
        return false;
    }

    // The order of the members matters: the QML fixture is declared last and so destroyed first,
    // ahead of the router and the app it shows.
    korvo::testing::SignedInApp app{korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}), {}, {},
                                    {overrideWithValue(appVersionProvider, u"2.3.0 (86)"_s)}};
    std::shared_ptr<routing::AppRouter> router;
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST_F(WhatsNewScreenInApp, ASignInShowsTheUnseenReleasesAndTheKeyboardContinues)
{
    ASSERT_TRUE(showApp(QSize(1300, 800)));
    // No sign-in was triggered by hand: a session that is already signed in when the app appears
    // counts as one.
    ASSERT_EQ(router->location(), u"/whats-new"_s);
    EXPECT_TRUE(router->shellShown()) << "pushed over the shell";
    EXPECT_EQ(app.featureViews->passkeyOffers, 0) << "the next step waits";

    WhatsNewScreenModel *model = screenModel();
    ASSERT_TRUE(model);
    const QList<WhatsNewLine> lines = model->state().lines;
    // One line each for releases 86 and 85. A line added to either note changes this count and the
    // positions below.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0).sequence, 86) << "newest first";
    EXPECT_EQ(lines.at(1).sequence, 85);
    EXPECT_EQ(lines.at(1).text, builtInReleaseNotes().at(84).lines.at(0));
    QQuickItem *version = qml.visibleItem(u"whats-new-version"_s);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->property("text").toString(), u"Fernlo 2.3.0 (86)"_s);
    QQuickItem *second = qml.visibleItem(u"whats-new-line-1"_s);
    ASSERT_TRUE(second);
    EXPECT_TRUE(qml.itemIn(second, u"whats-new-divider"_s, true)) << "a divider between releases";
    QQuickItem *first = qml.visibleItem(u"whats-new-line-0"_s);
    ASSERT_TRUE(first);
    EXPECT_FALSE(qml.itemIn(first, u"whats-new-divider"_s, true));

    // Centred, at most 720 wide.
    QQuickItem *button = qml.visibleItem(u"whats-new-continue"_s);
    ASSERT_TRUE(button);
    // Mapped to the scene, because the button's own coordinates are relative to its parent. A 720
    // wide column in a 1300 wide window starts at (1300 - 720) / 2 = 290.
    const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_DOUBLE_EQ(place.width(), 720);
    EXPECT_DOUBLE_EQ(place.left(), (1300 - 720) / 2.0);
    qml.picture(u"whatsnew"_s, u"wide"_s);

    // The window has to be active before any item in it can hold the active focus, which the check
    // below and the key press rely on.
    qml.window->requestActivate();
    settle();
    EXPECT_TRUE(focusWithin(button)) << "Continue has the keyboard at once";
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    settle();
    EXPECT_EQ(router->location(), u"/"_s) << "popped back to the shell";
    EXPECT_EQ(app.preferences->getInt(whatsNewScreenSeqKey), 86);
    // Continuing does not take up the step that was held back. The offer comes with the next
    // sign-in, as the end of this test shows.
    EXPECT_EQ(app.featureViews->passkeyOffers, 0);

    // The next sign-in shows nothing and goes on to its next step.
    become(Unauthenticated{false});
    become(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}));
    EXPECT_NE(router->location(), u"/whats-new"_s);
    EXPECT_EQ(app.featureViews->passkeyOffers, 1);
}

TEST_F(WhatsNewScreenInApp, ARefreshedTokenIsNoSignIn)
{
    ASSERT_TRUE(showApp(QSize(480, 800)));
    ASSERT_EQ(router->location(), u"/whats-new"_s);
    qml.picture(u"whatsnew"_s, u"compact"_s);
    router->pop(); // left without "Continue": nothing recorded
    settle();
    ASSERT_EQ(router->location(), u"/"_s);

    // The session changes without passing through a signed-out state. Release 84 is still the
    // stored one, so the screen would be due; it stays away only because this is no sign-in.
    become(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}})); // the same user, a new token
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_EQ(app.preferences->getInt(whatsNewScreenSeqKey), 84);

    become(Unauthenticated{false});
    // The signed-out state in between is what makes this a new sign-in. As 84 was never replaced,
    // the same releases are due again.
    become(korvo::testing::signedInWith({{u"plant-a"_s, FlRole::manager}}));
    EXPECT_EQ(router->location(), u"/whats-new"_s) << "a new sign-in shows it again";
}

TEST_F(WhatsNewScreenInApp, ContinueWithNothingToPopGoesHome)
{
    // Replaces the 84 from SetUp() and has to come before showApp(), where the decision is made.
    app.preferences->setInt(whatsNewScreenSeqKey, 86); // nothing opens it by itself
    ASSERT_TRUE(showApp(QSize(900, 700)));
    router->go(u"/whats-new"_s);
    settle();
    // Makes sure the click below takes the path without a page underneath; with one there, it
    // would only test popping.
    ASSERT_FALSE(router->canPop());
    qml.click(u"whats-new-continue"_s);
    EXPECT_EQ(router->location(), u"/"_s);
    EXPECT_TRUE(router->shellShown());
}

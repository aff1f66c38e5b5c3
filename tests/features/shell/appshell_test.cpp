// The shell on the virtual clock: the 15 s slide of the time window, the
// stale branches after a site switch, the preset refresh, the layouts by
// window width, and pictures of the shell at three widths.
#include "shell/signedinapp.h"

#include "ui/viewmodel/containerscope.h"
#include "data/sites/activesiteprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "design_system/fonts/korvofonts.h"
#include "domain/session/signinkeeping.h"
#include "features/shell/state/approuterprovider.h"
#include "features/shell/ui/appshellmodel.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "render/offscreenrender.h"
#include "settle/settle.h"
#include "routing/ui/routerview.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/appearance/wallmountpref.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QQmlEngine>
#include <QSignalSpy>


using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = std::make_unique<AppShellModel>();
        model->attachTo(*app.container);
        router = app.container->read(appRouterProvider);
        runPendingTurns();
    }
    void TearDown() override { model.reset(); }
    void chooseSite(const QString &slug)
    {
        app.container->read(currentClientIdProvider.notifier()).set(slug);
        runPendingTurns();
    }
    [[nodiscard]] TimeRange window() const { return app.container->read(timeRangeProvider); }
    // Shows the whole app in the fixture's window at the overview; true when
    // the shell stands around it.
    [[nodiscard]] bool showShellAtHome(korvo::testing::QmlFixture &qml)
    {
        attachContainer(&qml.engine, app.container.get());
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [] { (void)korvo::testing::settleUntilQuiet(); };
        if (!qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(1300, 800)))
            return false;
        router->go(u"/"_s);
        qml.settle();
        return qml.visibleItem(u"korvo-shell-rail"_s) != nullptr;
    }

    korvo::testing::SignedInApp app;
    std::unique_ptr<AppShellModel> model;
    std::shared_ptr<routing::AppRouter> router;
};

TEST_F(Shell, SlidesTheTimeWindowEvery15SecondsOnceItIsDue)
{
    model->selectPreset(u"1h"_s);
    const QDateTime end = window().to;
    app.clock.advance(45'000); // three ticks: the end is not yet 60 s old
    EXPECT_EQ(window().to, end);
    app.clock.advance(15'000);
    EXPECT_EQ(window().to, end.addSecs(60));
    EXPECT_EQ(model->timeRangeKey(), u"1h"_s); // a slid preset window keeps matching
}

TEST_F(Shell, RefreshEndsAPresetWindowNowButLeavesACustomOne)
{
    model->selectPreset(u"24h"_s);
    app.clock.advance(10'000);
    model->refresh();
    EXPECT_EQ(window().to, app.clock.nowUtc().toLocalTime());

    TimeRange custom = window();
    custom.from = custom.from.addMSecs(1); // one millisecond off: no preset
    app.container->read(timeRangeProvider.notifier()).setRelative(std::chrono::milliseconds(custom.durationMs() - 1));
    runPendingTurns();
    EXPECT_EQ(model->timeRangeKey(), QString());
    const QDateTime before = window().to;
    app.clock.advance(5'000);
    model->refresh();
    EXPECT_EQ(window().to, before);
}

TEST_F(Shell, SwitchingSitesSendsBranchesShownForTheOldSiteToTheirRoots)
{
    chooseSite(u"plant-a"_s);
    router->go(u"/dashboards/d/abc"_s);
    router->go(u"/"_s);
    chooseSite(u"plant-b"_s); // switched from the overview, which then opens
    router->go(u"/"_s);
    EXPECT_TRUE(model->branches().isStale(1));
    EXPECT_FALSE(model->branches().isStale(0));

    model->select(1); // Dashboards opens at its root
    EXPECT_EQ(router->location(), u"/dashboards"_s);
    router->go(u"/dashboards/d/xyz"_s);
    model->select(0);
    model->select(1); // no longer stale: resumes where it was left
    EXPECT_EQ(router->location(), u"/dashboards/d/xyz"_s);
    model->select(1); // a second tap returns to the root
    EXPECT_EQ(router->location(), u"/dashboards"_s);
}

TEST_F(Shell, ChoosingASiteMakesItCurrentThroughTheInstalledSwitcher)
{
    EXPECT_TRUE(model->siteSwitchable());
    EXPECT_EQ(model->sites().size(), 2);
    router->go(u"/alerts"_s);
    model->selectSite(u"plant-b"_s);
    runPendingTurns();
    EXPECT_EQ(app.featureViews->selected, QStringList{u"plant-b"_s});
}

TEST_F(Shell, RailFromMediumWindowsAndTheBottomBarBelow)
{
    using L = AppShellModel::Layout;
    EXPECT_EQ(model->layoutFor(599), L::Compact);
    EXPECT_EQ(model->layoutFor(600), L::RailMedium);
    EXPECT_EQ(model->layoutFor(1199), L::RailMedium);
    EXPECT_EQ(model->layoutFor(1200), L::RailExpanded);
}

// The board is the overview alone: turning the preference on, moving between
// branches or narrowing the window re-lays the shell without a width change
// (a layout read only at a width left the header and rail around the board).
TEST_F(Shell, TheBoardDropsTheShellsChromeWhereverItIsTurnedOn)
{
    using L = AppShellModel::Layout;
    chooseSite(u"plant-a"_s);
    QSignalSpy relaid(model.get(), &AppShellModel::layoutChanged);
    model->setWindowWidth(1300);
    router->go(u"/"_s);
    runPendingTurns();
    EXPECT_EQ(model->layout(), L::RailExpanded);

    app.container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    runPendingTurns();
    EXPECT_EQ(model->layout(), L::WallMount);
    const qsizetype afterBoard = relaid.size();
    EXPECT_GE(afterBoard, 2);

    router->go(u"/alerts"_s); // the board is the overview's only
    runPendingTurns();
    EXPECT_EQ(model->layout(), L::RailExpanded);
    router->go(u"/"_s);
    runPendingTurns();
    EXPECT_EQ(model->layout(), L::WallMount);
    model->setWindowWidth(599);
    EXPECT_EQ(model->layout(), L::Compact);
    model->setWindowWidth(1300);
    app.container->read(appearanceModeProvider.notifier()).mode(AppearanceMode::light);
    runPendingTurns();
    EXPECT_EQ(model->layout(), L::RailExpanded) << "a light appearance ends the board";
    EXPECT_EQ(relaid.size(), afterBoard + 5);
}

// In the window: with the board on, the overview fills the window; no
// header, rail or second clock stands around it.
TEST_F(Shell, TheBoardFillsTheWindowAlone)
{
    chooseSite(u"plant-a"_s);
    korvo::testing::QmlFixture qml;
    ASSERT_TRUE(showShellAtHome(qml));

    app.container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    qml.settle();
    EXPECT_FALSE(qml.visibleItem(u"korvo-shell-rail"_s));
    EXPECT_FALSE(qml.visibleItem(u"korvo-shell-header"_s));
    QQuickItem *content = qml.visibleItem(u"korvo-shell-content"_s);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->mapToScene(QPointF(0, 0)), QPointF(0, 0));

    app.container->read(wallMountPrefProvider.notifier()).isEnabled(false);
    qml.settle();
    EXPECT_TRUE(qml.visibleItem(u"korvo-shell-rail"_s));
    EXPECT_TRUE(qml.visibleItem(u"korvo-shell-header"_s));
}

// The shell's views load when the shell first shows: signed out, the
// sign-in page stands alone; signed in again, the shell comes back whole,
// its rail and header over the router's home.
TEST_F(Shell, ComesBackWholeAfterASignOutAndASignIn)
{
    chooseSite(u"plant-a"_s);
    korvo::testing::QmlFixture qml;
    ASSERT_TRUE(showShellAtHome(qml));

    const AuthState signedIn = app.container->read(authProvider).value();
    app.session().become(Unauthenticated{true});
    qml.settle();
    EXPECT_FALSE(router->shellShown());
    EXPECT_FALSE(qml.visibleItem(u"korvo-shell-rail"_s));
    EXPECT_TRUE(router->location().startsWith(u"/login"_s)) << router->location().toStdString();
    EXPECT_TRUE(qml.visibleItem(u"korvo-full-window"_s));

    app.session().become(signedIn);
    qml.settle();
    EXPECT_TRUE(router->shellShown());
    EXPECT_TRUE(qml.visibleItem(u"korvo-shell-rail"_s));
    EXPECT_TRUE(qml.visibleItem(u"korvo-shell-header"_s));
    EXPECT_FALSE(router->location().startsWith(u"/login"_s)) << router->location().toStdString();
}

TEST_F(Shell, PicturesAtThreeWidths)
{
    ASSERT_TRUE(ds::registerDesignSystemFonts());
    chooseSite(u"plant-a"_s);
    QQmlEngine engine;
    attachContainer(&engine, app.container.get());
    routing::RouterView::attachRouter(&engine, router.get());
    const QString out = QString::fromLocal8Bit(qgetenv("KORVO_TEST_TMP")) + u"/shell"_s;
    for (const int width : {599, 800, 1300}) {
        const QImage image = korvo::testing::renderItemToImage(
            engine, QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(width, 700));
        ASSERT_FALSE(image.isNull()) << width;
        QDir().mkpath(out);
        image.save(out + u"/shell-%1.png"_s.arg(width));
    }
}

} // namespace

namespace {

// The sign-in lands in memory only (a keyring that cannot keep it): the shell
// says so once per run, on its snack bar.
TEST_F(Shell, SaysOnceThatTheSignInIsNotKept)
{
    QSignalSpy messages(model.get(), &AppShellModel::message);
    runPendingTurns();
    EXPECT_EQ(messages.count(), 0) << "kept sign-ins need no word";

    SignInKeepingNotifier &keeping = app.container->read(signInKeepingProvider.notifier());
    keeping.keptInMemoryOnly();
    runPendingTurns();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), u"Your sign-in won't be kept after Fernlo closes."_s);

    // A renewal kept in memory again, and a shell made anew after a new sign-in.
    keeping.keptInMemoryOnly();
    runPendingTurns();
    model = std::make_unique<AppShellModel>();
    QSignalSpy again(model.get(), &AppShellModel::message);
    model->attachTo(*app.container);
    runPendingTurns();
    EXPECT_EQ(messages.count() + again.count(), 1);
}

TEST_F(Shell, ASignInKeptInMemoryBeforeTheShellShowsIsToldWhenItShows)
{
    model.reset();
    app.container->read(signInKeepingProvider.notifier()).keptInMemoryOnly();
    runPendingTurns();
    model = std::make_unique<AppShellModel>();
    QSignalSpy messages(model.get(), &AppShellModel::message);
    model->attachTo(*app.container);
    EXPECT_EQ(messages.count(), 0) << "not while the shell is still being made";
    runPendingTurns();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.at(0).at(0).toString(), signInNotKeptNotice());
}

} // namespace

// The notice over the real shell: the shared snack bar shows the one line,
// then goes on its own, and a shell shown again says nothing more.
TEST(ShellNotice, TheSnackBarShowsTheLineOnceOverTheShell)
{
    korvo::testing::SignedInApp app;
    const korvo::testing::DelayTimersOn delayTimers{app.clock}; // the snack bar's four seconds
    app.container->read(signInKeepingProvider.notifier()).keptInMemoryOnly();
    const std::shared_ptr<routing::AppRouter> router = app.container->read(appRouterProvider);
    {
        korvo::testing::QmlFixture qml({.appFonts = true});
        attachContainer(&qml.engine, app.container.get());
        routing::RouterView::attachRouter(&qml.engine, router.get());
        qml.settler = [] { (void)korvo::testing::settleUntilQuiet(); };
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(1300, 800)));
        const QQuickItem *line = qml.visibleItem(u"korvo-snackbar-text"_s);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->property("text").toString(), signInNotKeptNotice());
        qml.picture(u"shell"_s, u"sign-in-not-kept"_s);
        app.clock.advance(4'000);
        qml.settle();
        EXPECT_FALSE(qml.visibleItem(u"korvo-snackbar-text"_s));

        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
        ASSERT_TRUE(qml.show(QUrl(u"qrc:/qt/qml/Korvo/App/qml/KorvoApp.qml"_s), QSize(1300, 800)));
        EXPECT_FALSE(qml.visibleItem(u"korvo-snackbar-text"_s));
        qml.clear();
        (void)korvo::testing::settleUntilQuiet();
    }
}

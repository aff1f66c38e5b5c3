// The plant overview turned into the wall-mount board holds the screen through
// the desktop's screen saver, and "Exit board" gives it back: the command
// center on the site data stack in a window, a private D-Bus session (see
// tests/CMakeLists.txt) with a fake screen saver, and the wake lock watched
// as the shell watches it.
#include "commandcenterfixture.h"

#include "core/config/applifecycle.h"
#include "core/device/screensaverwakelock.h"
#include "features/overview/ui/wallmountboardmodel.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/state/settingsshellfeeds.h"
#include "features/settings/state/wallmount.h"
#include "data/shellfeeds/shellfeeds.h"
#include "design_system/motion/korvomotionsettings.h"
#include "rendering/recorder/recorderpaintlayers.h"
#include "ui/appearance/wallmountpref.h"

#include "fakescreensaver.h"

using namespace korvo;
using namespace korvo::cctest;
using namespace Qt::StringLiterals;
using korvo::testing::FakeScreenSaver;
using korvo::testing::ScreenSaverCall;

namespace {

class WallMountBoardWakeLock : public CommandCenterFixture {
protected:
    [[nodiscard]] WallMountBoardModel *board() const
    {
        return qml.shown() ? qml.shown()->findChild<WallMountBoardModel *>() : nullptr;
    }
    QList<ScreenSaverCall> callsOnceSettled(int count)
    {
        EXPECT_TRUE(korvo::testing::waitUntil([&] { return fake.calls().size() >= count && !lock->pending(); },
                                              u"the screen saver's calls"_s));
        fake.flush(QDBusConnection::sessionBus());
        return fake.calls();
    }

    FakeScreenSaver fake;
    std::shared_ptr<ScreenSaverWakeLockService> lock = std::make_shared<ScreenSaverWakeLockService>(korvo::testing::wakeLockTestApp, korvo::testing::wakeLockTestReason);
};

} // namespace

TEST_F(WallMountBoardWakeLock, TheBoardHoldsTheScreenAndExitBoardGivesItBack)
{
    if (!fake.connected())
        GTEST_SKIP() << "needs a private session bus (run through ctest)";
    ASSERT_TRUE(fake.serve());
    extraOverrides.push_back(overrideWithValue(wakeLockServiceProvider, std::shared_ptr<WakeLockService>(lock)));
    makeContainer();
    // The root view's part (its window is shown), which this window has not.
    container->read(appWindowShownProvider.notifier()).set(true);
    auto watched = container->listen(wallMountWakeLockProvider, [](std::monostate) {});

    showScreen(1600, {}, 1000);
    ASSERT_TRUE(waitForPage());
    EXPECT_FALSE(model()->state().board);
    EXPECT_TRUE(callsOnceSettled(0).isEmpty()) << "the page holds nothing";

    // On with the dark appearance: the overview becomes the board.
    container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return waitForPage() && board() && board()->state().cellCount > 0; }));
    qml.settle();
    EXPECT_TRUE(qml.visibleItem(u"wall-mount-board"_s));
    const ScreenSaverCall inhibit = FakeScreenSaver::inhibit(41);
    EXPECT_EQ(callsOnceSettled(1), QList<ScreenSaverCall>({inhibit}));

    // New readings keep the one hold.
    clock->advance(120'000);
    container->read(timeRangeProvider.notifier()).slideIfDue();
    ASSERT_TRUE(waitForPage());
    EXPECT_EQ(callsOnceSettled(1), QList<ScreenSaverCall>({inhibit}));

    // "Exit board" turns the preference off and gives the cookie back.
    QQuickItem *exit = qml.visibleItem(u"board-exit"_s);
    ASSERT_TRUE(exit);
    qml.click(exit);
    qml.settle();
    EXPECT_FALSE(container->read(wallMountPrefProvider));
    EXPECT_TRUE(waitUntil([&] { return qml.visibleItem(u"overview-composition"_s) != nullptr; }));
    const ScreenSaverCall unInhibit = FakeScreenSaver::unInhibit(41);
    EXPECT_EQ(callsOnceSettled(2), QList<ScreenSaverCall>({inhibit, unInhibit}));
    EXPECT_FALSE(lock->holding());
}

namespace {

// Motion left on, as a person without the preference sees it.
class ReduceMotionAcrossTheOverview : public CommandCenterFixture {
protected:
    ReduceMotionAcrossTheOverview()
        : CommandCenterFixture(false)
    {
    }
    // The breathing pen tips among the items drawn (delegates included).
    [[nodiscard]] int breathingTips() const { return breathingBelow(qml.shown()); }
    static int breathingBelow(const QQuickItem *item)
    {
        int breathing = 0;
        if (const auto *tip = qobject_cast<const RecorderPenTipLayer *>(item))
            breathing += tip->breathing() ? 1 : 0;
        for (const QQuickItem *child : item->childItems())
            breathing += breathingBelow(child);
        return breathing;
    }
    [[nodiscard]] bool drifting() const
    {
        QQuickItem *drift = qml.visibleItem(u"board-burn-in-drift"_s);
        return drift && drift->property("running").toBool();
    }
};

} // namespace

// Reduce motion turned on in the settings reaches the root's motion switch and
// stops the recorder's breathing pen tips and the board's drift in the same
// turn, and turning it off starts them again.
TEST_F(ReduceMotionAcrossTheOverview, TurningItOnStopsTheRecordersAndTheBoardsMotionAtOnce)
{
    for (Override &feed : settingsShellFeeds())
        extraOverrides.push_back(std::move(feed));
    makeContainer();
    // The root view's part: the shell's motion feed drives the engine's switch.
    ds::KorvoMotionSettings *motion = ds::KorvoMotionSettings::forEngine(&qml.engine);
    auto rootMotion = container->listen(shellReduceMotionProvider, [motion](const bool &on) { motion->setReduceMotion(on); }, true);

    showScreen(1600, {}, 3000);
    ASSERT_TRUE(waitForPage());
    ASSERT_TRUE(waitUntil([&] { return breathingTips() > 0; })) << "the live trend tips breathe";
    container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    ASSERT_TRUE(waitUntil([&] { return drifting() && breathingTips() > 0; })) << "the board drifts";

    container->read(reduceMotionProvider.notifier()).isEnabled(true);
    runPendingTurns();
    EXPECT_TRUE(motion->disableAnimations());
    EXPECT_FALSE(drifting());
    EXPECT_EQ(breathingTips(), 0);

    container->read(reduceMotionProvider.notifier()).isEnabled(false);
    runPendingTurns();
    EXPECT_TRUE(drifting());
    EXPECT_GT(breathingTips(), 0);
}

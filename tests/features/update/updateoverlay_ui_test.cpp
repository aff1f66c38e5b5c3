// The update overlay as a person meets it, in a window under the offscreen
// platform with the updater on a fake update host: the strip while the
// installer downloads (and when it stalls, with its retry), the "Update
// ready" dialog with "Later" and "Install & reopen" by mouse and keys, and
// the code-push banner, which never shows beside the installer's dialog.
#include "features/update/ui/updateoverlaymodel.h"
#include "features/update/state/desktopupdateprovider.h"
#include "features/update/state/desktopupdater.h"

#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "core/update/codepush.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"
#include "updatetestbed.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QQuickItem>
#include <QTest>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;
using korvo::test::UpdateTestbed;

namespace {

// 30,008 bytes, so the 400 delivered in the stall test are plainly a partial file.
const QByteArray kOverlayPackage = QByteArray("!<arch>\n") + QByteArray(30'000, 'o');

// A code-push runtime whose patch is staged and waits for a restart.
class StagedPatchRuntime final : public CodePushRuntime {
public:
    [[nodiscard]] bool available() const override { return true; }
    QCoro::Task<std::optional<int>> currentPatch() override { co_return 3; }
    // The answer is the same whatever is passed in, so the banner's condition holds from the first
    // query and update() has nothing to do.
    QCoro::Task<CodePushUpdateStatus> checkForUpdate(QString) override { co_return CodePushUpdateStatus::restartRequired; }
    QCoro::Task<> update(QString) override { co_return; }
};

// Each test publishes a release, calls start() and then drives everything by advancing the bed's
// clock. The updater in the container is the same object the test holds, so its state can be
// compared directly with what the window shows.
class UpdateOverlayUi : public ::testing::Test {
protected:
    void start(bool patchWaits)
    {
        updater = bed.makeUpdater();
        // Both overrides are needed: with another clock, advance() would not reach the overlay's
        // timers, and with another updater the window would not follow the bed's host.
        std::vector<Override> overrides{overrideClock(bed.clock), overrideWithValue(desktopUpdaterProvider, updater)};
        if (patchWaits)
            overrides.push_back(overrideWithValue(codePushUpdaterProvider,
                                                  std::shared_ptr<CodePushRuntime>(std::make_shared<StagedPatchRuntime>())));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // Attached before the overlay is created, so its first bindings already see the overrides.
        attachContainer(&qml.engine, container.get());
        ASSERT_NE(qml.showSource("import QtQuick\nimport Korvo.Update\nUpdateOverlay {}", QSize(1000, 700)), nullptr);
    }
    void TearDown() override
    {
        // The scene goes first, and the work this leaves queued then runs while the container, the
        // updater and the bed still exist.
        qml.clear();
        settleUntilQuiet();
    }
    [[nodiscard]] bool shown(const QString &name) const { return qml.visibleItem(name) != nullptr; }
    [[nodiscard]] QString textOf(const QString &name) const
    {
        QQuickItem *item = qml.visibleItem(name);
        // An absent or hidden item gives an empty text, so a comparison fails with a message
        // instead of a crash.
        return item ? item->property("text").toString() : QString();
    }
    [[nodiscard]] DesktopUpdateState state() const { return container->read(desktopUpdateProvider); }
    // Draws a frame on each poll so the scene keeps up with the state, and also waits for the
    // check to end, so a test never moves the clock in the middle of one. While a download is
    // meant to be running, use waitUntil() instead, as busy would hold this one back.
    bool waitFor(const std::function<bool()> &done, const QString &what)
    {
        return waitUntil([&] {
            qml.drawn(1);
            return done() && !updater->busy();
        }, what);
    }
    void advance(qint64 ms)
    {
        bed.clock->advance(ms);
        qml.settle();
    }

    // Members are destroyed from the last to the first, so the QML engine goes before the
    // container it points to, and the container before the updater and the bed. Keep this order.
    UpdateTestbed bed;
    std::shared_ptr<DesktopUpdater> updater;
    std::unique_ptr<ProviderContainer> container;
    QmlFixture qml{QmlFixtureOptions{.appFonts = true, .reduceMotion = true}};
};

} // namespace

TEST(UpdateOverlayLayering, TheBannerNeedsTheIdlePhase)
{
    using P = DesktopUpdatePhase;
    struct Case {
        DesktopUpdateState installer;
        bool patch;
        UpdateOverlayLayers layers;
    };
    // Layers not named in a row are expected to be off, so each row also states what must not
    // show. The second installer field is the snooze: a snoozed ready phase shows nothing, even
    // with a patch waiting, because the phase is still not idle.
    const Case cases[] = {
        {{P::idle, false}, false, {}},
        {{P::idle, false}, true, {.banner = true}},
        {{P::downloading, false}, true, {.strip = true}},
        {{P::stalled, false}, true, {.strip = true, .stalled = true}},
        {{P::ready, false}, true, {.dialog = true}},
        {{P::ready, true}, true, {}},
        {{P::ready, true}, false, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(updateOverlayLayers(c.installer, c.patch), c.layers) << int(c.installer.phase) << c.installer.snoozed << c.patch;
}

TEST_F(UpdateOverlayUi, TheStripShowsTheDownloadAndItsStallThenTheDialogAsksLaterOrInstall)
{
    bed.publish(kOverlayPackage);
    // Only the package's answer is replaced; the manifest from publish() still offers build 41
    // with the digest of the full package.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {200, kOverlayPackage, 400});
    start(false);
    EXPECT_FALSE(shown(u"update-downloading-strip"_s));
    // Hidden, the strip's row is not made (no texts laid out at start), and
    // the bar is as tall as it is with the row in either state, so it slides
    // in from the same place.
    EXPECT_EQ(qml.item(u"update-downloading-text"_s), nullptr);
    // item() also finds hidden items, while shown() counts only visible ones, so the bar can be
    // measured before it appears.
    QQuickItem *bar = qml.item(u"update-downloading-strip"_s);
    ASSERT_NE(bar, nullptr);
    const qreal hiddenHeight = bar->height();
    // A y of minus its own height puts the hidden bar exactly above the window's top edge.
    EXPECT_DOUBLE_EQ(bar->y(), -hiddenHeight);

    advance(10'000);
    // The fixture's waitFor() would never finish here, as the updater stays busy while the
    // download hangs. Waiting for the 400 bytes also makes sure that the last data has arrived
    // before the stall limit is run out.
    ASSERT_TRUE(waitUntil([&] {
        qml.drawn(1);
        const QStringList folders = bed.downloadFolders();
        return shown(u"update-downloading-strip"_s) && !folders.isEmpty()
            && QFileInfo(bed.settings.tempRoot + u'/' + folders.first() + u"/Fernlo-2.3.1.deb"_s).size() == 400;
    }, u"strip while downloading"_s));
    EXPECT_EQ(textOf(u"update-downloading-text"_s), u"Downloading update\u2026"_s);
    EXPECT_FALSE(shown(u"update-retry"_s));
    EXPECT_DOUBLE_EQ(bar->height(), hiddenHeight);

    // The download stops delivering: the strip says so and offers a retry.
    advance(bed.settings.stallTimeoutMs);
    ASSERT_TRUE(waitFor([&] { return shown(u"update-retry"_s); }, u"stalled strip"_s));
    EXPECT_EQ(textOf(u"update-downloading-text"_s), u"The update download stalled."_s);
    EXPECT_DOUBLE_EQ(bar->height(), hiddenHeight);
    qml.picture(u"update"_s, u"strip-stalled"_s);
    // The full package has to be in place before the click, because the retry asks for it again.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {200, kOverlayPackage, -1});
    qml.click(u"update-retry"_s);
    ASSERT_TRUE(waitFor([&] { return shown(u"update-ready-dialog"_s); }, u"ready dialog"_s));
    EXPECT_FALSE(shown(u"update-downloading-strip"_s));
    EXPECT_EQ(textOf(u"update-ready-title"_s), u"Update ready"_s);
    EXPECT_EQ(textOf(u"update-ready-body"_s),
              u"A new version of Fernlo has been downloaded. It installs in a few seconds \u2014 the app will close and "
              u"reopen itself to finish."_s);

    qml.picture(u"update"_s, u"ready-dialog"_s);
    // The barrier takes the click and nothing happens: the user must choose.
    QTest::mouseClick(qml.window.get(), Qt::LeftButton, {}, QPoint(20, 650));
    qml.settle();
    EXPECT_TRUE(shown(u"update-ready-dialog"_s));

    qml.click(u"update-later"_s);
    EXPECT_FALSE(shown(u"update-ready-dialog"_s));
    // "Later" changes only the snooze; the phase stays ready and the installer stays on disk.
    EXPECT_EQ(state(), (DesktopUpdateState{DesktopUpdatePhase::ready, true}));
    // The snooze lasts 900,000 ms, which is 15 minutes, and the dialog has to stay away until the
    // very last millisecond.
    advance(900'000 - 1);
    EXPECT_FALSE(shown(u"update-ready-dialog"_s));
    advance(1);
    qml.drawn();
    ASSERT_TRUE(shown(u"update-ready-dialog"_s));

    // Back again, by keys: Later has the focus, Tab moves to Install & reopen.
    QQuickItem *install = qml.visibleItem(u"update-install"_s);
    ASSERT_NE(install, nullptr);
    EXPECT_TRUE(qml.visibleItem(u"update-later"_s)->hasActiveFocus());
    QTest::keyClick(qml.window.get(), Qt::Key_Tab);
    EXPECT_TRUE(install->hasActiveFocus());
    QTest::keyClick(qml.window.get(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return bed.launcher->relaunches == 1; }, u"installer ran"_s));
    // Compared before the last 400 ms run, while the updater still holds the installer's path.
    EXPECT_EQ(bed.installerArguments(), (QStringList{u"apt-get"_s, u"install"_s, u"-y"_s, *updater->readyInstaller()}));
    advance(400);
    EXPECT_EQ(bed.launcher->exitCodes, QList<int>{0});
}

TEST_F(UpdateOverlayUi, InstallAndReopenByMouseKeepsTheDialogWhenTheInstallerFails)
{
    bed.publish(kOverlayPackage);
    start(false);
    advance(10'000);
    ASSERT_TRUE(waitFor([&] { return shown(u"update-ready-dialog"_s); }, u"ready dialog"_s));
    QFile(bed.dir.filePath(u"fail"_s)).open(QIODevice::WriteOnly);
    qml.click(u"update-install"_s);
    // The count goes up when an install starts, not when it ends, so installing() has to be false
    // as well before the failure is certain.
    ASSERT_TRUE(waitUntil([&] { return bed.launcher->installs == 1 && !updater->installing(); }, u"installer failed"_s));
    qml.drawn();
    EXPECT_TRUE(shown(u"update-ready-dialog"_s));
    EXPECT_TRUE(bed.launcher->exitCodes.isEmpty());

    QFile::remove(bed.dir.filePath(u"fail"_s));
    // The same button works again without a new download, as the failure left the updater in the
    // ready phase.
    qml.click(u"update-install"_s);
    ASSERT_TRUE(waitUntil([&] { return bed.launcher->relaunches == 1; }, u"installer ran"_s));
    advance(400);
    EXPECT_EQ(bed.launcher->exitCodes, QList<int>{0});
}

TEST_F(UpdateOverlayUi, TheCodePushBannerWaitsForTheIdlePhaseAndDismissesUntilPlacedAgain)
{
    bed.publish(kOverlayPackage, u"2.3.1"_s, 40);  // nothing newer for now
    start(true);
    advance(10'000);
    ASSERT_TRUE(waitFor([&] { return shown(u"update-banner"_s); }, u"banner"_s));
    EXPECT_EQ(textOf(u"update-banner-body"_s), u"Restart Fernlo to apply the latest version."_s);
    qml.picture(u"update"_s, u"code-push-banner"_s);
    QQuickItem *dismiss = qml.visibleItem(u"update-banner-dismiss"_s);
    ASSERT_NE(dismiss, nullptr);
    {
        // Delay timers follow the virtual clock only inside this block, so 500 ms of it bring up
        // the tooltip without a real wait.
        const DelayTimersOn delays(*bed.clock);
        qml.hover(dismiss);
        advance(500);
        EXPECT_TRUE(qml.tooltipTexts().contains(u"Dismiss"_s));
    }
    qml.click(dismiss);
    EXPECT_FALSE(shown(u"update-banner"_s));

    // A newer installer: while it downloads and once it is ready, no banner.
    bed.publish(kOverlayPackage, u"2.3.1"_s, 41);
    // This takes the clock to 120,500 ms since the start, by which time a later check has found
    // build 41.
    advance(110'000);
    ASSERT_TRUE(waitFor([&] { return shown(u"update-ready-dialog"_s); }, u"ready dialog"_s)) << bed.events.join(u',').toStdString() << bed.host.requestedPaths().join(u',').toStdString();
    EXPECT_FALSE(shown(u"update-banner"_s));
    // Snoozing takes the dialog away but does not bring the banner back.
    qml.click(u"update-later"_s);
    EXPECT_FALSE(shown(u"update-banner"_s)) << "snoozed is still the ready phase";
}

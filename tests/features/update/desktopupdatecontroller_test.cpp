// The on-screen phase of an installer update on the virtual clock: the first
// check 10 s after the controller is built and then every 120 s, "Later"
// holding the dialog back 900 s, a failed or stalled download, and the
// controller's end.
#include "features/update/state/desktopupdateprovider.h"
#include "features/update/state/desktopupdater.h"

#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"

#include "settle/settle.h"
#include "updatetestbed.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::test::UpdateTestbed;
using korvo::testing::settleUntilQuiet;
using korvo::testing::waitUntil;

namespace {

// Drives the update controller inside a provider container, with a virtual clock and a local
// update host in place of the real ones. A test publishes a release, advances the clock until a
// check falls due, waits for the updater's own work to finish and then reads the phase or counts
// the requests. Clock time and network work are separate, so a step that starts a request needs
// both an advance and a wait. Phases are recorded by listeners, which see changes only.
const QByteArray kControllerPackage = QByteArray("!<arch>\n") + QByteArray(20'000, 'p');
// One request for this path stands for one update check, so the tests count checks by it.
const QString kManifestPath = u"/linux/production/manifest.json"_s;

class UpdateController : public ::testing::Test {
protected:
    void SetUp() override
    {
        updater = bed.makeUpdater();
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideClock(bed.clock),
            overrideWithValue(desktopUpdaterProvider, updater),
        });
        // Listening builds the controller, so its ten seconds start here. A test can still publish
        // its release afterwards, before the first check falls due.
        watched = container->listen(desktopUpdateProvider, [](const DesktopUpdateState &) {});
    }
    [[nodiscard]] DesktopUpdateState state() const { return container->read(desktopUpdateProvider); }
    DesktopUpdateController &controller() { return container->read(desktopUpdateProvider.notifier()); }
    void advance(qint64 ms)
    {
        // Settling lets the work started by the timers run. It does not promise that a download
        // has ended, which is why callers wait for that separately.
        bed.clock->advance(ms);
        settleUntilQuiet();
    }
    bool waitForPhase(DesktopUpdatePhase phase)
    {
        // The phase alone is not enough: the updater may still be busy when it shows, and the next
        // step of a test should start from an idle one.
        return waitUntil([&] { return state().phase == phase && !updater->busy(); }, u"update phase"_s);
    }

    // Members are destroyed from the last to the first: the subscription, then the container, the
    // updater and the test bed. Keep this order, as each one uses those above it.
    UpdateTestbed bed;
    std::shared_ptr<DesktopUpdater> updater;
    std::unique_ptr<ProviderContainer> container;
    Subscription watched;
};

} // namespace

TEST_F(UpdateController, ChecksAfterTenSecondsThenEveryTwoMinutes)
{
    bed.publish(kControllerPackage, u"2.3.1"_s, 40);  // nothing newer
    EXPECT_EQ(state(), (DesktopUpdateState{DesktopUpdatePhase::idle, false}));
    // One millisecond short of ten seconds there must be no request. The next millisecond brings
    // the first.
    advance(9'999);
    EXPECT_EQ(bed.host.count(kManifestPath), 0);
    advance(1);
    ASSERT_TRUE(waitUntil([&] { return bed.host.count(kManifestPath) == 1 && !updater->busy(); }));
    // Nothing newer while idle changes nothing on screen.
    EXPECT_EQ(state(), (DesktopUpdateState{DesktopUpdatePhase::idle, false}));
    // The clock stands at 10,000 ms and moves to 119,999. The second check comes at 120,000, so
    // the two minutes count from the building of the controller and not from the first check.
    advance(120'000 - 10'000 - 1);
    EXPECT_EQ(bed.host.count(kManifestPath), 1);
    advance(1);
    ASSERT_TRUE(waitUntil([&] { return bed.host.count(kManifestPath) == 2 && !updater->busy(); }));
    advance(120'000);
    ASSERT_TRUE(waitUntil([&] { return bed.host.count(kManifestPath) == 3 && !updater->busy(); }));
    EXPECT_EQ(state().phase, DesktopUpdatePhase::idle);
}

TEST_F(UpdateController, LaterHoldsTheDialogBackFifteenMinutesEachTime)
{
    bed.publish(kControllerPackage);
    QList<DesktopUpdatePhase> seen;
    // The idle phase at the start is not recorded, so the list begins with downloading.
    auto phases = container->listen(desktopUpdateProvider, [&](const DesktopUpdateState &s) { seen << s.phase; });
    advance(10'000);
    ASSERT_TRUE(waitForPhase(DesktopUpdatePhase::ready));
    EXPECT_EQ(seen, (QList<DesktopUpdatePhase>{DesktopUpdatePhase::downloading, DesktopUpdatePhase::ready}));
    EXPECT_FALSE(state().snoozed);

    // The second round shows that "Later" can be chosen again and holds for the full time again.
    for (int round = 0; round < 2; ++round) {
        controller().snooze();
        EXPECT_EQ(state(), (DesktopUpdateState{DesktopUpdatePhase::ready, true}));
        // At 899,999 ms the dialog is still held back, and at 900,000 it returns. The phase stays
        // ready throughout.
        advance(900'000 - 1);
        EXPECT_TRUE(state().snoozed) << round;
        advance(1);
        EXPECT_EQ(state(), (DesktopUpdateState{DesktopUpdatePhase::ready, false})) << round;
    }
    // Ready stays ready: the periodic checks fetch nothing more.
    bed.host.clearRequests();
    // Four minutes cover two periodic checks. Not even the manifest is asked for.
    advance(240'000);
    EXPECT_TRUE(bed.host.requestedPaths().isEmpty());
}

TEST_F(UpdateController, AFailedDownloadSlidesBackToIdleAndTheNextCheckTriesAgain)
{
    bed.publish(kControllerPackage);
    // Only the package fails. The manifest still offers the release, so the controller gets as far
    // as downloading before it slides back.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {500, "busy", -1});
    QList<DesktopUpdatePhase> seen;
    auto phases = container->listen(desktopUpdateProvider, [&](const DesktopUpdateState &s) { seen << s.phase; });
    advance(10'000);
    // Waiting for the idle phase would prove nothing, since it is also the phase at the start. Two
    // recorded changes show that the download began and ended.
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2 && !updater->busy(); }));
    EXPECT_EQ(seen, (QList<DesktopUpdatePhase>{DesktopUpdatePhase::downloading, DesktopUpdatePhase::idle}));

    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {200, kControllerPackage, -1});
    // 10,000 and 110,000 ms make 120,000, the next periodic check. Nothing calls retry, so that
    // check alone starts the new download.
    advance(110'000);
    ASSERT_TRUE(waitForPhase(DesktopUpdatePhase::ready));
}

TEST_F(UpdateController, AStalledDownloadShowsAndRetriesAtOnce)
{
    bed.publish(kControllerPackage);
    // The last value is where the answer stops: 500 of 20,008 bytes arrive and then nothing more.
    // The -1 used elsewhere sends the whole body.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {200, kControllerPackage, 500});
    advance(10'000);
    ASSERT_TRUE(waitUntil([&] { return state().phase == DesktopUpdatePhase::downloading; }));
    // Once the first bytes arrived the stall clock runs from them.
    ASSERT_TRUE(waitUntil([&] {
        // There may be no folder yet on the first polls, so the list is checked before its first
        // entry is used. Advancing before the 500 bytes are on disk could start the stall time
        // from the wrong moment.
        const QStringList folders = bed.downloadFolders();
        return !folders.isEmpty()
            && QFileInfo(bed.settings.tempRoot + u'/' + folders.first() + u"/Fernlo-2.3.1.deb"_s).size() == 500;
    }));
    advance(bed.settings.stallTimeoutMs);
    ASSERT_TRUE(waitForPhase(DesktopUpdatePhase::stalled));

    // The full answer has to be in place before retry, which downloads again at once without the
    // clock moving.
    bed.host.serve(QString::fromLatin1(korvo::test::kPackagePath), {200, kControllerPackage, -1});
    controller().retry();
    ASSERT_TRUE(waitForPhase(DesktopUpdatePhase::ready));
    EXPECT_FALSE(state().snoozed);
}

TEST_F(UpdateController, EndingTheContainerStopsTheTimersAndUnbinds)
{
    bed.publish(kControllerPackage, u"2.3.1"_s, 40);
    controller();  // built
    // The subscription belongs to the container, so it is let go first.
    watched = {};
    container.reset();
    // Ten minutes would have covered the first check and five periodic ones. No request at all
    // means that no timer outlived the controller.
    advance(600'000);
    EXPECT_TRUE(bed.host.requestedPaths().isEmpty());
    // A late outcome of the updater reaches nobody.
    QCoro::waitFor(updater->checkForUpdates());
    EXPECT_EQ(bed.host.count(kManifestPath), 1);
}

TEST_F(UpdateController, OfflineEveryCheckEndsAtTheManifestWithNothingOnScreen)
{
    // The release is published all the same, so a request that did reach the host would find
    // something newer and show it.
    bed.publish(kControllerPackage);
    // The update host cannot be reached: nothing listens on its port.
    QUrl unreachable = bed.settings.manifestUrl;
    unreachable.setPort(1);
    // The address is changed in a copy of the settings, and the test bed keeps its own. The
    // container from the setup holds the old updater, so it has to be replaced as well.
    updater = std::make_shared<DesktopUpdater>(
        [&] {
            DesktopUpdaterSettings s = bed.settings;
            s.manifestUrl = unreachable;
            return s;
        }(),
        bed.launcher, bed.clock);
    watched = {};
    container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideClock(bed.clock),
        overrideWithValue(desktopUpdaterProvider, updater),
    });
    QList<DesktopUpdatePhase> seen;
    watched = container->listen(desktopUpdateProvider, [&](const DesktopUpdateState &s) { seen << s.phase; });
    (void)container->read(desktopUpdateProvider);
    for (int check = 0; check < 3; ++check) {
        // The clock stops at 10,000, 130,000 and 250,000 ms. Each step passes exactly one due
        // check, at 10,000, 120,000 and 240,000.
        advance(check == 0 ? 10'000 : 120'000);
        ASSERT_TRUE(waitUntil([&] { return !updater->busy(); }, u"check ended"_s));
    }
    // No recorded change means that downloading did not flash up even briefly, which the final
    // state alone could not show.
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(state(), (DesktopUpdateState{DesktopUpdatePhase::idle, false}));
    EXPECT_TRUE(bed.host.requestedPaths().isEmpty());
    EXPECT_TRUE(bed.downloadFolders().isEmpty());
}

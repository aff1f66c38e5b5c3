// Device preferences, wall mount and its wake lock, what's new after sign-in
// and the shell's reaction to view-as changes.
#include "core/config/applifecycle.h"
#include "core/config/configproviders.h"
#include "ui/appearance/appearanceproviders.h"
#include "features/settings/state/actingastransition.h"
#include "features/settings/state/reducemotion.h"
#include "features/settings/state/wallmount.h"
#include "features/settings/state/whatsnew.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Counts holds instead of keeping a flag, so a second keepAwake without a release shows as 2 and a
// release too many as −1.
class CountingWakeLock final : public WakeLockService {
public:
    void keepAwake() override { ++held; }
    void release() override { --held; }
    int held = 0;
};

class SettingsState : public ::testing::Test {
protected:
    // Containers made in one test share the same store, so what one of them saves, the next can
    // read. The extra overrides come first and the store is added to them.
    std::unique_ptr<ProviderContainer> make(std::vector<Override> extra = {})
    {
        extra.push_back(overrideWithValue(preferencesProvider, store));
        return std::make_unique<ProviderContainer>(std::move(extra));
    }

    // Must be declared before the store: the store's path comes from it, and members are destroyed
    // in reverse, so the directory is removed only after the store has let go of it.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
};

} // namespace

TEST_F(SettingsState, PreferencesDefaultOffAndAreStored)
{
    auto container = make();
    auto sub = container->listen(reduceMotionProvider, [](bool) {});
    EXPECT_FALSE(container->read(reduceMotionProvider));
    EXPECT_FALSE(container->read(wallMountPrefProvider));
    // isEnabled sets the value here. The provider and the store are both checked without running
    // any turns, so the preference has to be saved within the call.
    container->read(reduceMotionProvider.notifier()).isEnabled(true);
    EXPECT_TRUE(container->read(reduceMotionProvider));
    EXPECT_EQ(store->getBool(u"reduce_motion"_s), true);
}

TEST_F(SettingsState, TheWallMountBoardNeedsThePreferenceAndTheDarkAppearanceAndHoldsTheScreen)
{
    // The test keeps its own pointer to the lock, so the count can still be read after the
    // container is gone.
    auto wakeLock = std::make_shared<CountingWakeLock>();
    store->setString(u"appearance_mode"_s, u"light"_s);
    auto container = make({overrideWithValue(wakeLockServiceProvider, std::shared_ptr<WakeLockService>(wakeLock))});
    // There is no window in this test, so it is reported as shown by hand. That leaves the
    // preference and the appearance as the conditions under test.
    container->read(appWindowShownProvider.notifier()).set(true);
    // The provider carries no value worth reading. Listening to it is what makes it take and
    // release the wake lock.
    auto sub = container->listen(wallMountWakeLockProvider, [](std::monostate) {});

    container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    runPendingTurns();
    EXPECT_FALSE(container->read(wallMountActiveProvider)) << "light appearance";
    EXPECT_EQ(wakeLock->held, 0);

    // The preference is already on, so this change alone has to start the board and take the hold.
    container->read(appearanceModeProvider.notifier()).mode(AppearanceMode::dark);
    runPendingTurns();
    EXPECT_TRUE(container->read(wallMountActiveProvider));
    EXPECT_EQ(wakeLock->held, 1);
    EXPECT_EQ(store->getBool(u"wall_mount_display"_s), true) << "untouched by the appearance";

    container->read(wallMountPrefProvider.notifier()).isEnabled(false);
    runPendingTurns();
    EXPECT_EQ(wakeLock->held, 0) << "released when the board ends";
    container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    runPendingTurns();
    EXPECT_EQ(wakeLock->held, 1);
    // The board is still active here, so the release can come only from the container being torn
    // down.
    container.reset();
    EXPECT_EQ(wakeLock->held, 0) << "released when the container goes";
}

TEST_F(SettingsState, TheWakeLockAlsoWaitsForAShownWindow)
{
    auto wakeLock = std::make_shared<CountingWakeLock>();
    // Both preferences are stored before the container exists, so the board has to become active
    // from saved values, with no setter called.
    store->setString(u"appearance_mode"_s, u"dark"_s);
    store->setBool(u"wall_mount_display"_s, true);
    auto container = make({overrideWithValue(wakeLockServiceProvider, std::shared_ptr<WakeLockService>(wakeLock))});
    auto sub = container->listen(wallMountWakeLockProvider, [](std::monostate) {});
    runPendingTurns();
    EXPECT_TRUE(container->read(wallMountActiveProvider));
    EXPECT_EQ(wakeLock->held, 0) << "no window shown yet";

    // One notifier serves for the whole test. From here the board stays as it is and only the
    // window changes, so each hold and release comes from the window.
    AppWindowShown &window = container->read(appWindowShownProvider.notifier());
    window.set(true);
    runPendingTurns();
    EXPECT_EQ(wakeLock->held, 1);
    window.set(false);
    runPendingTurns();
    EXPECT_EQ(wakeLock->held, 0) << "hidden or minimized";
    // The preference goes off while the window is hidden, so showing the window again must not
    // bring the hold back by itself.
    container->read(wallMountPrefProvider.notifier()).isEnabled(false);
    window.set(true);
    runPendingTurns();
    EXPECT_EQ(wakeLock->held, 0) << "shown, without the board";
    container->read(wallMountPrefProvider.notifier()).isEnabled(true);
    runPendingTurns();
    EXPECT_EQ(wakeLock->held, 1);
}

TEST_F(SettingsState, WhatsNewOnlyRecordsOnAFirstRunAndAnOlderSequence)
{
    QStringList pushed;
    const auto push = [&](const QString &location) { pushed.append(location); };
    // A first run and the older value 84 both end at 86, the newest sequence in the notes. 86
    // stays, and 90 is not lowered, so the stored number never goes backwards in these cases.
    const struct {
        std::optional<qint64> stored;
        qint64 after;
    } table[] = {{std::nullopt, 86}, {84, 86}, {86, 86}, {90, 90}};
    // Nothing above 84 has lines: an older value has nothing to show.
    const QList<ReleaseNoteEntry> notes{{84, u"2026-10-22"_s, {u"old"_s}},
                                        {85, u"2026-10-26"_s, {}},
                                        {86, u"2026-10-27"_s, {}}};
    // A fresh container for each row keeps values read for the last row out of this one. The store
    // is shared, so a first run has to remove the key and not just leave it unset.
    for (const auto &row : table) {
        if (row.stored)
            store->setInt(u"whats_new_last_seen_seq"_s, *row.stored);
        else
            store->remove(u"whats_new_last_seen_seq"_s);
        auto container = make({overrideWithValue(releaseNotesProvider, notes)});
        EXPECT_FALSE(maybeShowWhatsNew(*container, push));
        EXPECT_EQ(store->getInt(u"whats_new_last_seen_seq"_s), row.after);
    }
    EXPECT_TRUE(pushed.isEmpty()) << "no release notes are unseen";
}

TEST_F(SettingsState, WhatsNewOpensTheScreenForUnseenNotesWithoutRecording)
{
    const QList<ReleaseNoteEntry> notes{{84, u"2026-10-22"_s, {u"old"_s}},
                                        {85, u"2026-10-26"_s, {u"a"_s}},
                                        {86, u"2026-10-27"_s, {}},
                                        {87, u"2026-10-28"_s, {u"future"_s}}};
    // Of the four notes only 85 is unseen: 84 is the stored value, 86 has no lines, and 87 is left
    // out as well.
    store->setInt(u"whats_new_last_seen_seq"_s, 84);
    auto container = make({overrideWithValue(releaseNotesProvider, notes)});
    QStringList pushed;
    EXPECT_TRUE(maybeShowWhatsNew(*container, [&](const QString &location) { pushed.append(location); }));
    EXPECT_EQ(pushed, QStringList{u"/whats-new"_s});
    EXPECT_EQ(container->read(unseenReleaseNotesProvider), QList<ReleaseNoteEntry>{notes.at(1)});
    // Opening the screen records nothing, so the same notes still count as unseen after this call.
    EXPECT_EQ(store->getInt(u"whats_new_last_seen_seq"_s), 84);
}

TEST(ActingAsTransitions, WhatTheShellDoes)
{
    using Action = ActingAsTransition::Action;
    // The first two share a username but differ in display name and in whether actions are
    // allowed. The table treats them as the same person, so going from one to the other does
    // nothing.
    const ActingAs bo = korvo::testing::viewingAs(u"bo"_s, u"Bo Lind"_s);
    const ActingAs boAgain = korvo::testing::viewingAs(u"bo"_s, u"Bo L."_s, true);
    const ActingAs cy = korvo::testing::viewingAs(u"cy"_s, u"Cy"_s);
    const std::optional<ActingAs> none;
    // The cause counts only when view-as ends: starting it or changing the person goes home
    // whatever the cause says. Ending by sign-out does nothing, a stop goes home, and running out
    // of time first shows a message with the previous person's name.
    const struct {
        std::optional<ActingAs> previous;
        std::optional<ActingAs> next;
        std::optional<ActingStopCause> cause;
        ActingAsTransition expected;
    } table[] = {
        {none, none, ActingStopCause::expired, {}},
        {bo, boAgain, ActingStopCause::stopped, {}},
        {bo, none, ActingStopCause::signedOut, {}},
        {none, bo, ActingStopCause::signedOut, {Action::goHome, {}}},
        {bo, cy, ActingStopCause::stopped, {Action::goHome, {}}},
        {bo, none, ActingStopCause::stopped, {Action::goHome, {}}},
        {bo, none, ActingStopCause::expired,
         {Action::snackBarThenGoHome, u"Stopped viewing as Bo Lind — the hour ran out."_s}},
    };
    // The usernames are printed on failure because the rows have no names of their own, with "-"
    // for nobody.
    for (const auto &row : table)
        EXPECT_EQ(handleActingAsTransition(row.previous, row.next, row.cause), row.expected)
            << (row.previous ? row.previous->username.toStdString() : "-") << " -> "
            << (row.next ? row.next->username.toStdString() : "-");

    // The cause has to remain readable on the notifier after expire() has ended view-as.
    ProviderContainer container;
    auto &notifier = container.read(actingAsProvider.notifier());
    notifier.adopt(bo);
    notifier.expire();
    EXPECT_EQ(notifier.lastStopCause(), ActingStopCause::expired);
}

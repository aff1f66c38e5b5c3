// The device mute: its words, its options, the stored end and the 30 s
// clock on virtual time, and muting and un-muting through the backend, which
// must accept an end before the device keeps it.
#include "devicemutefixture.h"

#include "core/kernel/nextturn.h"
#include "core/push/pushprompts.h"
#include "features/notify/state/pushalerts.h"
#include "ui/devicemute/devicemute.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kDay = 86'400;

// There is no SetUp; the members are initialised in the order they are declared, and that order
// matters. The zone must be pinned before mondayTen is worked out in local time, and the fixture f
// takes its starting time from mondayTen.
class DeviceMute : public ::testing::Test {
protected:
    // Runs a flow to its end; the scripted backend answers on the next turns.
    static void finish(QCoro::Task<> task)
    {
        auto done = Future<void>::fromTask(std::move(task));
        // The limit of 50 turns makes a flow that gets stuck fail the check below, where an
        // open-ended loop would hang the test run. A flow held by a backend gate cannot be run
        // through here, since nothing would open the gate.
        for (int i = 0; i < 50 && !done.isSettled(); ++i)
            (void)runPendingTurns();
        EXPECT_TRUE(done.isSettled());
    }
    [[nodiscard]] ProviderContainer &c() const { return *f.container; }
    [[nodiscard]] std::optional<QDateTime> stored() const { return c().read(deviceMuteProvider); }
    // Reads the preferences through a reopened store, so it shows what a restart would find.
    // stored() shows what the running container holds, and the tests compare both.
    [[nodiscard]] std::optional<qint64> storedSeconds() const { return f.reopened()->getInt(deviceMutedUntilKey); }

    PinnedZone zone; // CET/CEST, before any local time below
    QDateTime mondayTen = localAt(2026, 3, 2, 10, 0);
    DeviceMuteFixture f{mondayTen};
    std::shared_ptr<ScriptedMuteHost> host = std::make_shared<ScriptedMuteHost>();
};

} // namespace

TEST_F(DeviceMute, WordsOfTheEndTheOptionsAndThePickedDate)
{
    struct Label {
        QDateTime end;
        QString text;
    };
    // The first rows pin the edges of the 12-hour clock: 0:05 is 12:05 AM and noon is 12:00 PM. In
    // the last one, 22:15 UTC on May 31 is two hours later in summer time, so both the hour and
    // the date move.
    const Label labels[] = {
        {localAt(2026, 10, 9, 17, 30), u"Oct 9, 5:30 PM"_s},
        {localAt(2026, 1, 1, 0, 5), u"Jan 1, 12:05 AM"_s},
        {localAt(2026, 12, 31, 12, 0), u"Dec 31, 12:00 PM"_s},
        // An instant in UTC is shown in local time.
        {QDateTime(QDate(2026, 5, 31), QTime(22, 15), Qt::UTC), u"Jun 1, 12:15 AM"_s},
    };
    for (const Label &l : labels)
        EXPECT_EQ(muteUntilLabel(l.end), l.text) << l.end.toString(Qt::ISODate).toStdString();

    const QList<MuteOption> options = muteOptions(mondayTen);
    QStringList words;
    // Each option is turned into its label and its distance from now in seconds, so one comparison
    // covers order, words and length: 3 days are 3 × 86400 = 259200.
    for (const MuteOption &o : options)
        words << o.label + u' ' + QString::number(mondayTen.secsTo(o.until));
    EXPECT_EQ(words, (QStringList{u"1 day 86400"_s, u"3 days 259200"_s, u"7 days 604800"_s, u"30 days 2592000"_s}));
    EXPECT_EQ(options.at(2).until, localAt(2026, 3, 9, 10, 0));

    // Durations are instants: across the autumn change the end's clock time moves by the hour.
    const QDateTime autumnMonday = localAt(2026, 10, 19, 10, 0);
    // 10:00 in summer time is 08:00 UTC. Exactly 7 × 86400 seconds later it is 08:00 UTC again,
    // but the clocks went back on October 25, so the local time is 09:00.
    EXPECT_EQ(muteOptions(autumnMonday).at(2).until, localAt(2026, 10, 26, 9, 0));

    EXPECT_EQ(pickedDateMuteEnd(QDate(2026, 3, 20)), localAt(2026, 3, 20, 23, 59));
    // The picker runs from today to the same date next year and opens on the day a week ahead.
    const MuteDateRange range = muteDateRange(mondayTen);
    EXPECT_EQ(range.first.date(), QDate(2026, 3, 2));
    EXPECT_EQ(range.initial.date(), QDate(2026, 3, 9));
    EXPECT_EQ(range.last.date(), QDate(2027, 3, 2));

    // An end equal to now is already over; one second later still counts as a mute.
    EXPECT_EQ(activeMuteExpiry(mondayTen, mondayTen), std::nullopt) << "strictly after";
    EXPECT_EQ(activeMuteExpiry(mondayTen.addSecs(1), mondayTen), mondayTen.addSecs(1));
    EXPECT_EQ(activeMuteExpiry(std::nullopt, mondayTen), std::nullopt);
}

TEST_F(DeviceMute, ErrorTexts)
{
    const QString general = u"Couldn't update the mute. Please try again."_s;
    HttpResponse blank;
    blank.statusCode = 409;
    blank.data = QJsonObject{{u"detail"_s, u""_s}};
    HttpResponse nested;
    nested.statusCode = 409;
    // The detail may itself be an object with a detail inside. The inner text is then what the
    // person sees, and the code is ignored.
    nested.data = QJsonObject{{u"detail"_s, QJsonObject{{u"code"_s, u"x"_s}, {u"detail"_s, u"Device retired."_s}}}};
    HttpResponse other;
    other.statusCode = 400;
    // A 400 carries wording meant for developers, so its detail is not shown. Only a 409 with a
    // text that is not blank replaces the general message.
    other.data = QJsonObject{{u"detail"_s, u"mutedUntil must be epoch seconds or null"_s}};
    // The last row passes a null exception_ptr. Rethrowing one is undefined behaviour, so
    // deviceMuteErrorText has to cope with null before it looks inside.
    const struct {
        const char *name;
        std::exception_ptr error;
        QString text;
    } cases[] = {
        {"409 with detail", ScriptedMuteBackend::conflict(u"This device was removed."_s), u"This device was removed."_s},
        {"409 nested detail",
         std::make_exception_ptr(HttpFailure(HttpFailureKind::badResponse, RequestOptions{}, nested)),
         u"Device retired."_s},
        {"409 blank detail", std::make_exception_ptr(HttpFailure(HttpFailureKind::badResponse, RequestOptions{}, blank)),
         general},
        {"400 detail", std::make_exception_ptr(HttpFailure(HttpFailureKind::badResponse, RequestOptions{}, other)),
         general},
        {"unreachable", ScriptedMuteBackend::unreachable(), general},
        {"anything else", std::make_exception_ptr(std::runtime_error("boom")), general},
        {"none", nullptr, general},
    };
    for (const auto &c : cases)
        EXPECT_EQ(deviceMuteErrorText(c.error), c.text) << c.name;
}

TEST_F(DeviceMute, TheStoredEndIsWholeSecondsAndAPassedEndStaysStoredButIsNoMute)
{
    Subscription watch = c().listen(deviceMutedUntilProvider, [](const std::optional<QDateTime> &) {});
    // The end lies 90.5 s ahead. The running container keeps the half second, while the
    // preferences hold whole seconds, so a restart sees an end at 90 s.
    c().read(deviceMuteProvider.notifier()).mutedUntil(mondayTen.addMSecs(90'500));
    EXPECT_EQ(storedSeconds(), mondayTen.toSecsSinceEpoch() + 90) << "the fraction dropped";
    EXPECT_EQ(c().read(deviceMutedUntilProvider), mondayTen.addMSecs(90'500));

    // A restart reads the stored end as local time.
    ProviderContainer restarted(std::vector<Override>{overrideWithValue(preferencesProvider, f.reopened())});
    EXPECT_EQ(restarted.read(deviceMuteProvider), mondayTen.addSecs(90));
    EXPECT_EQ(restarted.read(deviceMuteProvider)->timeSpec(), Qt::LocalTime);

    // The clock ticks every 30 s while watched: the mute ends within 30 s of its end.
    f.clock->advance(90'000);
    EXPECT_TRUE(c().read(deviceMutedUntilProvider).has_value()) << "the clock has not ticked past the end yet";
    // Ticks fall at 30, 60, 90 and 120 s. At 90 s the end at 90.5 s is still ahead, so the mute
    // holds; the tick at 120 s is the first one past it.
    f.clock->advance(30'000);
    (void)runPendingTurns();
    EXPECT_EQ(c().read(deviceMutedUntilProvider), std::nullopt);
    // Only the derived provider compares the end with the clock. The stored value stays until
    // something writes over it.
    EXPECT_EQ(storedSeconds(), mondayTen.toSecsSinceEpoch() + 90) << "not cleared when it passes";

    // Unwatched, the clock has no timer running.
    watch = {};
    (void)runPendingTurns();
    // The turns run after dropping the subscription are needed first, because the provider lets go
    // of its timer on a later turn.
    EXPECT_EQ(f.clock->pendingTimers(), 0);

    c().read(deviceMuteProvider.notifier()).mutedUntil(std::nullopt);
    EXPECT_EQ(storedSeconds(), std::nullopt) << "the key is removed";
}

TEST_F(DeviceMute, TheClockTicksOnlyWhileWatchedAndResumesWhenWatchedAgain)
{
    c().read(deviceMuteProvider.notifier()).mutedUntil(mondayTen.addSecs(45));
    Subscription watch = c().listen(mutedUntilClockProvider, [](const QDateTime &) {}, false);
    Subscription keep = c().listen(deviceMutedUntilProvider, [](const std::optional<QDateTime> &) {});
    // Two subscriptions lead to the clock, one directly and one through the derived mute, yet they
    // share a single timer.
    EXPECT_EQ(f.clock->pendingTimers(), 1);
    EXPECT_EQ(f.clock->msUntilNextTimer(), kMutedUntilTickMs);
    f.clock->advance(30'000);
    EXPECT_EQ(c().read(mutedUntilClockProvider), mondayTen.addSecs(30));
    EXPECT_TRUE(c().read(deviceMutedUntilProvider).has_value());
    // The end at 45 s lies between two ticks, so the mute is seen to end at 60 s, 15 s late.
    f.clock->advance(30'000);
    EXPECT_EQ(c().read(deviceMutedUntilProvider), std::nullopt);
}

TEST_F(DeviceMute, SevenDaysAtTenOnAMondayStoresTenNextMondayOnlyAfterTheBackendAccepted)
{
    Subscription summary = c().listen(notificationsSummaryProvider, [](const SettingsSummary &) {});
    c().read(pushRegistrationProvider.notifier()).set(PushRegistration::registered);
    // Index 2 is the 7-day option. The time comes from the fixture's virtual clock, so the result
    // is exactly 10:00 a week later.
    host->answer = muteOptions(f.clock->nowUtc().toLocalTime()).at(2).until; // "7 days"
    // Holds back the backend's answer, so the test can look at the state between sending and
    // accepting.
    f.backend->gate = std::make_shared<Promise<void>>();

    // Started by hand because finish() would use up its turns while the gate is still shut.
    auto flow = Future<void>::fromTask(showMuteSheet(host, c()));
    (void)runPendingTurns();
    ASSERT_EQ(f.backend->sent.size(), 1);
    EXPECT_EQ(f.backend->sent.at(0), localAt(2026, 3, 9, 10, 0));
    EXPECT_EQ(stored(), std::nullopt) << "nothing kept while the backend has not answered";
    EXPECT_EQ(storedSeconds(), std::nullopt);

    // The gate is taken out of the backend before it opens, so later calls do not meet it. The
    // pointer returned by exchange keeps the promise alive while it is being fulfilled.
    std::exchange(f.backend->gate, nullptr)->setValue();
    for (int i = 0; i < 20 && !flow.isSettled(); ++i)
        (void)runPendingTurns();
    ASSERT_TRUE(flow.isSettled());
    EXPECT_EQ(stored(), localAt(2026, 3, 9, 10, 0));
    EXPECT_EQ(storedSeconds(), localAt(2026, 3, 9, 10, 0).toSecsSinceEpoch());
    EXPECT_EQ(c().read(deviceMutedUntilProvider), localAt(2026, 3, 9, 10, 0));
    // The summary follows from the stored end without a further step, so it changes in the same
    // flow as the switch to muted.
    EXPECT_EQ(c().read(notificationsSummaryProvider), (SettingsSummary{u"Muted until Mar 9, 10:00 AM"_s, false}));
    EXPECT_TRUE(host->messages.isEmpty());
}

TEST_F(DeviceMute, APickedDateMutesUntilItsLastMinute)
{
    host->answer = pickedDateMuteEnd(QDate(2026, 3, 20));
    finish(showMuteSheet(host, c()));
    // Ending at 23:59 and not at midnight keeps the label on the day that was picked; midnight
    // would read as Mar 21.
    EXPECT_EQ(stored(), localAt(2026, 3, 20, 23, 59));
    EXPECT_EQ(muteUntilLabel(*stored()), u"Mar 20, 11:59 PM"_s);
}

TEST_F(DeviceMute, RefusalsAndLostConnectionsKeepWhatWasStored)
{
    // Written straight to the notifier, past the backend, so the list of sent requests is still
    // empty when the flows begin.
    c().read(deviceMuteProvider.notifier()).mutedUntil(localAt(2026, 3, 3, 10, 0));

    // Un-muting while the backend is unreachable keeps the mute.
    f.backend->refuseNext = ScriptedMuteBackend::unreachable();
    finish(unmuteNotifications(host, c()));
    // An empty optional is the request to un-mute. It is recorded although the backend refuses it.
    EXPECT_EQ(f.backend->sent, (QList<std::optional<QDateTime>>{std::nullopt}));
    EXPECT_EQ(stored(), localAt(2026, 3, 3, 10, 0));
    EXPECT_EQ(storedSeconds(), localAt(2026, 3, 3, 10, 0).toSecsSinceEpoch());
    EXPECT_EQ(host->messages, QStringList{u"Couldn't update the mute. Please try again."_s});

    // A 409 shows the backend's own explanation and changes nothing.
    f.backend->refuseNext = ScriptedMuteBackend::conflict(u"This device is no longer registered."_s);
    // The sheet offers a later end than the stored one, so the check below can tell a kept value
    // from an overwritten one.
    host->answer = localAt(2026, 3, 5, 10, 0);
    finish(showMuteSheet(host, c()));
    EXPECT_EQ(stored(), localAt(2026, 3, 3, 10, 0));
    EXPECT_EQ(host->messages.last(), u"This device is no longer registered."_s);

    // Accepted: cleared.
    finish(unmuteNotifications(host, c()));
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(storedSeconds(), std::nullopt);
    // Still the two messages from the failures: a successful un-mute says nothing.
    EXPECT_EQ(host->messages.size(), 2);
}

TEST_F(DeviceMute, AViewThatWentAwayGetsNothingAppliedOrShown)
{
    // Gone before the sheet closed: nothing is sent.
    host->answer = localAt(2026, 3, 3, 10, 0);
    // The view disappears as the sheet closes, so the chosen end is dropped before any request
    // goes out.
    host->goneWhenClosed = true;
    finish(showMuteSheet(host, c()));
    EXPECT_TRUE(f.backend->sent.isEmpty());
    EXPECT_EQ(stored(), std::nullopt);

    // Gone while the backend call runs: the call completes and the end is kept.
    auto view = std::make_shared<ScriptedMuteHost>();
    view->answer = localAt(2026, 3, 3, 10, 0);
    f.backend->gate = std::make_shared<Promise<void>>();
    auto flow = Future<void>::fromTask(showMuteSheet(view, c()));
    (void)runPendingTurns();
    // The request is already on its way at this point. Its result belongs to the device and not to
    // the view, so the end is stored even though nobody is looking.
    view->shown = false;
    std::exchange(f.backend->gate, nullptr)->setValue();
    for (int i = 0; i < 20 && !flow.isSettled(); ++i)
        (void)runPendingTurns();
    EXPECT_EQ(stored(), localAt(2026, 3, 3, 10, 0));

    // ...and a failure then shows nothing.
    f.backend->refuseNext = ScriptedMuteBackend::unreachable();
    // The un-mute fails with the view still gone: the stored mute survives and the error text is
    // held back.
    finish(unmuteNotifications(view, c()));
    EXPECT_TRUE(view->messages.isEmpty());
    EXPECT_EQ(stored(), localAt(2026, 3, 3, 10, 0));
}

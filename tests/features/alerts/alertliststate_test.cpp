// The alert list's state builder: which face the body's list gives (the
// skeleton while a new site's list loads, the failure over a kept list, the
// list while it refreshes), the list the screen's choices read, the history
// and the last resolution.
#include "features/alerts/state/alertliststate.h"
#include "ui/viewmodel/screenstatus.h"

#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/future.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertsource.h"
#include "data/sites/clientsprovider.h"
#include "data/sites/fleetstatusprovider.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Checks how the alert list's inputs become the state the screen reads. The first tests call
// alertListState with values made by hand, so each loading, failed or refreshed case can be set up
// exactly. The last test reads alertListStateProvider in a container, where a scripted history
// source can hold, fail or answer each site's read. There the current site is switched while reads
// are in flight, and the test waits for each stage before it looks at the events.
Alert stateAlert(const QString &id)
{
    Alert a;
    a.fingerprint = id;
    a.alertname = u"Rule "_s + id;
    return a;
}

AsyncValue<QList<Alert>> stateList(QList<Alert> alerts) { return AsyncValue<QList<Alert>>::data(std::move(alerts)); }

std::exception_ptr stateFailure() { return std::make_exception_ptr(std::runtime_error("offline")); }

} // namespace

TEST(AlertListState, BodyFaceFollowsTheList)
{
    // The rows below derive their loading and failed values from this one, so those still carry
    // the two alerts. Values made by loading() or error() alone carry none.
    const AsyncValue<QList<Alert>> two = stateList({stateAlert(u"1"_s), stateAlert(u"2"_s)});
    const struct {
        const char *name;
        AsyncValue<QList<Alert>> alerts;
        ScreenPhase phase;
        int loaded; // the alerts the choices read; -1: none
    } cases[] = {
        {"first load", AsyncValue<QList<Alert>>::loading(), ScreenPhase::loading, -1},
        {"list", two, ScreenPhase::ready, 2},
        {"empty list", stateList({}), ScreenPhase::empty, 0},
        {"another site's list loads", two.asLoading(true), ScreenPhase::loading, 2},
        {"refreshed", two.asLoading(false), ScreenPhase::refreshing, 2},
        {"failed over a list", AsyncValue<QList<Alert>>::errorAfter(two, stateFailure()), ScreenPhase::failed, 2},
        {"failed first", AsyncValue<QList<Alert>>::error(stateFailure()), ScreenPhase::failed, -1},
        {"tried again after a failure", AsyncValue<QList<Alert>>::error(stateFailure()).asLoading(false),
         ScreenPhase::failed, -1},
    };
    for (const auto &c : cases) {
        AlertListInputs in;
        // Fresh inputs for each row, so nothing from one case leaks into the next.
        in.alerts = c.alerts;
        const AlertListState state = alertListState(in);
        // The status comes from the state's body and is told how to recognise an empty list.
        // asLoading(true) turns the old list into the loading face, while asLoading(false) keeps
        // it on show as refreshing.
        const ScreenStatus status =
            screenStatusOf(state.body, &QList<Alert>::isEmpty, [](std::exception_ptr) { return u"failed"_s; });
        EXPECT_EQ(status.phase, c.phase) << c.name;
        EXPECT_FALSE(status.stale) << c.name << ": a failure never shows over the list";
        EXPECT_EQ(status.errorText, c.phase == ScreenPhase::failed ? u"failed"_s : QString()) << c.name;
        // The face and the loaded list are separate. While another site's list loads, the body
        // shows loading, yet the screen's choices can still read the two old alerts.
        const std::optional<QList<Alert>> loaded = state.loadedAlerts();
        // The -1 keeps "nothing loaded" apart from a loaded list of size 0, which is the empty
        // case.
        EXPECT_EQ(loaded ? int(loaded->size()) : -1, c.loaded) << c.name;
    }
}

TEST(AlertListState, HistoryBreachesAndLastResolution)
{
    AlertTimelineEvent fired;
    fired.at = QDateTime::fromSecsSinceEpoch(1765000000, Qt::UTC);
    fired.name = u"Pump trip"_s;
    const QDateTime resolved = QDateTime::fromSecsSinceEpoch(1765000600, Qt::UTC);
    FleetStatus fleet;
    fleet.insert(u"north"_s, SiteHealth{1, resolved});
    PanelBreach breach;
    breach.panel.id = 4;

    AlertListInputs in;
    in.alerts = stateList({});
    in.unmatchedBreaches = {breach};
    in.history = AsyncValue<QList<AlertTimelineEvent>>::data({fired});
    in.fleet = AsyncValue<FleetStatus>::data(fleet);
    AlertListState state = alertListState(in);
    // Neither the site nor the history's site has been set so far, and the events pass through.
    // Once there is a site, the two have to agree.
    EXPECT_EQ(state.historyEvents, QList<AlertTimelineEvent>{fired});
    EXPECT_FALSE(state.historyFailed);
    EXPECT_EQ(state.unmatchedBreaches, QList<PanelBreach>{breach});
    EXPECT_FALSE(state.lastResolvedAt) << "no site";

    // The last resolution is looked up by the site's slug in the fleet, so it needs both a site
    // and a loaded fleet. Each of the two is taken away once in this test.
    in.site = Site{u"North"_s, u"north"_s};
    in.historySite = u"north"_s; // the history read for that site
    EXPECT_EQ(alertListState(in).lastResolvedAt, std::optional<QDateTime>(resolved));
    in.fleet = AsyncValue<FleetStatus>::loading();
    EXPECT_FALSE(alertListState(in).lastResolvedAt) << "fleet still loading";

    // A failed reload keeps the events loaded before it beside the failure.
    in.history = AsyncValue<QList<AlertTimelineEvent>>::errorAfter(in.history, stateFailure());
    state = alertListState(in);
    EXPECT_EQ(state.historyEvents, QList<AlertTimelineEvent>{fired});
    EXPECT_TRUE(state.historyFailed);
    in.history = AsyncValue<QList<AlertTimelineEvent>>::error(stateFailure());
    EXPECT_TRUE(alertListState(in).historyEvents.isEmpty());

    // Events read for another site never show, loading, failed or not.
    in.history = AsyncValue<QList<AlertTimelineEvent>>::data({fired});
    // The site is still north, so the mismatch alone has to hide the events, although the read
    // succeeded.
    in.historySite = u"south"_s;
    EXPECT_TRUE(alertListState(in).historyEvents.isEmpty());
    // asLoading(true) still carries the south events inside the value, so it is the comparison of
    // sites that keeps them off north's list.
    in.history = in.history.asLoading(true);
    EXPECT_TRUE(alertListState(in).historyEvents.isEmpty());
}

TEST(AlertListState, EqualWhenTheSameListComesBack)
{
    AlertListInputs in;
    in.alerts = stateList({stateAlert(u"1"_s)});
    const AlertListState a = alertListState(in);
    EXPECT_EQ(a, alertListState(in));
    // Built anew from the same id, so equality has to come from the alerts' contents and not from
    // a shared list.
    in.alerts = stateList({stateAlert(u"1"_s)});
    EXPECT_EQ(a, alertListState(in)) << "equal alerts in another list";
    in.alerts = stateList({stateAlert(u"2"_s)});
    EXPECT_NE(a, alertListState(in));
    // The alert is the same and only the refreshing mark differs. It has to count in the
    // comparison, or the change of face would look like no change at all.
    in.alerts = stateList({stateAlert(u"1"_s)}).asLoading(false);
    EXPECT_NE(a, alertListState(in)) << "refreshing";
}

namespace {

// Each site's history as the test scripts it: an answer, a failure, or held
// until the test lets it go.
class ScriptedHistory final : public AlertHistorySource {
public:
    QCoro::Task<QList<AlertTimelineEvent>> history(QString clientId, QDateTime, QDateTime) override
    {
        ++reads[clientId];
        // The hold comes before the failure check, and both are looked up when reached. A held
        // read therefore fails or answers by what the test has set at the time it is released.
        if (hold.contains(clientId)) {
            Promise<void> released;
            // Stored before the wait starts, so release can find it. The stored copy and the local
            // one share their state: completing the copy wakes this read.
            holds.insert(clientId, released);
            co_await released.future();
        }
        if (failing.contains(clientId))
            throw std::runtime_error("history offline");
        co_return events.value(clientId);
    }
    void release(const QString &clientId)
    {
        // The hold is lifted first, so reads that come later run straight through. With no read
        // waiting, this is all that release does.
        hold.remove(clientId);
        if (holds.contains(clientId))
            holds.take(clientId).setValue();
    }
    QHash<QString, QList<AlertTimelineEvent>> events;
    QSet<QString> failing;
    QSet<QString> hold;
    QHash<QString, Promise<void>> holds;
    QHash<QString, int> reads;
};

class OneAlertPerSite final : public AlertSource {
public:
    // Takes a reference to the pointer, because the source is made for the container's override
    // list, before that container exists. The pointer must be set before the first read of the
    // alerts.
    explicit OneAlertPerSite(ProviderContainer *&container) : m_container(container) {}
    QCoro::Task<QList<Alert>> activeAlerts() override
    {
        // Asked on each call, so the one alert always names the site that is current then. Its
        // fingerprint is the slug, which lets the test tell whose list has arrived.
        const std::optional<QString> slug = m_container->read(currentClientIdProvider);
        co_return QList<Alert>{stateAlert(slug.value_or(u"none"_s))};
    }
    QCoro::Task<> acknowledge(QString) override { co_return; }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }

private:
    ProviderContainer *&m_container;
};

AlertTimelineEvent firedAt(const QString &name)
{
    AlertTimelineEvent fired;
    fired.at = QDateTime::fromSecsSinceEpoch(1765000000, Qt::UTC);
    fired.alertId = name;
    fired.name = name;
    fired.fromHistory = true;
    return fired;
}

// The names of the history's events, joined.
std::string eventNames(const AlertListState &state)
{
    // No events give an empty string, so comparing with "" means that nothing is shown. An event
    // without a name appears as a question mark.
    QStringList names;
    for (const AlertTimelineEvent &e : state.historyEvents)
        names.append(e.name.value_or(u"?"_s));
    return names.join(u", "_s).toStdString();
}

} // namespace

// After a switch to another site the list never shows the previous site's
// history: not while the new site's history loads, not when that read fails.
// A failed refresh of the same site keeps what it had beside the failure.
TEST(AlertListState, ASiteSwitchNeverShowsThePreviousSitesHistory)
{
    auto history = std::make_shared<ScriptedHistory>();
    history->events.insert(u"north"_s, {firedAt(u"North pump trip"_s)});
    history->events.insert(u"south"_s, {firedAt(u"South chlorine low"_s)});
    ProviderContainer *self = nullptr;
    // The clock stands 3600 seconds after the time firedAt gives its events, so they are one hour
    // old and lie inside the 24h window read below.
    ProviderContainer container({
        overrideClock(std::make_shared<korvo::testing::VirtualClock>(QDateTime::fromSecsSinceEpoch(1765003600, Qt::UTC))),
        overrideWithValue(clientsProvider, QList<Site>{Site{u"North"_s, u"north"_s}, Site{u"South"_s, u"south"_s}}),
        overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(std::make_shared<OneAlertPerSite>(self))),
        overrideWithValue(alertHistorySourceProvider, std::shared_ptr<AlertHistorySource>(history)),
        overrideWith(fleetStatusProvider, [](Ref) -> QCoro::Task<FleetStatus> { co_return FleetStatus{}; }),
        overrideWithValue(alarmConditionsProvider, AlarmConditions{}),
    });
    // Only now does the alert source have a container to ask. Nothing has read the alerts yet, as
    // the overrides by themselves run nothing.
    self = &container;
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    const auto &provider = alertListStateProvider(u"24h"_s);
    // The subscription is held to the end of the test, so the state is still being listened to
    // between the separate reads.
    auto keep = container.listen(provider, [](const AlertListState &) {});
    const auto state = [&] { return container.read(provider); };
    const auto settled = [&](const QString &slug) {
        return korvo::testing::waitUntil(
            [&] {
                // A copy, kept alive because the next line takes a pointer from it.
                const AlertListState s = state();
                const QList<Alert> *alerts = s.alerts.valueOrNull();
                // Not loading is not enough on its own, since the previous site's list could still
                // be standing right after a switch. The fingerprint has to match too; first()
                // needs a list with an entry, and the source gives exactly one.
                return !s.alerts.isLoading() && alerts && alerts->first().fingerprint == slug;
            },
            u"the site's alerts"_s);
    };
    ASSERT_TRUE(settled(u"north"_s));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(eventNames(state()), "North pump trip");

    // South: its alerts come, its history is still on its way.
    history->hold.insert(u"south"_s);
    history->failing.insert(u"south"_s);
    container.read(currentClientIdProvider.notifier()).set(u"south"_s);
    ASSERT_TRUE(settled(u"south"_s));
    // South's read must be waiting before the checks below, otherwise an empty history might only
    // mean that it had not been asked for.
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return history->holds.contains(u"south"_s); }, u"south's read"_s));
    EXPECT_EQ(eventNames(state()), "") << "north's history under south";
    EXPECT_FALSE(state().historyFailed);

    // South's read fails: the failure shows, north's events still do not.
    history->release(u"south"_s);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return state().historyFailed; }, u"the failure"_s));
    EXPECT_EQ(eventNames(state()), "");

    // The next refresh (a socket event) reads south's history; a failed one
    // after it keeps south's events beside the failure.
    history->failing.remove(u"south"_s);
    // The failure was taken back before this line, so the read that the invalidation starts can
    // succeed.
    container.invalidate(alertHistoryProvider);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !state().historyFailed; }, u"south's history"_s));
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(eventNames(state()), "South chlorine low");
    history->failing.insert(u"south"_s);
    container.invalidate(alertHistoryProvider);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return state().historyFailed; }, u"the refresh's failure"_s));
    // The failure flag and the events stand together here, because the kept events were read for
    // south itself. After the switch the same flag came with no events.
    EXPECT_EQ(eventNames(state()), "South chlorine low");

    // Back to north while south failed: north's history, never south's.
    history->hold.insert(u"north"_s);
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    ASSERT_TRUE(settled(u"north"_s));
    // North's events were shown earlier in the test, but the last history read belongs to south.
    // Nothing shows until north's own read is released.
    EXPECT_EQ(eventNames(state()), "");
    history->release(u"north"_s);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !state().historyEvents.isEmpty(); }, u"north's history"_s));
    EXPECT_EQ(eventNames(state()), "North pump trip");
    EXPECT_FALSE(state().historyFailed);
}

// The alert list's state builder: which face the body's list gives (the
// skeleton while a new site's list loads, the failure over a kept list, the
// list while it refreshes), the list the screen's choices read, the history
// and the last resolution.
#include "features/alerts/state/alertliststate.h"
#include "ui/viewmodel/screenstatus.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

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
        in.alerts = c.alerts;
        const AlertListState state = alertListState(in);
        const ScreenStatus status =
            screenStatusOf(state.body, &QList<Alert>::isEmpty, [](std::exception_ptr) { return u"failed"_s; });
        EXPECT_EQ(status.phase, c.phase) << c.name;
        EXPECT_FALSE(status.stale) << c.name << ": a failure never shows over the list";
        EXPECT_EQ(status.errorText, c.phase == ScreenPhase::failed ? u"failed"_s : QString()) << c.name;
        const std::optional<QList<Alert>> loaded = state.loadedAlerts();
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
    EXPECT_EQ(state.historyEvents, QList<AlertTimelineEvent>{fired});
    EXPECT_FALSE(state.historyFailed);
    EXPECT_EQ(state.unmatchedBreaches, QList<PanelBreach>{breach});
    EXPECT_FALSE(state.lastResolvedAt) << "no site";

    in.site = Site{u"North"_s, u"north"_s};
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
}

TEST(AlertListState, EqualWhenTheSameListComesBack)
{
    AlertListInputs in;
    in.alerts = stateList({stateAlert(u"1"_s)});
    const AlertListState a = alertListState(in);
    EXPECT_EQ(a, alertListState(in));
    in.alerts = stateList({stateAlert(u"1"_s)});
    EXPECT_EQ(a, alertListState(in)) << "equal alerts in another list";
    in.alerts = stateList({stateAlert(u"2"_s)});
    EXPECT_NE(a, alertListState(in));
    in.alerts = stateList({stateAlert(u"1"_s)}).asLoading(false);
    EXPECT_NE(a, alertListState(in)) << "refreshing";
}

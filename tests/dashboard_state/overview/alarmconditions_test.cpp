// Alarm conditions: the overview's breaches joined with the site's alerts by
// dashboard uid and panel id, counted once for every view.
#include "dashboard_state/overview/alarmconditions.h"

#include "data/alerts/activealertsprovider.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Checks how panel breaches from an overview snapshot and the site's alerts become one set of
// alarm conditions without double counting. Small builders make panels, readings, snapshots and
// alerts, which the tests pass to the build function directly or, in the last test, through
// overridden providers. A breach takes at most one alert with its dashboard uid and panel id, and
// the alerts left over count by themselves. This uid is the default for alerts that name a panel
// and is also the snapshot's own, so a join fails just where a test changes one side.
const QString acUid = u"plant-overview"_s;

Panel acPanel(int id, const QString &title = {})
{
    Panel panel;
    panel.type = u"stat"_s;
    panel.id = id;
    // The default title is predictable, such as "Panel 4", which lets a test give an alert the
    // same text and show that it does not join.
    panel.title = title.isEmpty() ? u"Panel "_s + QString::number(id) : title;
    // Rows follow the ids, so panels lie from top to bottom in id order.
    panel.gridPos.y = id;
    return panel;
}

PanelReading acReading(HealthLevel health)
{
    PanelReading reading;
    reading.value = 1;
    reading.text = u"1"_s;
    reading.health = health;
    return reading;
}

// Panels 1..n; `health` gives each panel's reading (unknown readings stand
// for graded-unknown ones; missing entries have no reading at all).
OverviewSnapshot acSnapshot(int panels, const QMap<int, HealthLevel> &health)
{
    OverviewSnapshot snapshot;
    snapshot.dashboard.uid = acUid;
    for (int id = 1; id <= panels; ++id) {
        snapshot.dashboard.panels.append(acPanel(id));
        // A panel left out of the map is still on the dashboard but has no reading, which is
        // different from a reading with an unknown level.
        if (health.contains(id))
            snapshot.readings.append({id, acReading(health.value(id))});
    }
    // All panels count as settled, so nothing looks as if it were still loading. Five panels with
    // four readings give a total of 5, 5 settled and 4 reporting.
    snapshot.total = panels;
    snapshot.settled = panels;
    snapshot.reporting = int(snapshot.readings.size());
    return snapshot;
}

Alert acAlert(const QString &fingerprint, AlertSeverity severity, std::optional<int> panelId = std::nullopt,
              bool acknowledged = false, const QString &dashboardUid = acUid)
{
    Alert alert;
    alert.fingerprint = fingerprint;
    alert.alertname = u"Rule "_s + fingerprint;
    alert.severity = severity;
    alert.startsAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC);
    alert.acknowledged = acknowledged;
    alert.panelId = panelId;
    // The dashboard uid is set together with the panel id. Without a panel the uid argument has no
    // effect.
    if (panelId)
        alert.dashboardUid = dashboardUid;
    return alert;
}

QStringList fingerprints(const QList<Alert> &alerts)
{
    QStringList out;
    for (const Alert &alert : alerts)
        out.append(alert.fingerprint);
    return out;
}

std::optional<QString> joinedOf(const PanelBreach &breach)
{
    // An empty optional keeps "nothing joined" apart from an alert whose fingerprint is empty.
    return breach.joined ? std::optional<QString>(breach.joined->fingerprint) : std::nullopt;
}

using H = HealthLevel;
using S = AlertSeverity;

TEST(AlarmConditionsTest, JoinsByDashboardUidAndPanelIdOnly)
{
    // Panels 1, 2 and 4 are breaches. Panel 3 is healthy and panel 5 has no reading, so alerts on
    // those two find nothing to join.
    const OverviewSnapshot snapshot = acSnapshot(5, {{1, H::alarm}, {2, H::warning}, {3, H::healthy}, {4, H::alarm}});
    // The panel id matches the breach on panel 4, so the dashboard uid is the one thing that keeps
    // them apart.
    Alert otherDashboard = acAlert(u"other"_s, S::critical, 4, false, u"filtration"_s);
    Alert sameTitle = acAlert(u"title"_s, S::critical);
    sameTitle.alertname = u"Panel 4"_s; // a title or label never joins
    const QList<Alert> alerts{
        acAlert(u"a1"_s, S::critical, 1),       // joins panel 1
        acAlert(u"a1-dup"_s, S::critical, 1),   // second for the same panel: stays unjoined
        acAlert(u"w2"_s, S::critical, 2),       // critical alert on a warning breach
        otherDashboard,
        sameTitle,
        acAlert(u"nodata"_s, S::warning, 5),    // a panel without a reading
        acAlert(u"i1"_s, S::info, 3),
    };
    const AlarmConditions c = buildAlarmConditions(&snapshot, alerts, acUid);

    ASSERT_EQ(c.panelBreaches.size(), 3);
    EXPECT_EQ(c.panelBreaches[0].panel.id, 1);
    EXPECT_TRUE(c.panelBreaches[0].critical);
    EXPECT_EQ(joinedOf(c.panelBreaches[0]), u"a1"_s);
    EXPECT_EQ(c.panelBreaches[1].panel.id, 2);
    EXPECT_FALSE(c.panelBreaches[1].critical) << "the reading decides, not the alert";
    EXPECT_EQ(joinedOf(c.panelBreaches[1]), u"w2"_s);
    EXPECT_EQ(c.panelBreaches[2].panel.id, 4);
    EXPECT_EQ(joinedOf(c.panelBreaches[2]), std::nullopt) << "an alert of another dashboard never joins";

    // The first alert for panel 1 and the one for panel 2 were used up by their breaches. What
    // remains keeps the order of the input.
    EXPECT_EQ(fingerprints(c.criticalAlerts), (QStringList{u"a1-dup"_s, u"other"_s, u"title"_s}));
    EXPECT_EQ(fingerprints(c.warningAlerts), (QStringList{u"nodata"_s}));
    EXPECT_EQ(c.unmatchedPanelBreaches().size(), 1);
    EXPECT_EQ(c.unmatchedPanelBreaches()[0].panel.id, 4);
    // Two alarm breaches, panels 1 and 4, plus three unjoined critical alerts. The critical alert
    // on panel 2 is not added, because its breach already counts as a warning.
    EXPECT_EQ(c.critical(), 2 + 3);
    // The breach on panel 2 plus the unjoined warning on panel 5.
    EXPECT_EQ(c.warning(), 1 + 1);
    EXPECT_TRUE(c.unackedCritical);
    // These counts go by the alerts' own severity and ignore joins: a1, a1-dup, w2, other and
    // title make five, although just three of them stand alone.
    EXPECT_EQ(c.criticalAlertCount, 5);
    EXPECT_EQ(c.warningAlertCount, 1);
    EXPECT_EQ(c.infoAlertCount, 1);
    EXPECT_EQ(c.unackedCount, 7);
    EXPECT_TRUE(c.anyUnackedCriticalAlert);
}

TEST(AlarmConditionsTest, AcknowledgementDecidesTheUnacknowledgedCriticalFlag)
{
    const OverviewSnapshot critical = acSnapshot(2, {{1, H::alarm}, {2, H::healthy}});
    struct Case {
        const char *name;
        QList<Alert> alerts;
        bool unackedCritical;
        int critical;
    };
    // A breach counts as acknowledged only through the alert joined to it. In the last row the
    // acknowledged alert belongs to another dashboard, so the breach stays unacknowledged and the
    // alert adds a second critical condition.
    const Case cases[] = {
        {"acknowledged alert on the breach", {acAlert(u"a"_s, S::critical, 1, true)}, false, 1},
        {"unacknowledged alert on the breach", {acAlert(u"a"_s, S::critical, 1, false)}, true, 1},
        {"no alert rule on the breach", {}, true, 1},
        {"an acknowledged alert of another dashboard", {acAlert(u"a"_s, S::critical, 1, true, u"x"_s)}, true, 2},
    };
    for (const Case &c : cases) {
        const AlarmConditions got = buildAlarmConditions(&critical, c.alerts, acUid);
        EXPECT_EQ(got.unackedCritical, c.unackedCritical) << c.name;
        EXPECT_EQ(got.critical(), c.critical) << c.name;
    }

    // An acknowledged joined alert still joins: the breach is watched.
    const AlarmConditions acked = buildAlarmConditions(&critical, {acAlert(u"a"_s, S::critical, 1, true)}, acUid);
    EXPECT_TRUE(acked.unmatchedPanelBreaches().isEmpty());
    EXPECT_EQ(acked.unackedCount, 0);
}

TEST(AlarmConditionsTest, WithoutSnapshotOrTargetEveryAlertStandsAlone)
{
    const QList<Alert> alerts{acAlert(u"c"_s, S::critical, 1), acAlert(u"w"_s, S::warning, 2),
                              acAlert(u"i"_s, S::info, 3, true)};
    // A null snapshot is accepted and means no breaches, so the critical and warning alerts are
    // counted one by one.
    const AlarmConditions none = buildAlarmConditions(nullptr, alerts, acUid);
    EXPECT_TRUE(none.panelBreaches.isEmpty());
    EXPECT_EQ(none.critical(), 1);
    EXPECT_EQ(none.warning(), 1);
    EXPECT_TRUE(none.unackedCritical);
    EXPECT_EQ(none.unackedCount, 2) << "the acknowledged info alert is not counted";
    EXPECT_EQ(none.infoAlertCount, 1);

    const OverviewSnapshot snapshot = acSnapshot(2, {{1, H::alarm}, {2, H::warning}});
    // The alerts name the snapshot's own dashboard, yet the missing target prevents the join.
    // Panel 1 and its alert therefore count separately, which gives the two critical conditions
    // below.
    const AlarmConditions noTarget = buildAlarmConditions(&snapshot, alerts, std::nullopt);
    EXPECT_EQ(noTarget.unmatchedPanelBreaches().size(), 2) << "without a target uid nothing joins";
    EXPECT_EQ(noTarget.critical(), 2);

    const OverviewSnapshot healthy = acSnapshot(1, {{1, H::healthy}});
    // Just the info alert is passed. Info alerts have their own count and add nothing to the
    // critical or warning totals.
    const AlarmConditions infoOnly = buildAlarmConditions(&healthy, {alerts[2]}, acUid);
    EXPECT_EQ(infoOnly.critical() + infoOnly.warning(), 0);
    EXPECT_FALSE(infoOnly.unackedCritical);
}

TEST(AlarmConditionsTest, ProvidersFollowTheSnapshotTheAlertsAndTheTarget)
{
    // The critical alert names panel 1, while the other two name no panel and so cannot join.
    const QList<Alert> alerts{acAlert(u"c"_s, S::critical, 1), acAlert(u"w"_s, S::warning), acAlert(u"i"_s, S::info)};
    ProviderContainer container({
        overrideWithValue(overviewSnapshotProvider, std::optional(acSnapshot(2, {{1, H::alarm}, {2, H::warning}}))),
        overrideWithValue(activeAlertsProvider, alerts),
        overrideWithValue(overviewTargetProvider, std::optional(OverviewTarget{u"north-basin"_s, acUid})),
    });
    const AlarmConditions conditions = container.read(alarmConditionsProvider);
    EXPECT_EQ(conditions.panelBreaches.size(), 2);
    EXPECT_EQ(joinedOf(conditions.panelBreaches[0]), u"c"_s);
    // The alarm on panel 1 and its joined alert are one condition. The two warnings are the breach
    // on panel 2 and the alert without a panel.
    EXPECT_EQ(conditions.critical(), 1);
    EXPECT_EQ(conditions.warning(), 2);
    // The tally counts firing alerts by severity and leaves breaches out, so it has one warning
    // where the conditions have two.
    EXPECT_EQ(container.read(firingSeverityTallyProvider), (FiringSeverityTally{1, 1, 1}));
    // The badge is critical because an unacknowledged critical alert exists, and its number
    // includes the info alert.
    EXPECT_EQ(container.read(unackedAlertBadgeProvider), (UnackedAlertBadge{true, 3}));
}

} // namespace
} // namespace korvo

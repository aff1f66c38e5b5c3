// The hero over the live alert list: the active alerts, their tally and the
// acknowledgement of the data layer feed the hero's model as the list screen
// does, while alerts are acknowledged and resolve.
#include "core/kernel/nextturn.h"
#include "dashboard_state/overview/alarmconditions.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertactions.h"
#include "data/alerts/alertsource.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "features/alerts/ui/alarmstateheromodel.h"

#include "clock/pinnedzone.h"
#include "settle/settle.h"

#include <QCoroTask>
#include <qcorotask.h>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// A site whose alerts the test scripts; acknowledging an on-call alert marks it.
class ScriptedSource final : public AlertSource {
public:
    QList<Alert> alerts;
    // Hands out a copy, so a list that was already loaded keeps its old values after acknowledge()
    // or a clear. The change shows only once activeAlertsProvider loads again.
    QCoro::Task<QList<Alert>> activeAlerts() override { co_return QList<Alert>(alerts); }
    QCoro::Task<> acknowledge(QString fingerprint) override
    {
        // Only an alert with an onCallId is marked. An unknown fingerprint, or one without an
        // on-call id such as turbidity's, changes nothing and the task still completes.
        for (Alert &a : alerts) {
            if (a.fingerprint == fingerprint && a.onCallId) {
                a.acknowledged = true;
                a.ackBy = u"dana@northbasin.example"_s;
                a.ackAt = ackAt;
            }
        }
        co_return;
    }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }
    // Set by the test rather than read from the clock, so the "9:55 AM" in the expected sentence
    // is fixed.
    QDateTime ackAt;
};

} // namespace

TEST(AlarmHeroScenario, AcknowledgeThenResolveWhileAFilterIsOn)
{
    PinnedZone zone;
    const QDateTime now = localAt(2026, 3, 4, 10, 0);
    auto source = std::make_shared<ScriptedSource>();
    source->ackAt = localAt(2026, 3, 4, 9, 55);
    Alert chlorine;
    chlorine.fingerprint = u"7"_s;
    chlorine.onCallId = 7;
    chlorine.alertname = u"Chlorine residual low"_s;
    chlorine.severity = AlertSeverity::critical;
    // 7300 s is 2 h 1 min 40 s, and the sentence below gives it in whole hours as "2 h in".
    chlorine.startsAt = now.addSecs(-7300);
    Alert turbidity;
    turbidity.fingerprint = u"a1b2"_s;
    turbidity.alertname = u"Turbidity high"_s;
    turbidity.severity = AlertSeverity::warning;
    turbidity.startsAt = now.addSecs(-600);
    source->alerts = {turbidity, chlorine}; // the source's order, not the list's

    // The container gets the same object under its base type, so the test can go on scripting it
    // through source.
    ProviderContainer container(
        {overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)),
         overrideWithValue(activeSiteProvider, std::optional<Site>(Site{u"North Basin"_s, u"north-basin"_s})),
         overrideWithValue(clientsProvider, QList<Site>{})});
    // Both subscriptions are held to the end of the test, so the two providers have a listener
    // through each reload.
    auto keep = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
    auto keepTally = container.listen(firingSeverityTallyProvider, [](const FiringSeverityTally &) {});

    // Text measures a flat 7 px a character, so the result does not hang on installed fonts.
    AlarmStateHeroModel hero([](const QString &text, const QFont &) { return text.size() * 7.0; }, nullptr);
    hero.setWidth(1200);
    hero.setNow(now);
    hero.setSeverities({AlertSeverity::critical}); // the user narrowed the list to critical
    // One pass of what the screen does: wait for pending work, read list and tally, push both into
    // the model. The model does not watch the container here, so each change to the data needs
    // another feed().
    const auto feed = [&] {
        korvo::testing::settleUntilQuiet();
        const QList<Alert> alerts = container.read(activeAlertsProvider).value();
        const FiringSeverityTally tally = container.read(firingSeverityTallyProvider);
        int unacked = 0;
        QStringList shown;
        for (const Alert &a : alerts) {
            unacked += a.acknowledged ? 0 : 1;
            shown.append(a.fingerprint);
        }
        hero.setAlertList(alerts);
        hero.setCriticalCount(tally.critical);
        hero.setWarningCount(tally.warning);
        hero.setInfoCount(tally.info);
        hero.setUnacknowledgedCount(unacked);
        // The ids of the whole list are passed, not just the critical ones. Having "7" among them
        // is what lets the sentence end in "acknowledge below".
        hero.setShownAlertIds(QVariant(shown));
    };
    // Fetches the tiles anew on each call, so checks after a later feed() see the new state.
    const auto tile = [&](int i) { return hero.filterTiles().at(i); };

    feed();
    EXPECT_EQ(hero.headline(), u"Critical alarm standing"_s);
    EXPECT_EQ(hero.sentence(), u"Chlorine residual low, 2 h in — acknowledge below."_s);
    EXPECT_EQ(tile(0).count, 1);
    EXPECT_TRUE(tile(0).selected);
    EXPECT_TRUE(tile(0).tappable);
    // Both alerts count as unacknowledged, the warning too, although the filter is on critical
    // alone.
    EXPECT_EQ(hero.statTiles().at(0).count, 2);

    // Acknowledged from the list: the list reloads and puts the warning first.
    QCoro::waitFor(container.read(alertAckProvider.notifier()).acknowledge(u"7"_s));
    feed();
    // The critical alert still fires, so the verdict is not "All clear". Turbidity is now the
    // worst one nobody has acknowledged.
    EXPECT_EQ(hero.headline(), u"Critical acknowledged"_s);
    EXPECT_EQ(hero.sentence(),
              u"Chlorine residual low · Acked by dana@northbasin.example · 9:55 AM · Turbidity high is the worst "
              "unacknowledged alarm."_s);
    EXPECT_EQ(hero.statTiles().at(0).count, 1);

    // Both resolve: the filter the user left on stays drawn, but cannot be
    // toggled on an empty list.
    source->alerts.clear();
    // Clearing the source does not touch the list already loaded. Without this the next feed()
    // would read the two old alerts.
    container.invalidate(activeAlertsProvider);
    hero.setLastResolvedAt(localAt(2026, 3, 4, 9, 58));
    feed();
    EXPECT_EQ(hero.headline(), u"All clear"_s);
    EXPECT_EQ(hero.sentence(), u"Nothing standing. Last alert resolved 9:58 AM."_s);
    EXPECT_TRUE(hero.allClear());
    EXPECT_EQ(tile(0).count, 0);
    EXPECT_TRUE(tile(0).selected);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tile(i).tappable) << i;
}

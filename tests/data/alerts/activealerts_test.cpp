// The active alerts as screens see them: the display order, fetches shared
// by overlapping builds, the site switched mid-load, and the actions on an
// alert crossing the view-as gate, the source and the reload.
#include "alertsourcefixture.h"

#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "data/alerts/activealertsprovider.h"
#include "core/network/clients/httpclientproviders.h"
#include "data/alerts/alertactions.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/actingas.h"
#include "domain/session/sessiontoken.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

Alert alert(const QString &fingerprint, AlertSeverity severity, bool acknowledged, const QString &startsAt)
{
    Alert a;
    a.fingerprint = fingerprint;
    a.severity = severity;
    a.acknowledged = acknowledged;
    a.startsAt = startsAt.isEmpty() ? QDateTime::fromMSecsSinceEpoch(0)
                                    : QDateTime::fromString(startsAt, Qt::ISODate);
    return a;
}

QStringList fingerprints(const QList<Alert> &alerts)
{
    QStringList out;
    for (const Alert &a : alerts)
        out << a.fingerprint;
    return out;
}

// One pending answer per call, settled by the test.
class GatedSource final : public AlertSource {
public:
    explicit GatedSource(QString slug) : slug(std::move(slug)) {}
    QCoro::Task<QList<Alert>> activeAlerts() override
    {
        ++calls;
        gates.emplace_back();
        const Future<QList<Alert>> answer = gates.back().future();
        co_return co_await answer;
    }
    QCoro::Task<> acknowledge(QString) override { co_return; }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }

    QString slug;
    int calls = 0;
    std::deque<Promise<QList<Alert>>> gates;
};

// The chosen site follows the current client id; both demo sites are listed.
std::vector<Override> siteOverrides()
{
    std::vector<Override> out;
    out.push_back(overrideWith(activeSiteProvider, [](Ref &ref) -> std::optional<Site> {
        const auto slug = ref.watch(currentClientIdProvider);
        return slug ? std::optional(Site{*slug, *slug}) : std::nullopt;
    }));
    out.push_back(overrideWithValue(clientsProvider, QList<Site>{{u"north"_s, u"north"_s}, {u"south"_s, u"south"_s}}));
    out.push_back(overrideWithValue(sessionEmailProvider, std::optional<QString>(u"ana@example.com"_s)));
    return out;
}

// Both demo sites over the clients start-up gives: the backend, each site's
// client (north's is `north`, south's a new one on `server`) and the real
// alert source of the chosen site.
std::vector<Override> bothSitesOverrides(std::shared_ptr<HttpClient> backend, std::shared_ptr<HttpClient> north,
                                         const korvo::testing::FakeHttpServer &server,
                                         korvo::testing::VirtualClock &clock)
{
    const auto south = HttpClient::create(server.baseUrl().toString() + u"/grafana/south"_s, HttpTimeouts{}, {}, clock);
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWithValue(tolvanHttpProvider, std::move(backend)));
    overrides.push_back(overrideWithValue(siteApiHttpProvider(u"north"_s), std::move(north)));
    overrides.push_back(overrideWithValue(siteApiHttpProvider(u"south"_s), south));
    overrides.push_back(
        overrideWith(alertSourceProvider, [](Ref &ref) { return ref.watch(grafanaGoAlertSourceProvider); }));
    return overrides;
}

// Waits until the list has a value (or an error) that is not loading.
bool settledList(ProviderContainer &container)
{
    return spinUntil([&] {
        const AsyncValue<QList<Alert>> v = container.read(activeAlertsProvider);
        return !v.isLoading() && (v.hasValue() || v.hasError());
    });
}

} // namespace

TEST(ActiveAlertsOrder, UnacknowledgedThenSeverityThenNewestStart)
{
    const QList<Alert> sorted = sortedByPriority({
        alert(u"ack-crit"_s, AlertSeverity::critical, true, u"2024-06-12T11:00:00Z"_s),
        alert(u"info"_s, AlertSeverity::info, false, u"2024-06-12T11:00:00Z"_s),
        alert(u"warn-old"_s, AlertSeverity::warning, false, u"2024-06-12T08:00:00Z"_s),
        alert(u"warn-epoch"_s, AlertSeverity::warning, false, QString()),
        alert(u"warn-new"_s, AlertSeverity::warning, false, u"2024-06-12T10:00:00Z"_s),
        alert(u"crit"_s, AlertSeverity::critical, false, u"2024-06-12T07:00:00Z"_s),
        alert(u"ack-info"_s, AlertSeverity::info, true, u"2024-06-12T12:00:00Z"_s),
    });
    EXPECT_EQ(fingerprints(sorted), (QStringList{u"crit"_s, u"warn-new"_s, u"warn-old"_s, u"warn-epoch"_s, u"info"_s,
                                                 u"ack-crit"_s, u"ack-info"_s}));
}

TEST_F(AlertSourceFixture, TwoOverlappingInvalidationsMakeOneRequestSet)
{
    serveTheSite();
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)));
    ProviderContainer container(std::move(overrides));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    QList<QStringList> values;
    auto sub = container.listen(activeAlertsProvider, [&](const AsyncValue<QList<Alert>> &next) {
        if (next.hasValue() && !next.isLoading())
            values << fingerprints(next.value());
    });

    server.setHoldAnswers(true);
    (void)container.read(activeAlertsProvider);
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 4; }));
    container.invalidate(activeAlertsProvider);
    runPendingTurns();
    container.invalidate(activeAlertsProvider);
    runPendingTurns();
    // A request of its own would be in flight until it is held too.
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(server.requests().size(), 4) << "the later builds share the fetch under way";
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(settledList(container));
    EXPECT_EQ(server.requests().size(), 4);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_EQ(values.last(), (QStringList{u"9f3c2a1b00000002"_s, u"42"_s})) << "unacknowledged first";

    // Once settled, the next invalidation fetches anew.
    container.invalidate(activeAlertsProvider);
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 8; }));
}

TEST(ActiveAlertsSites, TheOldSitesAnswerIsDroppedAfterASwitch)
{
    auto north = std::make_shared<GatedSource>(u"north"_s);
    auto south = std::make_shared<GatedSource>(u"south"_s);
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWith(alertSourceProvider, [&](Ref &ref) -> std::shared_ptr<AlertSource> {
        const std::optional<Site> site = ref.watch(activeSiteProvider);
        return site && site->slug == u"south"_s ? south : north;
    }));
    korvo::testing::SettleOnExit settleOnExit; // what the container leaves ends with the test
    ProviderContainer container(std::move(overrides));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    QList<QStringList> values;
    auto sub = container.listen(activeAlertsProvider, [&](const AsyncValue<QList<Alert>> &next) {
        if (next.hasValue() && !next.isLoading())
            values << fingerprints(next.value());
    });
    runPendingTurns();
    ASSERT_EQ(north->calls, 1);

    container.read(currentClientIdProvider.notifier()).set(u"south"_s);
    ASSERT_TRUE(spinUntil([&] { return south->calls == 1; }));
    south->gates.front().setValue({alert(u"s1"_s, AlertSeverity::warning, false, {})});
    ASSERT_TRUE(settledList(container));
    north->gates.front().setValue({alert(u"n1"_s, AlertSeverity::critical, false, {})});
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(values, (QList<QStringList>{{u"s1"_s}}));
    EXPECT_EQ(fingerprints(container.read(activeAlertsProvider).value()), QStringList{u"s1"_s});
}

// The list over the sources start-up gives (the real source per site, the
// shared clients): a switch while the old site's alerts are still on their
// way shows the new site's alone, and the old answer never appears.
TEST_F(AlertSourceFixture, TheSiteSwitchedWhileTheListLoadsDropsTheOldSitesAnswer)
{
    serveTheSite();
    ScriptedResponse slow = answer(200, grafanaAlertsBody);
    slow.delayMs = 300;
    server.on("GET", alertsRoute, [slow](const RecordedRequest &) { return slow; });
    server.on("GET", u"/grafana/south/api/alertmanager/grafana/api/v2/alerts"_s,
              always(200, R"([{"fingerprint": "s1", "labels": {"alertname": "Network pressure low"}}])"));
    server.on("GET", u"/grafana/south/api/alertmanager/grafana/api/v2/silences"_s, always(200, "[]"));
    server.on("POST", u"/goalert/south/graphql"_s, always(200, R"({"data": {}})"));
    ProviderContainer container(bothSitesOverrides(backend, site, server, *clock));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    QList<QStringList> values;
    auto sub = container.listen(activeAlertsProvider, [&](const AsyncValue<QList<Alert>> &next) {
        if (next.hasValue() && !next.isLoading())
            values << fingerprints(next.value());
    });
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", alertsRoute).size() == 1; }));

    container.read(currentClientIdProvider.notifier()).set(u"south"_s);
    ASSERT_TRUE(settledList(container));
    korvo::testing::settleUntilQuiet(); // waits out the north answer, delayed at the server
    EXPECT_EQ(values, (QList<QStringList>{{u"s1"_s}}));
    const auto sourceNow = std::dynamic_pointer_cast<GrafanaGoAlertSource>(container.read(alertSourceProvider));
    ASSERT_NE(sourceNow, nullptr);
    EXPECT_EQ(sourceNow->slug(), u"south"_s);
    EXPECT_EQ(requestsTo("POST", u"/goalert/south/graphql"_s).size(), 1);
}

TEST_F(AlertSourceFixture, OneMalformedAlertLeavesTheOthersListed)
{
    serveTheSite();
    server.on("GET", alertsRoute, always(200, R"([
        {"fingerprint": "a1", "labels": {"alertname": "Pump trip", "severity": "critical"}},
        {"fingerprint": "a2", "labels": {"alertname": "Level low", "severity": 3}},
        {"fingerprint": "a3", "labels": {"alertname": "Turbidity high", "severity": "warning"}}])"));
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)));
    ProviderContainer container(std::move(overrides));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    auto sub = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
    ASSERT_TRUE(settledList(container));
    ASSERT_TRUE(container.read(activeAlertsProvider).hasValue());
    // The on-call alert 42 is acknowledged: last.
    EXPECT_EQ(fingerprints(container.read(activeAlertsProvider).value()), (QStringList{u"a1"_s, u"a3"_s, u"42"_s}));
}

// The same alarm reported by both services shows once, can be acknowledged
// by its on-call number, and the list reloads with the acknowledgement.
TEST_F(AlertSourceFixture, TheSameAlertFromBothServicesIsOneAcknowledgeableEntry)
{
    serveTheSite();
    bool acked = false;
    server.on("POST", graphQlRoute, [&acked](const RecordedRequest &request) {
        if (request.body.contains("updateAlerts")) {
            acked = true;
            return answer(200, R"({"data": {"updateAlerts": [{"id": "n1", "alertID": 42, "status": "StatusAcknowledged"}]}})");
        }
        const QByteArray status = acked ? "StatusAcknowledged" : "StatusUnacknowledged";
        return answer(200, R"({"data": {"alerts": {"nodes": [{"alertID": 42, "status": ")" + status
                               + R"(", "summary": "north: FILTER DP HIGH"}]}}})");
    });
    server.on("GET", u"/me/alerts"_s, [&acked](const RecordedRequest &) {
        return answer(200, acked ? meAlertsBody : QByteArray(R"({"alerts": []})"));
    });
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)));
    ProviderContainer container(std::move(overrides));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    auto sub = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
    ASSERT_TRUE(settledList(container));
    QList<Alert> list = container.read(activeAlertsProvider).value();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].fingerprint, u"42"_s);
    EXPECT_EQ(list[0].alertname, u"Filter DP high"_s);
    EXPECT_TRUE(list[0].canAcknowledge());
    EXPECT_FALSE(list[1].canAcknowledge());

    server.clearRequests();
    runTask(container.read(alertAckProvider.notifier()).acknowledge(u"42"_s));
    const QList<RecordedRequest> posts = requestsTo("POST", graphQlRoute);
    ASSERT_FALSE(posts.isEmpty());
    EXPECT_TRUE(posts[0].body.contains("updateAlerts"));
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<QList<Alert>> v = container.read(activeAlertsProvider);
        return !v.isLoading() && v.hasValue() && v.value().at(1).acknowledged;
    }));
    list = container.read(activeAlertsProvider).value();
    EXPECT_EQ(list[1].fingerprint, u"42"_s) << "acknowledged alerts sort last";
    EXPECT_EQ(list[1].ackBy, u"ana@example.com"_s);
    EXPECT_EQ(server.requests().size(), 5) << "the mutation, then one request set";
}

TEST_F(AlertSourceFixture, TheViewAsGateRefusesActionsBeforeAnyRequest)
{
    serveTheSite();
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)));
    ProviderContainer container(std::move(overrides));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    auto sub = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
    ASSERT_TRUE(settledList(container));
    const Alert first = container.read(activeAlertsProvider).value().at(0);
    server.clearRequests();

    container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(u"cy"_s, u"Cy Field"_s));
    // The start lets the site go; the app then falls back to the stored one
    // and reads the viewed user's list.
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    ASSERT_TRUE(settledList(container));
    server.clearRequests();
    const auto refused = [&](QCoro::Task<> task) {
        const std::optional<ActingReadOnlyException> e = failureOf<ActingReadOnlyException>(std::move(task));
        return e && e->message().startsWith(u"You're viewing as Cy Field"_s);
    };
    EXPECT_TRUE(refused(container.read(alertAckProvider.notifier()).acknowledge(u"42"_s)));
    EXPECT_TRUE(refused(container.read(alertSilenceProvider.notifier()).shelve(first, clock->nowUtc().addSecs(3600))));
    EXPECT_TRUE(refused(container.read(alertSilenceProvider.notifier()).unshelve(first)));
    korvo::testing::settleUntilQuiet();
    EXPECT_TRUE(server.requests().isEmpty()) << "nothing sent, the list not reloaded";

    // With actions on, the silence is still the signed-in user's.
    container.read(actingAsProvider.notifier()).update(korvo::testing::viewingAs(u"cy"_s, u"Cy Field"_s, true));
    server.on("POST", silencesRoute, always(200, R"({"silenceID": "s-9"})"));
    runTask(container.read(alertSilenceProvider.notifier()).shelve(first, clock->nowUtc().addSecs(3600)));
    const QList<RecordedRequest> posts = requestsTo("POST", silencesRoute);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(posts[0].body).object().value(u"createdBy"_s).toString(), u"ana@example.com"_s);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", alertsRoute).size() == 1; })) << "reloaded after shelving";
}

// A critical raised under the same rule name as a standing warning: both
// show, each with its own severity and its own Acknowledge, and
// acknowledging the critical acknowledges it (not the warning) and the list
// shows it so.
TEST_F(AlertSourceFixture, TwoAlertsOfOneRuleAreTwoRowsEachAcknowledgedOnItsOwn)
{
    serveTheSite();
    server.on("GET", alertsRoute, always(200, R"([
        {"fingerprint": "aa00000000000001", "startsAt": "2024-06-12T09:00:00Z",
         "labels": {"alertname": "Chlorine residual low", "severity": "warning", "equipment": "Dosing"}},
        {"fingerprint": "aa00000000000002", "startsAt": "2024-06-12T11:30:00Z",
         "labels": {"alertname": "Chlorine residual low", "severity": "critical", "equipment": "Dosing"}}])"));
    QSet<int> acked;
    server.on("POST", graphQlRoute, [&acked](const RecordedRequest &request) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (request.body.contains("updateAlerts")) {
            for (const QJsonValue &id : body[u"variables"_s][u"input"_s][u"alertIDs"_s].toArray())
                acked.insert(id.toInt());
            return answer(200, R"({"data": {"updateAlerts": []}})");
        }
        QJsonArray nodes;
        // The on-call service lists the newer one first.
        for (const auto &[id, key] : {std::pair{4102, "aa00000000000002"}, std::pair{4101, "aa00000000000001"}}) {
            nodes.append(QJsonObject{
                {u"alertID"_s, id},
                {u"status"_s, acked.contains(id) ? u"StatusAcknowledged"_s : u"StatusUnacknowledged"_s},
                {u"summary"_s, u"[FIRING:1] Chlorine residual low (Dosing)"_s},
                {u"details"_s, u"Free chlorine below limit\n\nDedup key: "_s + QString::fromLatin1(key)}});
        }
        return answer(200, QJsonDocument(QJsonObject{{u"data"_s, QJsonObject{{u"alerts"_s, QJsonObject{{u"nodes"_s, nodes}}}}}}).toJson());
    });
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)));
    ProviderContainer container(std::move(overrides));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    auto sub = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
    ASSERT_TRUE(settledList(container));
    QList<Alert> list = container.read(activeAlertsProvider).value();
    ASSERT_EQ(fingerprints(list), (QStringList{u"4102"_s, u"4101"_s}));
    EXPECT_EQ(list[0].severity, AlertSeverity::critical);
    EXPECT_EQ(list[1].severity, AlertSeverity::warning);
    EXPECT_TRUE(list[0].canAcknowledge());
    EXPECT_TRUE(list[1].canAcknowledge());

    runTask(container.read(alertAckProvider.notifier()).acknowledge(u"4102"_s));
    EXPECT_EQ(acked, QSet<int>{4102});
    ASSERT_TRUE(spinUntil([&] {
        const AsyncValue<QList<Alert>> v = container.read(activeAlertsProvider);
        return !v.isLoading() && v.hasValue() && v.value().last().acknowledged;
    }));
    list = container.read(activeAlertsProvider).value();
    EXPECT_EQ(fingerprints(list), (QStringList{u"4101"_s, u"4102"_s}));
    EXPECT_FALSE(list[0].acknowledged) << "the warning stands unacknowledged";
    EXPECT_EQ(list[1].severity, AlertSeverity::critical);
}

// A socket event (or a resume, or a catch-up) starts a fetch; the user then
// acknowledges, shelves or un-shelves. The reload after the write must not
// settle on that earlier fetch, which left before the write and brings the
// state from before it: it fetches anew, and the list ends on the new state.
TEST(ActiveAlertsActions, TheReadAfterAWriteStartsAfterIt)
{
    const QStringList actions{u"acknowledge"_s, u"shelve"_s, u"unshelve"_s};
    for (const QString &action : actions) {
        SCOPED_TRACE(action.toStdString());
        auto north = std::make_shared<GatedSource>(u"north"_s);
        std::vector<Override> overrides = siteOverrides();
        overrides.push_back(overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(north)));
        korvo::testing::SettleOnExit settleOnExit;
        ProviderContainer container(std::move(overrides));
        container.read(currentClientIdProvider.notifier()).set(u"north"_s);
        auto sub = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
        runPendingTurns();
        ASSERT_EQ(north->calls, 1);
        Alert before = alert(u"42"_s, AlertSeverity::critical, false, u"2024-06-12T09:00:00Z"_s);
        north->gates.front().setValue({before});
        ASSERT_TRUE(settledList(container));

        // The event's fetch leaves before the write.
        container.invalidate(activeAlertsProvider);
        ASSERT_TRUE(spinUntil([&] { return north->calls == 2; }));
        if (action == u"acknowledge")
            runTask(container.read(alertAckProvider.notifier()).acknowledge(u"42"_s));
        else if (action == u"shelve")
            runTask(container.read(alertSilenceProvider.notifier()).shelve(before, QDateTime::currentDateTimeUtc().addSecs(3600)));
        else
            runTask(container.read(alertSilenceProvider.notifier()).unshelve(before));
        korvo::testing::settleUntilQuiet();
        EXPECT_EQ(north->calls, 3) << "the reload after the write fetches anew";

        // The earlier fetch answers with the state from before the write, the
        // new one with the state after it: the list ends on the latter.
        Alert after = before;
        after.acknowledged = true;
        north->gates.at(1).setValue({before});
        if (north->gates.size() > 2)
            north->gates.at(2).setValue({after});
        ASSERT_TRUE(settledList(container));
        korvo::testing::settleUntilQuiet();
        ASSERT_EQ(container.read(activeAlertsProvider).value().size(), 1);
        EXPECT_TRUE(container.read(activeAlertsProvider).value().at(0).acknowledged);
    }
}

// The overview's alarm band shows north's critical 42; the user switches to
// south and taps Acknowledge on the band before it has caught up. The
// action reads the site now (south), which never listed 42: nothing is
// sent to either site, and the action fails with the usual notice instead
// of reading as done.
TEST_F(AlertSourceFixture, AnAcknowledgementRightAfterASiteSwitchFailsWithTheUsualNotice)
{
    serveTheSite();
    server.on("GET", u"/grafana/south/api/alertmanager/grafana/api/v2/alerts"_s, always(200, "[]"));
    server.on("GET", u"/grafana/south/api/alertmanager/grafana/api/v2/silences"_s, always(200, "[]"));
    server.on("POST", u"/goalert/south/graphql"_s, always(200, R"({"data": {"alerts": {"nodes": []}}})"));
    ProviderContainer container(bothSitesOverrides(backend, site, server, *clock));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    auto sub = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
    ASSERT_TRUE(settledList(container));
    ASSERT_TRUE(container.read(activeAlertsProvider).value().last().canAcknowledge());

    // The tap comes a turn after the switch: the site's source is south's.
    container.read(currentClientIdProvider.notifier()).set(u"south"_s);
    runPendingTurns();
    const auto sourceNow = std::dynamic_pointer_cast<GrafanaGoAlertSource>(container.read(alertSourceProvider));
    ASSERT_TRUE(sourceNow && sourceNow->slug() == u"south"_s);
    server.clearRequests();
    std::exception_ptr failure;
    try {
        runTask(container.read(alertAckProvider.notifier()).acknowledge(u"42"_s));
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_TRUE(failure) << "the acknowledgement must not read as done";
    EXPECT_EQ(acknowledgeFailureNotice(failure), u"Couldn't acknowledge this alarm. Try again."_s);
    korvo::testing::settleUntilQuiet();
    for (const RecordedRequest &request : server.requests())
        EXPECT_FALSE(request.body.contains("updateAlerts")) << request.path.toStdString();
}

// The on-call service goes out while critical 42 stands acknowledged. The
// list keeps 42 under its own id, acknowledged as last known, marked as not
// knowing the on-call state now; it never turns into a new unacknowledged
// alert under the alerting service's fingerprint. An alert that resolves
// meanwhile goes; when the service is back the mark goes too.
TEST_F(AlertSourceFixture, AnOnCallOutageKeepsTheLastKnownAcknowledgement)
{
    serveTheSite();
    bool onCallDown = false;
    server.on("POST", graphQlRoute, [&onCallDown](const RecordedRequest &) {
        // Both ways the backend reports the service down: a refusal, and
        // an answer of errors alone.
        static int outages = 0;
        if (onCallDown)
            return ++outages % 2 ? answer(404, R"({"message": "goalert unreachable"})")
                                 : answer(200, R"({"data": null, "errors": [{"message": "upstream timeout"}]})");
        return answer(200, goAlertBody);
    });
    std::vector<Override> overrides = siteOverrides();
    overrides.push_back(overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)));
    ProviderContainer container(std::move(overrides));
    container.read(currentClientIdProvider.notifier()).set(u"north"_s);
    auto sub = container.listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {});
    ASSERT_TRUE(settledList(container));
    const auto reload = [&] {
        container.invalidate(activeAlertsProvider);
        runPendingTurns();
        EXPECT_TRUE(settledList(container));
        korvo::testing::settleUntilQuiet();
        return container.read(activeAlertsProvider).value();
    };
    const auto rows = [](const QList<Alert> &alerts) {
        QStringList out;
        for (const Alert &a : alerts)
            out << a.fingerprint + (a.acknowledged ? u" ack"_s : u" new"_s) + (a.onCallStale ? u" stale"_s : QString());
        return out;
    };
    EXPECT_EQ(rows(container.read(activeAlertsProvider).value()),
              (QStringList{u"9f3c2a1b00000002 new"_s, u"42 ack"_s}));

    onCallDown = true;
    for (int outage = 0; outage < 2; ++outage) {
        const QList<Alert> during = reload();
        EXPECT_EQ(rows(during), (QStringList{u"9f3c2a1b00000002 new stale"_s, u"42 ack stale"_s})) << outage;
        ASSERT_EQ(during.size(), 2);
        EXPECT_EQ(during[1].ackBy, u"ana@example.com"_s);
        EXPECT_EQ(during[1].severity, AlertSeverity::critical);
        EXPECT_TRUE(during[1].canAcknowledge());
    }

    // The critical resolves while the service is still out: it goes.
    server.on("GET", alertsRoute, always(200, R"([
        {"fingerprint": "9f3c2a1b00000002", "startsAt": "2024-06-12T11:00:00Z",
         "labels": {"alertname": "Chlorine low", "severity": "warning", "equipment": "Dosing"}}])"));
    EXPECT_EQ(rows(reload()), QStringList{u"9f3c2a1b00000002 new stale"_s});

    server.on("GET", alertsRoute, always(200, grafanaAlertsBody));
    onCallDown = false;
    EXPECT_EQ(rows(reload()), (QStringList{u"9f3c2a1b00000002 new"_s, u"42 ack"_s}));
}

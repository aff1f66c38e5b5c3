// The dev backend's alerting: the store and its change signal, the plant
// simulation that raises and resolves alerts, and the app's own alert source
// against the alerting and on-call routes (list, acknowledge, shelve).
#include "alertroutes.h"
#include "bearerinterceptor.h"
#include "demoalerts.h"
#include "demoalertsimulation.h"
#include "devbackendtest.h"
#include "simulatedplant.h"

#include "core/network/appexception.h"
#include "core/network/devtrust.h"
#include "data/alerts/grafanagoalertsource.h"
#include "http/taskfailure.h"

#include <QSignalSpy>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

// Tests alerts at three depths: the store alone, the simulation writing into a store, and the
// app's source reading the store through HTTPS routes. The first two build their own store and
// virtual clock at a fixed date. The fixture tests that use the source raise alerts directly in
// the shared store, read them back through it, and look in the store again to see what an
// acknowledgement changed. A store id travels as the alert's fingerprint, which ties the two sides
// together. Routes, port and token have to exist before a source is made, and set-up sees to that
// order.
dev::DemoAlertSpec spec(const QString &rule, int panel = 7)
{
    return {rule, u"critical"_s, rule + u" at 0.34 bar"_s, u"Filter 1"_s, u"plant-overview"_s, panel};
}

class DevBackendAlerts : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        // The base set-up creates `identity` and fills `demo`. Both are used just below, and
        // `*identity` would dereference null without it.
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::AlertRoutes>(backend, *identity, store);
        listen();
        token = idTokenOf(demo.email);
        // send() sets the CA on each request, but the clients made in sourceAt() are given no TLS
        // settings, so the dev CA has to be trusted through this call for their HTTPS requests to
        // succeed.
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    }

    std::shared_ptr<GrafanaGoAlertSource> sourceAt(const QString &slug, const QByteArray &bearer)
    {
        const HttpTimeouts timeouts{10'000, 10'000, 10'000};
        const auto backendClient = HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), timeouts,
                                                      {std::make_shared<korvo::test::BearerInterceptor>(bearer)},
                                                      defaultTimerFactory());
        const auto siteClient = HttpClient::create(u"https://127.0.0.1:%1/grafana/%2"_s.arg(port).arg(slug), timeouts,
                                                   {std::make_shared<korvo::test::BearerInterceptor>(bearer)},
                                                   defaultTimerFactory());
        // The backend's clock, not owned.
        const std::shared_ptr<Clock> clock(std::shared_ptr<Clock>{}, &time);
        // `clock` has no reference count and points into the fixture, so the source must not be
        // used once the fixture is gone. The tests keep it in a local variable.
        return std::make_shared<GrafanaGoAlertSource>(siteClient, goAlertClientFor(backendClient, slug), backendClient,
                                                      slug, clock);
    }

    // Declared before `routes`, which are built on it, so it is destroyed after them. Its clock is
    // a base class member and outlives both.
    dev::DemoAlertStore store{time};
    std::unique_ptr<dev::AlertRoutes> routes;
    QByteArray token;
};

} // namespace

TEST(DemoAlertStore, AnnouncesEachChangeOnce)
{
    korvo::testing::VirtualClock clock(QDateTime(QDate(2024, 6, 12), QTime(12, 0), Qt::UTC));
    dev::DemoAlertStore store(clock);
    QList<dev::DemoAlertChange> changes;
    // A lambda connected without a context object runs directly inside the emit, so `changes` is
    // up to date as soon as each store call returns and no event loop is needed.
    QObject::connect(&store, &dev::DemoAlertStore::alertChanged,
                     [&](const dev::DemoAlert &, dev::DemoAlertChange change) { changes << change; });
    const dev::DemoAlert raised = store.raise(u"north-basin"_s, spec(u"Filter 1 DP high"_s));
    EXPECT_TRUE(store.acknowledge(raised.id, u"ana@example.com"_s));
    // A second acknowledgement returns false and leaves the first person's name in place, as the
    // next line checks.
    EXPECT_FALSE(store.acknowledge(raised.id, u"ben@example.com"_s));
    EXPECT_EQ(store.alert(raised.id)->ackBy, u"ana@example.com"_s);
    EXPECT_TRUE(store.resolve(raised.id));
    EXPECT_FALSE(store.resolve(raised.id));
    // Resolving is final for acknowledgement too, even for the person who acknowledged before.
    EXPECT_FALSE(store.acknowledge(raised.id, u"ana@example.com"_s));
    EXPECT_FALSE(store.acknowledge(999, u"ana@example.com"_s));
    // Seven calls that could change something give three signals: the raise, the first
    // acknowledgement and the first resolve. The four that returned false must stay silent.
    EXPECT_EQ(changes, (QList<dev::DemoAlertChange>{dev::DemoAlertChange::created, dev::DemoAlertChange::acknowledged,
                                                    dev::DemoAlertChange::resolved}));
    EXPECT_TRUE(store.standing(u"north-basin"_s).isEmpty());
    EXPECT_EQ(store.alerts(u"north-basin"_s).size(), 1) << "kept for the history";
}

// Over two simulated days every rule's alert stands exactly while its
// reading is past the limit (raised on crossing, resolved past the margin),
// and alerts come and go at both sites.
TEST(DemoAlertSimulation, RaisesOnCrossingAndResolvesWhenTheReadingReturns)
{
    korvo::testing::VirtualClock clock(QDateTime(QDate(2026, 12, 14), QTime(0, 0), Qt::UTC));
    dev::DemoAlertStore store(clock);
    int created = 0;
    int resolved = 0;
    // Connected before the simulation is built, so alerts raised during its construction would be
    // counted as well.
    QObject::connect(&store, &dev::DemoAlertStore::alertChanged, [&](const dev::DemoAlert &, dev::DemoAlertChange c) {
        created += c == dev::DemoAlertChange::created;
        resolved += c == dev::DemoAlertChange::resolved;
    });
    dev::DemoAlertSimulation simulation(store, clock, 15'000);
    // 2 * 24 * 12 is 576 steps, and each advances the clock by 5 * 60'000 ms, or five minutes,
    // which makes 48 hours.
    for (int step = 0; step < 2 * 24 * 12; ++step) {
        clock.advance(5 * 60'000);
        for (const QString &slug : {u"north-basin"_s, u"south-works"_s}) {
            for (const dev::DemoAlertRule &rule : dev::demoAlertRules()) {
                // The reading is computed again for the very moment the clock stopped at, so the
                // store is compared with the same instant the simulation has reached.
                const double value = dev::simulatedValue(slug, rule.tag, clock.nowUtc().toMSecsSinceEpoch());
                const bool past = rule.above ? value > rule.limit : value < rule.limit;
                // The margin leaves a band in which neither check applies, because an alert there
                // may stand or not depending on where the reading came from. For an upper limit of
                // 1.0 with a margin of 0.2, 1.1 must have an alert, 0.7 must have none, and 0.9 is
                // left unchecked.
                const bool clear = rule.above ? value < rule.limit - rule.margin : value > rule.limit + rule.margin;
                const bool standing = store.standingFor(slug, rule.spec.rule, rule.spec.equipment).has_value();
                if (past) {
                    ASSERT_TRUE(standing) << rule.spec.rule.toStdString() << " at " << value;
                }
                if (clear) {
                    ASSERT_FALSE(standing) << rule.spec.rule.toStdString() << " at " << value;
                }
            }
        }
    }
    // Guards against an empty pass: if no reading ever crossed its limit, the loop above would
    // hold without an alert being raised. The counts cover both sites together, and alerts still
    // standing at the end are created but not resolved, so the two need not match.
    EXPECT_GT(created, 10);
    EXPECT_GT(resolved, 5);
}

TEST_F(DevBackendAlerts, TheAppsSourceListsAcknowledgesAndShelvesTheStoresAlerts)
{
    const dev::DemoAlert paged = store.raise(u"north-basin"_s, spec(u"Filter 1 differential pressure high"_s));
    (void)store.raise(u"south-works"_s, spec(u"Network pressure low"_s, 9));
    const auto source = sourceAt(u"north-basin"_s, token);

    QList<Alert> alerts = runTask(source->activeAlerts());
    ASSERT_EQ(alerts.size(), 1) << "one alert from both services, this site only";
    // The fingerprint is the store's id in decimal, which is what lets the test go from a listed
    // alert back to the stored one.
    EXPECT_EQ(alerts[0].fingerprint, QString::number(paged.id));
    EXPECT_EQ(alerts[0].alertname, u"Filter 1 differential pressure high"_s);
    EXPECT_EQ(alerts[0].severity, AlertSeverity::critical);
    // The dashboard, panel and equipment come from spec(), where the panel defaults to 7.
    EXPECT_EQ(alerts[0].dashboardUid, u"plant-overview"_s);
    EXPECT_EQ(alerts[0].panelId, 7);
    EXPECT_EQ(alerts[0].labels.value(u"equipment"_s), u"Filter 1"_s);
    EXPECT_TRUE(alerts[0].canAcknowledge());

    runTask(source->acknowledge(alerts[0].fingerprint));
    EXPECT_EQ(store.alert(paged.id)->state, dev::DemoAlertState::acknowledged);
    // The acknowledge call passes no name, so the email recorded here has to come from the bearer
    // token.
    EXPECT_EQ(store.alert(paged.id)->ackBy, demo.email);

    // One hour after the fixture's virtual time, which starts at the real time and moves only when
    // advanced.
    const QDateTime until = time.nowUtc().addSecs(3600);
    runTask(source->silence(alerts[0], demo.email, until));
    alerts = runTask(source->activeAlerts());
    ASSERT_EQ(alerts.size(), 1);
    // Shelving neither hides the alert from the list nor drops its acknowledgement.
    EXPECT_TRUE(alerts[0].acknowledged);
    ASSERT_TRUE(alerts[0].isShelved());
    // Compared in whole seconds, since `until` can carry milliseconds that need not survive the
    // trip through the API.
    EXPECT_EQ(alerts[0].silenceEndsAt->toSecsSinceEpoch(), until.toSecsSinceEpoch());
    EXPECT_EQ(alerts[0].silenceCreatedBy, demo.email);

    // Uses the alert read after shelving. The copy from the first read predates the silence.
    runTask(source->unsilence(alerts[0]));
    alerts = runTask(source->activeAlerts());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_FALSE(alerts[0].isShelved());

    // Resolved: gone from both services; acknowledging it now is refused.
    store.resolve(paged.id);
    EXPECT_TRUE(runTask(source->activeAlerts()).isEmpty());
    // Calls the on-call client directly with the numeric id, because the source no longer lists
    // the alert.
    const std::optional<ApiException> refused =
        failureOf<ApiException>(goAlertClientFor(HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), {}, {std::make_shared<korvo::test::BearerInterceptor>(token)}, defaultTimerFactory()), u"north-basin"_s)->acknowledge(paged.id));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), u"The on-call service refused the acknowledgement: alert %1 is closed"_s.arg(paged.id));
}

// The simulated chlorine warning stands; a critical of the same rule is
// raised (as POST /dev/alerts/raise does): two rows, each with its own
// severity, each acknowledged on its own.
TEST_F(DevBackendAlerts, ACriticalOfAStandingWarningsRuleIsItsOwnRow)
{
    const dev::DemoAlert warning = store.raise(u"north-basin"_s, {u"Chlorine residual low"_s, u"warning"_s,
                                                                  u"Free chlorine residual"_s, u"Chlorine dosing"_s,
                                                                  u"plant-overview"_s, 6});
    // Differs from the warning in severity, equipment, summary and panel, but shares its rule name
    // and site, so a merge by rule name would show up as a single row.
    const dev::DemoAlert critical = store.raise(u"north-basin"_s, {u"Chlorine residual low"_s, u"critical"_s,
                                                                   u"Chlorine residual 0.18 mg/L"_s, u"CL-2"_s,
                                                                   u"plant-overview"_s, 4});
    const auto source = sourceAt(u"north-basin"_s, token);
    QList<Alert> alerts = runTask(source->activeAlerts());
    ASSERT_EQ(alerts.size(), 2);
    // Indexed by id so that the checks don't depend on the order in which the rows arrive.
    QHash<QString, Alert> byId;
    for (const Alert &a : alerts)
        byId.insert(a.fingerprint, a);
    // Checked first because operator[] on a missing key would insert a default alert, and the
    // later checks would then compare against that.
    ASSERT_TRUE(byId.contains(QString::number(warning.id)));
    ASSERT_TRUE(byId.contains(QString::number(critical.id)));
    EXPECT_EQ(byId[QString::number(warning.id)].severity, AlertSeverity::warning);
    EXPECT_EQ(byId[QString::number(critical.id)].severity, AlertSeverity::critical);
    EXPECT_EQ(byId[QString::number(critical.id)].labels.value(u"equipment"_s), u"CL-2"_s);
    EXPECT_EQ(byId[QString::number(critical.id)].panelId, 4);

    runTask(source->acknowledge(QString::number(critical.id)));
    EXPECT_EQ(store.alert(critical.id)->state, dev::DemoAlertState::acknowledged);
    EXPECT_EQ(store.alert(warning.id)->state, dev::DemoAlertState::firing);
    // One comparison covers both rows: acknowledged must be true for the critical id and false for
    // the warning.
    for (const Alert &a : runTask(source->activeAlerts()))
        EXPECT_EQ(a.acknowledged, a.fingerprint == QString::number(critical.id)) << a.fingerprint.toStdString();
}

TEST_F(DevBackendAlerts, RefusesCallersWithoutAValidToken)
{
    for (const auto &[method, path] : {std::pair<QByteArray, QString>{"GET", u"/grafana/north-basin/api/alertmanager/grafana/api/v2/alerts"_s},
                                       {"GET", u"/grafana/north-basin/api/alertmanager/grafana/api/v2/silences"_s},
                                       {"POST", u"/goalert/north-basin/graphql"_s}}) {
        // No token at all, then one with three dotted parts that is not a valid token. Both must
        // give 401 on each route.
        EXPECT_EQ(send(method, path, {}, "{}").status, 401) << path.toStdString();
        EXPECT_EQ(send(method, path, {{"Authorization", "Bearer x.y.z"}}, "{}").status, 401) << path.toStdString();
    }
    // The token is valid here, so the 404 is about the unknown site and not the caller.
    EXPECT_EQ(send("GET", u"/grafana/elsewhere/api/alertmanager/grafana/api/v2/alerts"_s,
                   {{"Authorization", "Bearer " + token}}).status,
              404);
    // A silence must match something and end in the future.
    const auto post = [&](const QByteArray &body) {
        return send("POST", u"/grafana/north-basin/api/alertmanager/grafana/api/v2/silences"_s,
                    {{"Authorization", "Bearer " + token}}, body)
            .status;
    };
    // Each refused body has a single fault: no matchers with a future end, then a matcher with a
    // past end. The third body has neither and is accepted, which shows that the rest of the body
    // is acceptable.
    EXPECT_EQ(post(R"({"matchers": [], "endsAt": "2099-01-01T00:00:00Z", "createdBy": "a", "comment": "c"})"), 400);
    EXPECT_EQ(post(R"({"matchers": [{"name": "alertname", "value": "x"}], "endsAt": "2000-01-01T00:00:00Z",
                       "createdBy": "a", "comment": "c"})"), 400);
    EXPECT_EQ(post(R"({"matchers": [{"name": "alertname", "value": "x"}], "endsAt": "2099-01-01T00:00:00Z",
                       "createdBy": "a", "comment": "c"})"), 200);
    EXPECT_EQ(send("DELETE", u"/grafana/north-basin/api/alertmanager/grafana/api/v2/silences/none"_s,
                   {{"Authorization", "Bearer " + token}}).status,
              404);
}

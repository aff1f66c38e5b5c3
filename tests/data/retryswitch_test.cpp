// Which calls of the shared data layers' clients carry the no-retry switch,
// seen from a loopback backend that answers every request 503: the notify
// writes, mutes, silences, the on-call acknowledgement and the query batch go
// once; reads keep the client's retry, except a first read that has a kept
// copy to fall back on (the site list, the dashboard list, a dashboard asked
// for once).
#include "core/config/configproviders.h"
#include "core/config/preferencestore.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/network/clients/httpclientproviders.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertmutes.h"
#include "data/alerts/goalertclient.h"
#include "data/alerts/grafanagoalertsource.h"
#include "data/notify/tolvannotifyclient.h"
#include "data/sitedata/sitelist/sitedashboardsprovider.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/store/korvodatabase.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/claimsproviders.h"
#include "domain/session/sessiontoken.h"

#include "http/retryprobe.h"

#include <QTemporaryDir>

#include <algorithm>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

// Each row pairs an expected send with the call that should cause it: a name, the request line,
// and whether the request goes out once. `read` is the one row marked false, so it shows that this
// client does retry on a 503 and that the single sends are particular to the writes.
TEST(DataRetrySwitch, TheNotifyClientSendsEveryWriteOnce)
{
    RetryProbe probe;
    ASSERT_TRUE(probe.listening());
    TolvanNotifyClient client(probe.http);
    const QByteArray base = "/me/notify/nb";
    // `rename` and `setStatusUpdates` share one request line, a PATCH on the method itself, so
    // only the row name tells them apart. A new write on the client needs its own row with true;
    // the test does not notice calls that are not listed.
    probe.expect({
        {{"read", "GET " + base, false}, [&] { return dropResult(client.read(u"nb"_s)); }},
        {{"addMethod", "POST " + base + "/methods", true},
         [&] { return dropResult(client.addMethod(u"nb"_s, u"sms"_s, u"Phone"_s, u"+15551234567"_s)); }},
        {{"verify", "POST " + base + "/methods/m1/verify", true},
         [&] { return dropResult(client.verify(u"nb"_s, u"m1"_s, 123456)); }},
        {{"resend", "POST " + base + "/methods/m1/resend", true},
         [&] { return dropResult(client.resend(u"nb"_s, u"m1"_s)); }},
        {{"setRules", "PUT " + base + "/methods/m1/rules", true},
         [&] { return dropResult(client.setRules(u"nb"_s, u"m1"_s, {0, 5}, false)); }},
        {{"rename", "PATCH " + base + "/methods/m1", true},
         [&] { return dropResult(client.rename(u"nb"_s, u"m1"_s, u"Work"_s)); }},
        {{"setStatusUpdates", "PATCH " + base + "/methods/m1", true},
         [&] { return dropResult(client.setStatusUpdates(u"nb"_s, u"m1"_s, true)); }},
        {{"deleteMethod", "DELETE " + base + "/methods/m1", true},
         [&] { return dropResult(client.deleteMethod(u"nb"_s, u"m1"_s)); }},
        {{"enablePush", "POST " + base + "/push", true}, [&] { return dropResult(client.enablePush(u"nb"_s)); }},
        {{"disablePush", "DELETE " + base + "/push", true}, [&] { return dropResult(client.disablePush(u"nb"_s)); }},
    });
}

TEST(DataRetrySwitch, TheAlertClientsSendMutesSilencesAndAcknowledgementsOnce)
{
    RetryProbe probe;
    ASSERT_TRUE(probe.listening());
    TolvanAlertMuteSource mutes(probe.http);
    TolvanAlertHistorySource history(probe.http, 1);
    const std::shared_ptr<GoAlertClient> onCall = goAlertClientFor(probe.http, u"nb"_s);
    // The probe's client is passed twice, for both connections the source takes, which is why
    // Grafana paths and `/me/alerts` turn up in the same list at the end.
    const auto source = std::make_shared<GrafanaGoAlertSource>(probe.http, onCall, probe.http, u"nb"_s,
                                                               std::shared_ptr<Clock>());
    const QDateTime until = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    Alert alert;
    alert.labels = {{u"alertname"_s, u"Pump trip"_s}};
    // The id listed here ends up in the path of the unsilence request: `s1` gives one DELETE on
    // `/silences/s1`.
    alert.silencedBy = {u"s1"_s};
    const QByteArray silences = "/api/alertmanager/grafana/api/v2/silences";
    probe.expect({
        {{"activeMutes", "GET /me/alert-mutes", false}, [&] { return dropResult(mutes.activeMutes()); }},
        {{"mute", "PUT /me/alert-mutes", true}, [&] { return mutes.mute(AlertMuteScope::rule, u"Pump trip"_s, until); }},
        {{"unmute", "DELETE /me/alert-mutes", true}, [&] { return mutes.unmute(AlertMuteScope::rule, u"Pump trip"_s); }},
        {{"history", "GET /me/alerts/history", false},
         [&] { return dropResult(history.history(u"nb"_s, until.addDays(-1), until)); }},
        // A query, though sent as a POST, keeps the retry.
        {{"activeAlerts (on call)", "POST /goalert/nb/graphql", false}, [&] { return dropResult(onCall->activeAlerts()); }},
        {{"acknowledge", "POST /goalert/nb/graphql", true}, [&] { return onCall->acknowledge(7); }},
        {{"silence", "POST " + silences, true},
         [&] { return source->silence(alert, u"kim"_s, until); }},
        {{"unsilence", "DELETE " + silences + "/s1", true}, [&] { return source->unsilence(alert); }},
    });

    // The list's four reads run side by side: each keeps the retry.
    QByteArrayList reads = probe.sent([&] { return dropResult(source->activeAlerts()); });
    // Concurrent requests can arrive in any order, so the list is sorted before it is compared.
    // Four reads sent twice each make eight lines, and sorting puts each pair side by side.
    std::sort(reads.begin(), reads.end());
    EXPECT_EQ(reads, (QByteArrayList{"GET /api/alertmanager/grafana/api/v2/alerts",
                                     "GET /api/alertmanager/grafana/api/v2/alerts",
                                     "GET /api/alertmanager/grafana/api/v2/silences",
                                     "GET /api/alertmanager/grafana/api/v2/silences", "GET /me/alerts",
                                     "GET /me/alerts", "POST /goalert/nb/graphql", "POST /goalert/nb/graphql"}));
}

// `getDashboard` and `getDashboardOnce` send the same GET and differ only in the switch: the first
// expects the retry, the second a single send. The batch goes once although it is a query too,
// unlike the on-call query above, so the POST verb alone does not decide the flag.
TEST(DataRetrySwitch, TheDataSourceSendsTheBatchAndTheSecondChanceDashboardOnce)
{
    RetryProbe probe;
    ASSERT_TRUE(probe.listening());
    GrafanaDataSourceProvider source(probe.http);
    const QDateTime to = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    const TimeRange window{to.addSecs(-3600), to, std::nullopt};
    probe.expect({
        {{"getDashboard", "GET /api/dashboards/uid/d1", false}, [&] { return dropResult(source.getDashboard(u"d1"_s)); }},
        {{"getDashboardOnce", "GET /api/dashboards/uid/d1", true},
         [&] { return dropResult(source.getDashboardOnce(u"d1"_s)); }},
        {{"query", "POST /ds/batch", true},
         [&] {
             return dropResult(source.query(DataSourceRef{u"ds-1"_s, u"mysql"_s}, {},
                                         {Target{u"A"_s, u"SELECT 1"_s, std::nullopt, std::nullopt}}, window, {}));
         }},
    });
}

// The site list and the dashboard list try once when a kept copy can stand
// in at once, else with the client's retry.
TEST(DataRetrySwitch, TheListsWithAKeptCopyAskOnce)
{
    // Each pass builds its own probe, directory, store and container, so no request and no kept
    // copy is carried from one pass to the other.
    for (const bool kept : {false, true}) {
        SCOPED_TRACE(kept ? "a copy kept" : "nothing kept");
        RetryProbe probe;
        ASSERT_TRUE(probe.listening());
        // Declared before the store and the container because locals are destroyed in reverse
        // order: the directory with the preferences and the database goes only after the objects
        // that use it.
        QTemporaryDir dir;
        const auto store = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
        if (kept) {
            // The kept list is stored with its owner, `user-1`, the same subject the container is
            // given below, and its slug `north` matches the role in the claims. Change these
            // together.
            store->setString(u"cached_clients"_s, uR"([{"slug":"north","name":"North"}])"_s);
            store->setString(u"cached_clients_owner"_s, u"user-1"_s);
        }
        FlClaims claims;
        claims.roles = {{u"north"_s, FlRole::manager}};
        const auto network = std::make_shared<FakeConnectivityService>();
        SettleOnExit settleOnExit;
        // The overrides stand in for the session, the transport, connectivity, storage and the
        // chosen site, so the two list providers run their own code but send to the probe and keep
        // their files in the temporary directory.
        ProviderContainer container({
            overrideWithValue(realClaimsProvider, std::optional(claims)),
            overrideWithValue(sessionIdTokenProvider, std::optional(u"token"_s)),
            overrideWithValue(sessionSubjectProvider, std::optional(u"user-1"_s)),
            overrideWithValue(tolvanHttpProvider, probe.http),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(preferencesProvider, store),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWithValue(activeSiteProvider, std::optional(Site{u"North"_s, u"north"_s})),
        });
        if (kept) {
            // Storing the dashboard is asynchronous. The wait has to end before the dashboard list
            // is first listened to, or the list could be asked for while there is no kept copy
            // yet.
            const Future<void> write = container.read(korvoDatabaseProvider)->upsertDashboard(
                u"north"_s, QDateTime::fromSecsSinceEpoch(1'700'000'000), uR"({"uid":"a","title":"Filters","panels":[]})"_s,
                u"a"_s);
            ASSERT_TRUE(waitUntil([&] { return write.isSettled(); }, u"the kept dashboard"_s));
        }

        const Subscription sites = container.listen(clientsProvider, [](const AsyncValue<QList<Site>> &) {});
        ASSERT_TRUE(waitUntil([&] { return !container.read(clientsProvider).isLoading(); }, u"the site list"_s));
        // Leaving the loading state does not by itself mean that the last request has gone out, so
        // the probe is read only once things are quiet.
        settleUntilQuiet();
        // The flag is `kept` itself: false expects the retried send, true a single one.
        EXPECT_EQ(probe.seen(), expectedSends({"clients", "GET /clients", kept}));

        // The probe goes on collecting, so the site list's requests are cleared here; otherwise
        // `GET /clients` would be counted with the dashboard list's.
        probe.server.clearRequests();
        const Subscription dashboards =
            container.listen(siteDashboardsProvider, [](const AsyncValue<SiteDashboards> &) {});
        ASSERT_TRUE(waitUntil([&] { return !container.read(siteDashboardsProvider).isLoading(); },
                              u"the dashboard list"_s));
        settleUntilQuiet();
        EXPECT_EQ(probe.seen(), expectedSends({"siteDashboards", "GET /dashboards/north", kept}));
    }
}

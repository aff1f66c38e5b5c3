// The dev backend's administration: view-as sessions and how every route
// answers as the viewed person, the refusals of the access gate, the people
// list with beta access, the phone import and account deletion.
#include "admindirectory.h"
#include "alertroutes.h"
#include "adminroutes.h"
#include "demoalerts.h"
#include "demoteam.h"
#include "devicepushroutes.h"
#include "liveroutes.h"
#include "myalertroutes.h"
#include "oncallroutes.h"
#include "signinroutes.h"
#include "siteroutes.h"
#include "teamroutes.h"
#include "viewasroutes.h"

#include "core/network/appexception.h"
#include "core/network/devtrust.h"
#include "core/network/errorbody.h"
#include "domain/session/betaaccessdenial.h"
#include "features/team/data/tolvanteamclient.h"
#include "http/taskfailure.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

#include <QJsonArray>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::failureOf;
using korvo::testing::runTask;

namespace {

// Sends "X-Acting-As" on every request, as the app's client does during a
// view-as session.
class ActingHeader final : public Interceptor {
public:
    // The name is fixed for the life of the interceptor, so a client built with it acts as one
    // person; viewing someone else takes another client.
    explicit ActingHeader(QString username)
        : Interceptor(RequestPhase), m_username(std::move(username))
    {
    }
    QCoro::Task<RequestStep> onRequest(RequestOptions options) override
    {
        // The options arrive by value, so the header is set on this request's own copy, which is
        // then moved into the next step of the chain.
        options.headers.set(u"X-Acting-As"_s, m_username);
        co_return RequestStep::next(std::move(options));
    }

private:
    QString m_username;
};

using Headers = QList<std::pair<QByteArray, QByteArray>>;

// Runs the route groups on one backend, so a change made through one group shows in the answers of
// another. They share the identity server, and several also share the clock, the alert store or
// the team data. Tests act through HTTP with as(), start() and send(), and look directly into
// store, printed or team where an answer alone would not prove the effect.
class DevBackendAdmin : public korvo::test::DevBackendTest {
protected:
    // The base SetUp comes first because the route groups need the backend, identity and folder it
    // prepares, and listen() follows once they have all been built. A failed ASSERT in here keeps
    // the test body from running.
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // Collects what the routes would print, so that a test can look for a line in it.
        const auto print = [this](const QString &line) { printed.append(line); };
        team = std::make_unique<dev::TeamRoutes>(backend, *identity, time, print);
        // View-as works on the team data owned by the team routes, as does the directory behind
        // the admin routes below; that is how an imported phone shows up in the team.
        viewAs = std::make_unique<dev::ViewAsRoutes>(backend, *identity, team->teams(), print);
        const std::optional<dev::DemoAccount> admin = folder.superAdminAccount();
        // Checked before the dereference below, because the folder may hold no super admin
        // account.
        ASSERT_TRUE(admin);
        adminEmail = admin->email;
        routes = std::make_unique<dev::AdminRoutes>(
            backend, *identity, std::make_shared<dev::AdminDirectory>(*identity, team->teams(), admin), demo, time, print);
        // The sign-in routes need a callback, and these tests have no use for what it is told, so
        // it does nothing.
        signIn = std::make_unique<dev::SignInRoutes>(backend, *identity, demo, [](const QString &, const QUrl &) {});
        // Has to exist before the site and my-alert routes, which are given a pointer or reference
        // to it.
        live = std::make_unique<dev::LiveRoutes>(backend, *identity, time, time);
        sites = std::make_unique<dev::SiteRoutes>(backend, *identity, live.get());
        onCall = std::make_unique<dev::OnCallRoutes>(backend, *identity, time);
        myAlerts = std::make_unique<dev::MyAlertRoutes>(backend, *identity, store, *live);
        devices = std::make_unique<dev::DevicePushRoutes>(backend, *identity, store);
        alerting = std::make_unique<dev::AlertRoutes>(backend, *identity, store);
        listen();
        // The app's own HttpClient, as built in teamClientOf, connects over HTTPS and needs the CA
        // of the demo folder for that; poolOperation sets its TLS configuration on the request
        // instead.
        ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    }

    // Signs in as email and, if viewed is given, asks to act as that username. An empty viewed
    // leaves the header out altogether, so as(adminEmail) is the admin in person and
    // as(adminEmail, "otto") is the admin viewing as otto.
    Headers as(const QString &email, const QByteArray &viewed = {})
    {
        Headers headers{{"Authorization", "Bearer " + idTokenOf(email)}};
        if (!viewed.isEmpty())
            headers.append({"X-Acting-As", viewed});
        return headers;
    }
    // Starts a session for the fixture's super admin; another admin has to send the request by
    // hand, as the deletion test does. An empty reason is left out of the body instead of being
    // sent as an empty text.
    korvo::test::DevAnswer start(const QString &username, const QString &reason = {})
    {
        QJsonObject body{{u"username"_s, username}};
        if (!reason.isEmpty())
            body.insert(u"reason"_s, reason);
        return send("POST", u"/admin/impersonate"_s, as(adminEmail), QJsonDocument(body).toJson());
    }
    // Gives an empty string when the answer carries no error code, so a comparison with an
    // expected code fails cleanly on a success, and a check that a code is absent passes.
    static QString codeOf(const korvo::test::DevAnswer &answer)
    {
        return tolvanErrorCode(answer.body).value_or(QString());
    }
    // Builds the app's real client against the local port, with one interceptor for the bearer
    // token and one for the viewed name. The calls then go through the app's own error mapping,
    // which send() would bypass.
    std::shared_ptr<TolvanTeamClient> teamClientOf(const QString &email, const QString &viewed)
    {
        return std::make_shared<TolvanTeamClient>(
            HttpClient::create(u"https://127.0.0.1:%1"_s.arg(port), HttpTimeouts{10'000, 10'000, 10'000},
                               {std::make_shared<korvo::test::BearerInterceptor>(idTokenOf(email)),
                                std::make_shared<ActingHeader>(viewed)},
                               defaultTimerFactory()));
    }

    // Calls the identity server's pool API over HTTPS, as the app does; the
    // error type of the answer, empty on success.
    QString poolOperation(const QByteArray &operation, const QJsonObject &body)
    {
        QNetworkRequest request(identity->endpoint());
        request.setSslConfiguration(trust);
        request.setRawHeader("Content-Type", "application/x-amz-json-1.1");
        // The pool API has a single endpoint, and the operation is chosen by this header and not
        // by the path.
        request.setRawHeader("X-Amz-Target", "AWSCognitoIdentityProviderService." + operation);
        std::unique_ptr<QNetworkReply> reply(network.post(request, QJsonDocument(body).toJson()));
        // The reply can finish only while the event loop runs, hence the spinning. This is an
        // EXPECT because a fatal assertion cannot be used in a function that returns a value.
        EXPECT_TRUE(korvo::testing::spinUntil([&] { return reply->isFinished(); }));
        // A header that is absent reads as an empty array, which becomes the empty string that
        // stands for success.
        return QString::fromLatin1(reply->rawHeader("x-amzn-ErrorType"));
    }

    QString adminEmail;
    QStringList printed;
    // Shared by the my-alert, device and alert routes, so an alert raised directly in a test is
    // visible over HTTP. It is declared before them because members are destroyed in reverse
    // order, so it outlives the routes that refer to it.
    dev::DemoAlertStore store;
    std::unique_ptr<dev::TeamRoutes> team;
    std::unique_ptr<dev::ViewAsRoutes> viewAs;
    std::unique_ptr<dev::AdminRoutes> routes;
    std::unique_ptr<dev::SignInRoutes> signIn;
    // Declared before the site and my-alert routes, which refer to it, so that it is destroyed
    // after them.
    std::unique_ptr<dev::LiveRoutes> live;
    std::unique_ptr<dev::SiteRoutes> sites;
    std::unique_ptr<dev::OnCallRoutes> onCall;
    std::unique_ptr<dev::MyAlertRoutes> myAlerts;
    std::unique_ptr<dev::DevicePushRoutes> devices;
    std::unique_ptr<dev::AlertRoutes> alerting;
};

// Keeps the order of the answer, so a comparison with its result checks the order of the sites
// too. An answer without a clients list gives an empty list.
QStringList slugsOf(const QJsonObject &clients)
{
    QStringList slugs;
    for (const QJsonValue &client : clients.value(u"clients"_s).toArray())
        slugs << client[u"slug"_s].toString();
    return slugs;
}

} // namespace

// One view-as session: the same reads answer as the viewed operator with the
// header and as the super admin without it; other people's headers, a
// header without a session or naming someone else are refused.
TEST_F(DevBackendAdmin, ReadsAnswerAsTheViewedPersonOnlyWithTheHeader)
{
    // Without a session the status route still answers, with active false, but a header naming
    // someone is refused even for the super admin.
    ASSERT_EQ(send("GET", u"/admin/impersonate"_s, as(adminEmail)).body, (QJsonObject{{u"active"_s, false}}));
    EXPECT_EQ(codeOf(send("GET", u"/clients"_s, as(adminEmail, "otto"))), u"not_impersonating"_s);

    // The spaces around the reason are there to show that the backend trims it before storing it.
    const korvo::test::DevAnswer started = start(u"otto"_s, u"  night shift  "_s);
    ASSERT_EQ(started.status, 200);
    EXPECT_EQ(started.body[u"target"_s][u"email"_s].toString(), u"otto@north-basin.example"_s);
    EXPECT_EQ(started.body[u"reason"_s].toString(), u"night shift"_s);
    // Compares the two times of the answer with each other, so the check does not depend on what
    // the backend's clock says.
    EXPECT_EQ(QDateTime::fromString(started.body[u"started_at"_s].toString(), Qt::ISODate)
                  .secsTo(QDateTime::fromString(started.body[u"expires_at"_s].toString(), Qt::ISODate)),
              3600);
    EXPECT_EQ(send("GET", u"/admin/impersonate"_s, as(adminEmail, "otto")).body, started.body)
        << "the admin's own routes ignore the header";

    struct Read {
        const char *path;
        int asViewed;
        int asAdmin;
    };
    // Each path is read twice within the same session, once with the header and once without. The
    // differing answers show that the header on the single request decides who is asking, and not
    // the mere fact that a session is open.
    const Read reads[] = {
        {"/me", 200, 200},
        {"/clients", 200, 200},
        {"/clients/north-basin/team", 403, 200},          // an operator does not see the team
        {"/clients/north-basin/oncall", 200, 200},
        {"/clients/north-basin/oncall/board?days=14", 403, 200},
        {"/grafana/south-works/api/org", 401, 200},       // no role at south-works
        {"/me/alerts", 200, 200},
        {"/me/devices", 200, 200},
    };
    for (const Read &read : reads) {
        const QString path = QString::fromLatin1(read.path);
        EXPECT_EQ(send("GET", path, as(adminEmail, "otto")).status, read.asViewed) << read.path;
        EXPECT_EQ(send("GET", path, as(adminEmail)).status, read.asAdmin) << read.path;
    }
    const QJsonObject viewedMe = send("GET", u"/me"_s, as(adminEmail, "otto")).body;
    EXPECT_EQ(viewedMe[u"username"_s].toString(), u"otto"_s);
    EXPECT_EQ(viewedMe[u"email"_s].toString(), u"otto@north-basin.example"_s);
    // A key that is absent reads as undefined, which is not equal to false, so the field has to be
    // present in the answer.
    EXPECT_EQ(viewedMe[u"fl_super_admin"_s], QJsonValue(false));
    EXPECT_EQ(send("GET", u"/me"_s, as(adminEmail)).body[u"fl_super_admin"_s], QJsonValue(true));
    EXPECT_EQ(slugsOf(send("GET", u"/clients"_s, as(adminEmail, "otto")).body), QStringList{u"north-basin"_s});
    EXPECT_EQ(slugsOf(send("GET", u"/clients"_s, as(adminEmail)).body),
              (QStringList{u"north-basin"_s, u"south-works"_s, u"demo"_s}));

    // The session is for otto, so naming nora is a mismatch and does not switch the session over.
    EXPECT_EQ(codeOf(send("GET", u"/clients"_s, as(adminEmail, "nora"))), u"impersonation_mismatch"_s);
    // A session for otto is open at this point, but it belongs to the admin; the manager cannot
    // make use of it by sending the same header.
    const korvo::test::DevAnswer notStaff = send("GET", u"/clients"_s, as(manager.email, "otto"));
    EXPECT_EQ(notStaff.status, 403);
    EXPECT_EQ(codeOf(notStaff), u"acting_not_allowed"_s);
    EXPECT_EQ(send("GET", u"/clients"_s, {{"X-Acting-As", "otto"}}).status, 401) << "no token: the route's own 401";

    // Ending the session works with the header still set, and from then on the same header is
    // refused as it was at the start.
    EXPECT_EQ(send("DELETE", u"/admin/impersonate"_s, as(adminEmail, "otto")).status, 204);
    EXPECT_EQ(codeOf(send("GET", u"/clients"_s, as(adminEmail, "otto"))), u"not_impersonating"_s);
}

// Through the app's own team client: a read as the viewed client admin, a
// write refused while actions are off (the app reads it as the read-only
// refusal), and allowed once they are on.
TEST_F(DevBackendAdmin, WritesWaitForActionsAndTheAppReadsTheRefusal)
{
    // A new session begins with actions off, which the refused write below relies on.
    ASSERT_EQ(start(u"nora"_s).status, 200);
    const auto client = teamClientOf(adminEmail, u"nora"_s);
    EXPECT_FALSE(runTask(client->listTeam(u"south-works"_s)).isEmpty());
    EXPECT_EQ(failureOf<AuthException>(client->listTeam(u"north-basin"_s))->reason(), AuthFailureReason::unauthorized)
        << "nora has no role at north-basin";

    const auto refused = failureOf<AuthException>(client->setPhone(u"south-works"_s, u"ben"_s, u"+15550101"_s));
    ASSERT_TRUE(refused);
    // The app has a reason of its own for this refusal, separate from the plain unauthorized of
    // the read above, so it can tell a read-only session from a missing role.
    EXPECT_EQ(refused->reason(), AuthFailureReason::actingReadOnly);
    EXPECT_FALSE(refused->message().isEmpty());
    EXPECT_NE(refused->message(), u"Forbidden"_s) << "the refusal's detail reaches the app";

    // A data query is a POST that only reads: not refused.
    EXPECT_NE(codeOf(send("POST", u"/grafana/south-works/ds/batch"_s, as(adminEmail, "nora"), "{}")),
              u"impersonating_read_only"_s);

    // This is a write with the header set while actions are off, and it still goes through; if the
    // gate covered the admin's own routes, a client sending the header could never turn actions
    // on.
    const korvo::test::DevAnswer on = send("PATCH", u"/admin/impersonate"_s, as(adminEmail, "nora"),
                                           QJsonDocument(QJsonObject{{u"allow_actions"_s, true}}).toJson());
    ASSERT_EQ(on.status, 200);
    EXPECT_EQ(on.body[u"allow_actions"_s], QJsonValue(true));
    // The very same call as the refused one, so the switch is the only thing that has changed in
    // between.
    runTask(client->setPhone(u"south-works"_s, u"ben"_s, u"+15550101"_s));
    // The printed line shows only the country code and the last four digits of the number.
    EXPECT_TRUE(printed.contains(u"team: set the phone of ben at south-works to +1 ••• ••• 0101"_s));
}

// The site's alert search reads with a POST and passes; an acknowledgement
// waits for actions and is then the admin's.
TEST_F(DevBackendAdmin, AnAllowedAcknowledgementIsTheAdmins)
{
    // Raised directly in the store, so the test has an id to acknowledge and can check the effect
    // without another request.
    const dev::DemoAlert alert =
        store.raise(u"north-basin"_s, {u"Chlorine residual low"_s, u"critical"_s, u"0.18 mg/L"_s, u"CL-2"_s, u"plant-overview"_s, 4});
    ASSERT_EQ(start(u"otto"_s).status, 200);
    const QString path = u"/goalert/north-basin/graphql"_s;
    const QByteArray search = QJsonDocument(QJsonObject{{u"query"_s, u"query Alerts($input: AlertSearchOptions) { alerts(input: $input) { nodes { id } } }"_s}}).toJson();
    // The search and the acknowledgement use the same path and method, so the gate has to go by
    // the GraphQL operation in the body to tell a read from a write.
    EXPECT_EQ(send("POST", path, as(adminEmail, "otto"), search).status, 200);
    const QByteArray ack = QJsonDocument(QJsonObject{
        {u"query"_s, u"mutation UpdateAlertsMutation($input: UpdateAlertsInput!) { updateAlerts(input: $input) { id } }"_s},
        {u"variables"_s, QJsonObject{{u"input"_s, QJsonObject{{u"alertIDs"_s, QJsonArray{double(alert.id)}},
                                                             {u"newStatus"_s, u"StatusAcknowledged"_s}}}}}}).toJson();
    EXPECT_EQ(codeOf(send("POST", path, as(adminEmail, "otto"), ack)), u"impersonating_read_only"_s);
    // The refusal has to come before the store is touched, so the status code alone would not be
    // enough.
    EXPECT_FALSE(store.alert(alert.id)->ackBy);

    // Sent without the header this time; the switch belongs to the admin's session and works
    // either way.
    ASSERT_EQ(send("PATCH", u"/admin/impersonate"_s, as(adminEmail),
                   QJsonDocument(QJsonObject{{u"allow_actions"_s, true}}).toJson()).status,
              200);
    EXPECT_EQ(send("POST", path, as(adminEmail, "otto"), ack).status, 200);
    // Although the request acts as otto, the acknowledgement is recorded under the admin who
    // really made it.
    EXPECT_EQ(store.alert(alert.id)->ackBy, adminEmail);
}

// The session runs out an hour after its start on the backend's clock: the
// next request with the header answers 410 and ends it.
TEST_F(DevBackendAdmin, TheSessionRunsOutAfterAnHour)
{
    ASSERT_EQ(start(u"otto"_s).status, 200);
    // The clock counts in milliseconds. After 3599 s the session still answers, and one second
    // later, at exactly 3600 s, it is over, so the limit itself no longer counts as valid.
    time.advance(3599'000);
    EXPECT_EQ(send("GET", u"/clients"_s, as(adminEmail, "otto")).status, 200);
    time.advance(1'000);
    const korvo::test::DevAnswer expired = send("GET", u"/clients"_s, as(adminEmail, "otto"));
    EXPECT_EQ(expired.status, 410);
    EXPECT_EQ(codeOf(expired), u"impersonation_expired"_s);
    // The 410 is given once and removes the session; after that the header is treated as if no
    // session had been started.
    EXPECT_EQ(codeOf(send("GET", u"/clients"_s, as(adminEmail, "otto"))), u"not_impersonating"_s) << "ended once";
    EXPECT_EQ(send("GET", u"/admin/impersonate"_s, as(adminEmail)).body, (QJsonObject{{u"active"_s, false}}));

    // A switch of actions after the end is answered the same way.
    ASSERT_EQ(start(u"otto"_s).status, 200);
    time.advance(3600'000);
    const QByteArray allow = QJsonDocument(QJsonObject{{u"allow_actions"_s, true}}).toJson();
    // Here the PATCH is the first request after the end, so it is the one that gets the 410 and
    // removes the session. The repeat finds none and gets 404.
    EXPECT_EQ(send("PATCH", u"/admin/impersonate"_s, as(adminEmail), allow).status, 410);
    EXPECT_EQ(send("PATCH", u"/admin/impersonate"_s, as(adminEmail), allow).status, 404);
}

TEST_F(DevBackendAdmin, RecentStartsNewestFirstWithRepeats)
{
    // Three starts with no DELETE in between: otto, nora, otto. The list must show both starts of
    // otto and not merge them into one entry.
    ASSERT_EQ(start(u"otto"_s, u"alarm band"_s).status, 200);
    ASSERT_EQ(start(u"nora"_s).status, 200);
    ASSERT_EQ(start(u"otto"_s).status, 200);
    const QJsonArray recent = send("GET", u"/admin/impersonate/recent"_s, as(adminEmail)).body[u"recent"_s].toArray();
    // At least three, because the list may hold other starts as well; the checks below look only
    // at the newest. This is an ASSERT since they index into the array.
    ASSERT_GE(recent.size(), 3);
    EXPECT_EQ(recent[0][u"username"_s].toString(), u"otto"_s);
    EXPECT_EQ(recent[1][u"username"_s].toString(), u"nora"_s);
    // The site is given by its display name and not by its slug.
    EXPECT_EQ(recent[1][u"site"_s].toString(), u"South Works Treatment Plant"_s);
    // The reason identifies the oldest of the three, as the later start of otto was given none.
    EXPECT_EQ(recent[2][u"reason"_s].toString(), u"alarm band"_s);
    EXPECT_EQ(send("GET", u"/admin/impersonate"_s, as(adminEmail)).body[u"target"_s][u"username"_s].toString(),
              u"otto"_s)
        << "a start replaces the admin's earlier session";
    EXPECT_EQ(send("GET", u"/admin/impersonate/recent"_s, as(manager.email)).status, 403);
}

// The people list, and the beta gate walked by the account without access.
TEST_F(DevBackendAdmin, PeopleAndBetaAccess)
{
    EXPECT_EQ(send("GET", u"/admin/users"_s, as(manager.email)).status, 403);
    const QJsonArray users = send("GET", u"/admin/users"_s, as(adminEmail)).body[u"users"_s].toArray();
    // Keyed by username, so a person listed twice would collapse into one entry and make the hash
    // smaller than the array; the size check below rests on that.
    QHash<QString, QJsonObject> byName;
    int betaOff = 0;
    int betaOn = 0;
    for (const QJsonValue &user : users) {
        byName.insert(user[u"username"_s].toString(), user.toObject());
        // The comparison adds 1 when it holds and 0 otherwise. A person without the field counts
        // on neither side, because an undefined value equals neither true nor false.
        betaOff += user[u"beta_access"_s] == QJsonValue(false);
        betaOn += user[u"beta_access"_s] == QJsonValue(true);
    }
    EXPECT_EQ(byName.size(), users.size()) << "each person once";
    EXPECT_GT(betaOn, 0);
    EXPECT_GT(betaOff, 0);
    EXPECT_FALSE(byName.value(u"kai"_s).contains(u"sub"_s));
    EXPECT_EQ(byName.value(u"vera"_s).value(u"super_admin"_s), QJsonValue(true));
    // The whole array is compared, so a second entry for the same site or the lower role would
    // fail.
    EXPECT_EQ(byName.value(u"tom"_s).value(u"sites"_s).toArray(),
              (QJsonArray{QJsonObject{{u"slug"_s, u"north-basin"_s}, {u"name"_s, u"North Basin Water Works"_s},
                                      {u"role"_s, u"manager"_s}}}))
        << "listed twice in the team, once here with the higher role";
    // A disabled person stays in the list and is marked, not left out.
    EXPECT_EQ(byName.value(u"sam"_s).value(u"enabled"_s), QJsonValue(false));

    const std::optional<dev::DemoAccount> bea = folder.noBetaAccount();
    ASSERT_TRUE(bea);
    const korvo::test::DevAnswer denied = send("GET", u"/me"_s, as(bea->email));
    // The answer goes through the app's own parser, so a change of the backend's status or body
    // that the app would no longer recognise fails here.
    const std::optional<BetaAccessDenial> denial = parseBetaAccessDenial(denied.status, denied.body);
    ASSERT_TRUE(denial) << "the app reads the answer as a beta-access denial";
    EXPECT_EQ(send("GET", u"/clients"_s, as(bea->email)).status, 403);

    const QString path = u"/admin/users/bea/beta-access"_s;
    // Takes any JSON value, so that a wrong type such as the text "yes" can be sent too; that is
    // answered with 400 and not read as true.
    const auto put = [&](const QString &at, const QJsonValue &enabled) {
        return send("PUT", at, as(adminEmail), QJsonDocument(QJsonObject{{u"enabled"_s, enabled}}).toJson());
    };
    EXPECT_EQ(put(path, u"yes"_s).status, 400);
    EXPECT_EQ(put(u"/admin/users/nobody/beta-access"_s, true).status, 404);
    // The change takes effect at once: the next request from the same account is let in, with no
    // restart or wait in between.
    EXPECT_EQ(put(path, true).body, (QJsonObject{{u"betaAccess"_s, true}}));
    EXPECT_EQ(send("GET", u"/me"_s, as(bea->email)).status, 200);
    // The answer reports the access that results and not the value asked for, so sending false for
    // staff gives true.
    EXPECT_EQ(put(u"/admin/users/dev-staff/beta-access"_s, false).body, (QJsonObject{{u"betaAccess"_s, true}}))
        << "staff keep their access";
    EXPECT_EQ(put(path, false).body, (QJsonObject{{u"betaAccess"_s, false}}));
    EXPECT_EQ(send("GET", u"/me"_s, as(bea->email)).status, 403);
}

TEST_F(DevBackendAdmin, PhoneImportPreviewThenImport)
{
    // The flag is passed as text, so that a value which is neither true nor false can be tried; it
    // is refused with 400 instead of falling back to a preview or an import.
    const auto run = [&](const char *dryRun) {
        return send("POST", u"/admin/security/import-phones?dry_run="_s + QLatin1String(dryRun), as(adminEmail));
    };
    EXPECT_EQ(run("maybe").status, 400);
    const QJsonObject preview = run("true").body;
    EXPECT_EQ(preview[u"dry_run"_s], QJsonValue(true));
    const QJsonObject north = preview[u"clients"_s][u"north-basin"_s].toObject();
    // In a preview, imported counts what would be written, so it matches the two entries of
    // would_import.
    EXPECT_EQ(north[u"imported"_s].toInt(), 2);
    EXPECT_EQ(north[u"skipped_existing"_s].toInt(), 2);
    // An entry that fits no person is reported by its name, so that someone can deal with it by
    // hand.
    EXPECT_EQ(north[u"unmapped"_s].toArray(), QJsonArray{u"Night desk (shared phone)"_s});
    EXPECT_EQ(north[u"would_import"_s].toArray().size(), 2);
    // A site that fails carries its error in its own entry, and the other sites are still worked
    // through.
    EXPECT_TRUE(preview[u"clients"_s][u"demo"_s][u"error"_s].isObject());
    // The complete answers are compared. Had the first run written anything, imported would have
    // fallen and skipped_existing risen in the second.
    EXPECT_EQ(run("true").body, preview) << "a preview writes nothing";

    const QJsonObject done = run("false").body;
    EXPECT_EQ(done[u"dry_run"_s], QJsonValue(false));
    EXPECT_EQ(done[u"clients"_s][u"south-works"_s][u"numbers"_s].toArray(),
              (QJsonArray{u"+1 ••• ••• 0311"_s, u"+1 ••• ••• 0377"_s}));
    // A further preview reads the state after the import: the 2 numbers written join the 2 already
    // there, so 4 are skipped and none is left to import.
    const QJsonObject again = run("true").body[u"clients"_s][u"north-basin"_s].toObject();
    EXPECT_EQ(again[u"imported"_s].toInt(), 0);
    EXPECT_EQ(again[u"skipped_existing"_s].toInt(), 4);
    EXPECT_TRUE(team->teams()->hasPhone(u"north-basin"_s, u"otto"_s)) << "the team shows the imported phone";
}

// Deletion turns the signed-in account off, whoever it views the app as; the
// shared demo account is refused.
TEST_F(DevBackendAdmin, AccountDeletion)
{
    const korvo::test::DevAnswer refused = send("POST", u"/me/account-deletion"_s, as(demo.email), "{}");
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body[u"error"_s].toString(), u"demo_account"_s);
    EXPECT_FALSE(refused.body[u"message"_s].toString().isEmpty());

    // The test turns this account off, so it adds a super admin of its own instead of using the
    // one from the fixture.
    identity->pool().addUser({.email = u"root@staff.example"_s,
                              .password = u"Rootpass1"_s,
                              .username = u"root"_s,
                              .claims = {{u"fl_roles"_s, QJsonObject()}, {u"fl_super_admin"_s, true}}});
    // Actions are never switched on in this session, so the deletion below also shows that an
    // admin's own account request is not held back as read-only.
    ASSERT_EQ(send("POST", u"/admin/impersonate"_s, as(u"root@staff.example"_s),
                   QJsonDocument(QJsonObject{{u"username"_s, u"ada"_s}}).toJson())
                  .status,
              200);
    // Both tokens are obtained before the deletion, so that the same ones can be tried again
    // afterwards.
    const QString refresh = identity->pool().issueRefreshToken(u"root@staff.example"_s);
    const QByteArray rootToken = renewedIdToken(*identity, refresh);
    const korvo::test::DevAnswer scheduled = send(
        "POST", u"/me/account-deletion"_s, {{"Authorization", "Bearer " + rootToken}, {"X-Acting-As", "ada"}}, "{}");
    ASSERT_EQ(scheduled.status, 200);
    // The deadline lies 14 days ahead, which is 1,209,600 seconds. Cutting the fraction of a
    // second off can make the difference one second short, hence the tolerance of 1 below.
    EXPECT_EQ(scheduled.body[u"status"_s].toString(), u"scheduled"_s);
    // The answer is in whole seconds.
    EXPECT_NEAR(time.nowUtc().secsTo(QDateTime::fromString(scheduled.body[u"deleteBy"_s].toString(), Qt::ISODate)),
                14 * 86400, 1);

    // This token was accepted for the deletion a moment ago, so the refusal shows that it stops
    // working at once and not at its expiry.
    EXPECT_EQ(send("GET", u"/me"_s, {{"Authorization", "Bearer " + rootToken}}).status, 401);
    // The refresh token is tried at the identity server itself, because a client that could still
    // renew would simply fetch a new token and carry on.
    EXPECT_EQ(poolOperation("InitiateAuth", QJsonObject{{u"AuthFlow"_s, u"REFRESH_TOKEN_AUTH"_s},
                                                       {u"ClientId"_s, u"devclient"_s},
                                                       {u"AuthParameters"_s, QJsonObject{{u"REFRESH_TOKEN"_s, refresh}}}}),
              u"NotAuthorizedException"_s)
        << "renewal is refused";
    EXPECT_EQ(send("GET", u"/me"_s, as(manager.email)).status, 200) << "the viewed person is untouched";
}

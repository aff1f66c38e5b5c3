// The user directory's people as the backend sends them, and the two
// directory calls of the administration client against a fake backend:
// lenient reading, the beta-access write's path, body and single send, its
// answer check and the mapping of transport failures.
#include "clock/virtualclock.h"
#include "core/network/appexception.h"
#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "core/network/retryinterceptor.h"
#include "domain/session/tolvanadminclient.h"
#include "http/fakehttpserver.h"
#include "http/retryprobe.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "settle/settle.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Text that cannot be parsed, or that is no object, gives an empty object without any error. A
// literal with a typing mistake would therefore read as "no keys", so rows that expect the
// defaults need valid JSON.
QJsonObject objectOf(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

} // namespace

TEST(ViewAsUserReading, AFullUserObject)
{
    // The sample also holds keys with no counterpart in the checks, such as roles and invited_at,
    // which must not disturb the reading.
    const ViewAsUser user = ViewAsUser::fromJson(objectOf(R"({
        "username": "u-17", "email": "Ann@Example.com", "name": "  Ann Berg ", "enabled": true,
        "super_admin": false, "state": "invite_expired", "last_seen": "2026-12-16T10:00:00Z",
        "sub": " 9f1c-22 ", "beta_access": true, "roles": {"nb": "manager"}, "invited_at": "x",
        "sites": [{"slug": "nb", "name": "North Basin", "role": "manager"}, "nb2", 4,
                  {"slug": "sr", "name": "South Reach", "role": "owner"},
                  {"slug": "wb", "name": "West Bank", "role": 2}]})"));
    EXPECT_EQ(user.username, u"u-17"_s);
    EXPECT_EQ(user.email, u"Ann@Example.com"_s);
    // Names and subjects lose their surrounding blanks, while the address keeps its capitals
    // exactly as sent.
    EXPECT_EQ(user.name, u"Ann Berg"_s);
    EXPECT_EQ(user.displayName(), u"Ann Berg"_s);
    EXPECT_TRUE(user.enabled);
    EXPECT_FALSE(user.superAdmin);
    EXPECT_EQ(user.state, accountStateFromWire(u"invite_expired"_s));
    EXPECT_EQ(user.lastSeen, QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    EXPECT_EQ(user.sub, u"9f1c-22"_s);
    EXPECT_EQ(user.betaAccess, true);
    // Elements that are not objects are skipped; a role that names none reads
    // as operator, a role that is not text as none.
    EXPECT_EQ(user.sites, (QList<ViewAsUserSite>{{u"North Basin"_s, FlRole::manager, u"nb"_s},
                                                 {u"South Reach"_s, FlRole::operatorRole, u"sr"_s},
                                                 {u"West Bank"_s, std::nullopt, u"wb"_s}}));
}

TEST(ViewAsUserReading, MissingAndMistypedKeysGiveTheDefaults)
{
    struct Row {
        const char *json;
        ViewAsUser expected;
    };
    // Builds an expected user from the defaults plus one change, so each row spells out only what
    // its JSON should alter.
    const auto with = [](auto change) {
        ViewAsUser user;
        change(user);
        return user;
    };
    // Whole users are compared, so a row also fails when a key touches a field it should leave
    // alone.
    const QList<Row> rows{
        {R"({})", ViewAsUser{}},
        {R"({"username": null, "email": null, "name": null, "enabled": null, "super_admin": null,
             "sites": null, "state": null, "last_seen": null, "sub": null, "beta_access": null})",
         ViewAsUser{}},
        // Other values are written out as text.
        {R"({"username": 42, "email": true})", with([](ViewAsUser &u) {
             // Numbers and booleans become their JSON text, unlike a mistyped name or subject
             // further down, which is dropped.
             u.username = u"42"_s;
             u.email = u"true"_s;
         })},
        {R"({"username": 1.5, "email": ["a"]})", with([](ViewAsUser &u) {
             // A fraction keeps its digits, and an array is written as compact JSON without
             // blanks.
             u.username = u"1.5"_s;
             u.email = uR"(["a"])"_s;
         })},
        // Only an exact false disables, only an exact true makes a super admin.
        {R"({"enabled": "false", "super_admin": "true"})", ViewAsUser{}},
        {R"({"enabled": 0, "super_admin": 1})", ViewAsUser{}},
        {R"({"enabled": false, "super_admin": true})", with([](ViewAsUser &u) {
             // With real booleans both fields leave their defaults; the two rows above show that
             // text and numbers do not move them.
             u.enabled = false;
             u.superAdmin = true;
         })},
        // Blank or mistyped names and subjects are none.
        {R"({"name": "   ", "sub": "  "})", ViewAsUser{}},
        {R"({"name": 7, "sub": 7})", ViewAsUser{}},
        // "sites" that is not an array: no sites.
        {R"({"sites": {"slug": "nb"}})", ViewAsUser{}},
        // A state that names none, or is not text: unknown.
        {R"({"state": "sleeping"})", ViewAsUser{}},
        {R"({"state": 3})", ViewAsUser{}},
        {R"({"last_seen": "yesterday"})", ViewAsUser{}},
        // Beta access only as a boolean.
        {R"({"beta_access": "true"})", ViewAsUser{}},
        {R"({"beta_access": 1})", ViewAsUser{}},
        {R"({"beta_access": false})", with([](ViewAsUser &u) { u.betaAccess = false; })},
    };
    for (const Row &row : rows) {
        // Shows the JSON of a failing row, since all rows share a single expectation.
        SCOPED_TRACE(row.json);
        EXPECT_EQ(ViewAsUser::fromJson(objectOf(row.json)), row.expected);
    }
    // Without a name the e-mail address stands in.
    EXPECT_EQ(ViewAsUser::fromJson(objectOf(R"({"email": "bo@x.com", "name": " "})")).displayName(), u"bo@x.com"_s);
}

TEST(ViewAsUserReading, TheUsersArrayOfAnAnswer)
{
    // The reader takes any JSON value: null, an object without the key, a key of the wrong type
    // and plain text all give an empty list instead of a failure.
    EXPECT_TRUE(readViewAsUsers(QJsonValue()).isEmpty());
    EXPECT_TRUE(readViewAsUsers(objectOf(R"({})")).isEmpty());
    EXPECT_TRUE(readViewAsUsers(objectOf(R"({"users": "everyone"})")).isEmpty());
    EXPECT_TRUE(readViewAsUsers(QJsonValue(u"not json"_s)).isEmpty());
    // The number and the null are skipped, and the two objects keep their order; a bad element
    // does not cost the whole list.
    const QList<ViewAsUser> users = readViewAsUsers(objectOf(R"({"users": [3, {"username": "a"}, null, {"username": "b"}]})"));
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0].username, u"a"_s);
    EXPECT_EQ(users[1].username, u"b"_s);
}

class AdminDirectoryClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        // The retry interceptor is installed here, so these calls pass through retrying too; it
        // shares the virtual clock with the client.
        http = HttpClient::create(server.baseUrl().toString(), {5'000, 5'000, 5'000},
                                  {std::make_shared<RetryInterceptor>(clock)}, clock);
        client = std::make_shared<TolvanAdminClient>(http);
    }
    // Drains the event loop while the server and clock still exist, since members are destroyed
    // only after this.
    void TearDown() override { settleUntilQuiet(); }

    FakeHttpServer server;
    VirtualClock clock;
    std::shared_ptr<HttpClient> http;
    std::shared_ptr<TolvanAdminClient> client;
};

TEST_F(AdminDirectoryClient, ListsTheUsersInAnswerOrder)
{
    server.on("GET", u"/admin/users"_s,
              always(200, R"({"users": [{"username": "a", "email": "a@x.com"}, 7, {"username": "b"}]})"));
    // The 7 between the two objects is dropped, so "b" moves up to index 1.
    const QList<ViewAsUser> users = runTask(client->listUsers());
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users[0].email, u"a@x.com"_s);
    EXPECT_EQ(users[1].username, u"b"_s);

    // Setting the same route again replaces the earlier answer, which lets one test go through
    // several bodies.
    server.on("GET", u"/admin/users"_s, always(200, R"({"users": "nope"})"));
    EXPECT_TRUE(runTask(client->listUsers()).isEmpty());
    server.on("GET", u"/admin/users"_s, always(200));
    EXPECT_TRUE(runTask(client->listUsers()).isEmpty()) << "an empty body reads as no users";
}

TEST_F(AdminDirectoryClient, BetaAccessIsPutOnceUnderTheEncodedSubject)
{
    // Registered by prefix because the rest of the path depends on the encoded subject, which is
    // checked on the recorded request instead.
    server.onPrefix("PUT", u"/admin/users/"_s, always(200, R"({"betaAccess": false})"));
    // The backend may hold another value than the one asked for.
    EXPECT_FALSE(runTask(client->setBetaAccess(u"a/b c"_s, true)));
    // Asserted before the first request is looked at, and also the proof that one call sends one
    // request.
    ASSERT_EQ(server.requests().size(), 1);
    const RecordedRequest &request = server.requests().first();
    EXPECT_EQ(request.method, QByteArray("PUT"));
    // The slash becomes %2F and the blank %20, so the subject stays a single path segment. An
    // unencoded slash would split it and address another path.
    EXPECT_EQ(request.rawPath, QByteArray("/admin/users/a%2Fb%20c/beta-access"));
    EXPECT_EQ(QJsonDocument::fromJson(request.body).object(), (QJsonObject{{u"enabled"_s, true}}));

    server.onPrefix("PUT", u"/admin/users/"_s, always(200, R"({"betaAccess": true})"));
    // Asked for false and answered with true, the reverse of the call above, so the result has to
    // come from the answer and cannot be the argument handed back.
    EXPECT_TRUE(runTask(client->setBetaAccess(u"s1"_s, false)));
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().last().body).object(), (QJsonObject{{u"enabled"_s, false}}));
}

TEST_F(AdminDirectoryClient, AnAnswerWithoutABooleanFailsWithTheFormatMessage)
{
    // In turn: no key, text instead of a boolean, the spelling the user list uses, and an empty
    // body. None of them may pass as false, since the caller would take that for the stored value.
    for (const char *body : {R"({})", R"({"betaAccess": "true"})", R"({"beta_access": true})", ""}) {
        SCOPED_TRACE(body);
        server.onPrefix("PUT", u"/admin/users/"_s, always(200, body));
        const std::optional<FormatError> failure = failureOf<FormatError>(client->setBetaAccess(u"s1"_s, true));
        // Checked before the message is read, because the optional is empty when the call succeeds
        // or fails in another way.
        ASSERT_TRUE(failure);
        EXPECT_STREQ(failure->what(), "Tolvan returned no betaAccess for a beta-access update");
    }
}

TEST_F(AdminDirectoryClient, TransportFailuresArriveMapped)
{
    ScriptedResponse dropped;
    // The server closes the connection without an answer, so no status code exists and the failure
    // has to be mapped from the transport error.
    dropped.dropConnection = true;
    server.onPrefix("PUT", u"/admin/users/"_s, [dropped](const RecordedRequest &) { return dropped; });
    EXPECT_TRUE(failureOf<NetworkException>(client->setBetaAccess(u"s1"_s, true)));

    // Here an answer does arrive, with an error status, so this goes through the other branch of
    // the mapping.
    server.on("GET", u"/admin/users"_s, always(403, R"({"detail": "forbidden"})"));
    try {
        (void)runTask(client->listUsers());
        // Reached only when the call returns normally. An AppException passes silently, a raw
        // HttpFailure is reported, and any other type leaves the block and fails the test.
        ADD_FAILURE() << "no failure";
    } catch (const AppException &) {
    } catch (const HttpFailure &) {
        ADD_FAILURE() << "an unmapped HTTP failure";
    }
}

TEST(AdminDirectoryRetry, TheReadMayBeRetriedTheWriteIsSentOnce)
{
    RetryProbe probe;
    // Nothing below can be observed without the probe's server, so the test stops here if it is
    // not listening.
    ASSERT_TRUE(probe.listening());
    TolvanAdminClient client(probe.http);
    // The flag in each head is true for the call that must go out once. The calls are lambdas, so
    // each starts a new request when the probe runs it, and dropping the result lets a list and a
    // boolean share one table.
    probe.expect({
        {{"listUsers", "GET /admin/users", false}, [&] { return dropResult(client.listUsers()); }},
        {{"setBetaAccess", "PUT /admin/users/s1/beta-access", true},
         [&] { return dropResult(client.setBetaAccess(u"s1"_s, true)); }},
    });
}

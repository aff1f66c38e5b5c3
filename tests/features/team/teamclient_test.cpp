// The team client against a fake backend: every request's method, path,
// query and body, encoded slugs and usernames, the answers it reads (one
// malformed member costs only itself), the mapped failures, and which writes
// are sent once.
#include "teamfixture.h"

#include "core/json/modelreaderror.h"
#include "core/kernel/future.h"
#include "core/network/appexception.h"

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;
using korvo::testing::runTask;

namespace {

// Runs each client call to its end against a scripted backend, then checks either what the backend
// recorded or what the call returned or threw. A test first scripts the answers, with setFallback
// for requests in general or on for one method and path, and makes its calls after that. The
// fixture gives each test a new server, clock and client, so recorded requests start empty and
// follow the order of the calls. The client contains a retry step, so a failing answer can be
// recorded several times; the last test counts those repeats by moving the virtual clock.
QJsonObject bodyOf(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

} // namespace

class TeamClient : public TeamFixture {};

TEST_F(TeamClient, EveryRequestAsSent)
{
    // The add calls decode a member from the answer, so their POSTs get a 201 with a body. The two
    // POSTs that return nothing are told apart by path and get an empty 204, like the PUTs and
    // DELETEs. A GET gets an empty list.
    server.setFallback([](const RecordedRequest &r) {
        if (r.method == "POST" && !r.path.contains(u"reset-password"_s) && !r.path.contains(u"resend-invite"_s))
            return answer(201, R"({"outcome": "created", "member": {"username": "new"}})");
        return answer(r.method == "GET" ? 200 : 204, r.method == "GET" ? "[]" : "");
    });
    runTask(client->listTeam(u"north-basin"_s));
    // The address keeps its outer spaces and capital letters: the expected body below repeats it
    // exactly, so the client neither trims nor lowers it.
    EXPECT_EQ(runTask(client->addMember(u"north-basin"_s, u" Kim+ops@Plant.example "_s, FlRole::manager)),
              (AddMemberResult{AddMemberOutcome::created, TeamMember::fromJson(jsonObject(R"({"username": "new"})"))}));
    runTask(client->setPhone(u"north-basin"_s, u"kim"_s, u"+15551234567"_s));
    // Clearing the number must send an explicit null. A body without the key would be a different
    // object and fail the comparison below.
    runTask(client->setPhone(u"north-basin"_s, u"kim"_s, std::nullopt));
    runTask(client->resetPassword(u"north-basin"_s, u"kim"_s));
    runTask(client->resendInvite(u"north-basin"_s, u"kim"_s));
    runTask(client->removeMember(u"north-basin"_s, u"kim"_s, FlRole::manager));
    runTask(client->setRole(u"north-basin"_s, u"kim"_s, FlRole::manager, FlRole::clientAdmin));
    runTask(client->listPartners());
    runTask(client->listPartnerTeam(u"aqua-ops"_s));
    runTask(client->addPartnerMember(u"aqua-ops"_s, u"lee@aqua.example"_s, FlRole::operatorRole));
    runTask(client->removePartnerMember(u"aqua-ops"_s, u"lee"_s, FlRole::clientAdmin));
    runTask(client->setPartnerRole(u"aqua-ops"_s, u"lee"_s, FlRole::operatorRole, FlRole::manager));

    struct Expected {
        const char *method;
        const char *rawPath;
        const char *body; // null: no body
    };
    // Row i describes the i-th call above, so a call added or moved there needs its row at the
    // same position here.
    const std::vector<Expected> expected{
        {"GET", "/clients/north-basin/team", nullptr},
        {"POST", "/clients/north-basin/team", R"({"email":" Kim+ops@Plant.example ","role":"manager"})"},
        {"PUT", "/clients/north-basin/team/kim/phone", R"({"number_e164":"+15551234567"})"},
        {"PUT", "/clients/north-basin/team/kim/phone", R"({"number_e164":null})"},
        {"POST", "/clients/north-basin/team/kim/reset-password", nullptr},
        {"POST", "/clients/north-basin/team/kim/resend-invite", nullptr},
        {"DELETE", "/clients/north-basin/team/kim?role=manager", nullptr},
        {"PUT", "/clients/north-basin/team/kim/role", R"({"current_role":"manager","new_role":"client_admin"})"},
        {"GET", "/partners", nullptr},
        {"GET", "/partners/aqua-ops/team", nullptr},
        {"POST", "/partners/aqua-ops/team", R"({"email":"lee@aqua.example","role":"operator"})"},
        {"DELETE", "/partners/aqua-ops/team/lee?role=client_admin", nullptr},
        {"PUT", "/partners/aqua-ops/team/lee/role", R"({"current_role":"operator","new_role":"manager"})"},
    };
    const QList<RecordedRequest> sent = server.requests();
    // Stops the test on a wrong count, because the loop reads sent by the index of expected and
    // would run past the end if a request were missing.
    ASSERT_EQ(sent.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RecordedRequest &r = sent.at(qsizetype(i));
        EXPECT_EQ(r.method, QByteArray(expected[i].method)) << i;
        // The recorded path has no query, so both are joined before comparing. A removal gives
        // "/clients/north-basin/team/kim" plus "?role=manager"; a row without a question mark also
        // proves that no query was sent.
        const QByteArray query = r.query.toString(QUrl::FullyEncoded).toUtf8();
        EXPECT_EQ(query.isEmpty() ? r.rawPath : r.rawPath + '?' + query, QByteArray(expected[i].rawPath)) << i;
        // Bodies are compared as parsed objects, so key order and spacing do not matter. A null
        // row asks for no bytes at all; an empty object "{}" would fail it.
        if (expected[i].body)
            EXPECT_EQ(bodyOf(r), jsonObject(expected[i].body)) << i;
        else
            EXPECT_TRUE(r.body.isEmpty()) << i;
    }
}

TEST_F(TeamClient, SlugsAndUsernamesAreOneEncodedSegment)
{
    server.setFallback(always(204));
    // Left as they are, the slash would add a path segment, the question mark would start the
    // query and the hash a fragment. Encoded, the username becomes a%2Fb%3Fc%23d%20e%25. The dots
    // in the slug may stay, since with its slashes encoded they are part of a longer segment.
    runTask(client->removeMember(u"north/../basin"_s, u"a/b?c#d e%"_s, FlRole::operatorRole));
    // The username imitates a query parameter. It has to stay in the path as
    // x%26role%3Dclient_admin, while the real roles travel in the body.
    runTask(client->setRole(u"nb"_s, u"x&role=client_admin"_s, FlRole::operatorRole, FlRole::manager));
    // Letters outside ASCII are encoded by their UTF-8 bytes: ü becomes %C3%BC and ï becomes
    // %C3%AF, while n stays plain.
    runTask(client->resetPassword(u"site"_s, u"ünï"_s));
    // A dot segment cannot reach the server as written: nothing is sent.
    EXPECT_ANY_THROW(runTask(client->resendInvite(u"nb"_s, u".."_s)));
    const QList<RecordedRequest> sent = server.requests();
    // Four calls were made, so a count of three also shows that the one with the dot segment threw
    // before sending.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent.at(0).rawPath, "/clients/north%2F..%2Fbasin/team/a%2Fb%3Fc%23d%20e%25");
    EXPECT_EQ(sent.at(0).query.toString(QUrl::FullyEncoded), u"role=operator"_s);
    EXPECT_EQ(sent.at(1).rawPath, "/clients/nb/team/x%26role%3Dclient_admin/role");
    EXPECT_EQ(sent.at(2).rawPath, "/clients/site/team/%C3%BCn%C3%AF/reset-password");
}

TEST_F(TeamClient, OneMalformedMemberFailsAlone)
{
    // The second entry has text where a boolean belongs, the third is no object and the fourth has
    // a number as username. Each is dropped alone, so ann and cy end up at indexes 0 and 1. The
    // entry for cy also shows that email and role may be absent.
    server.on("GET", u"/clients/nb/team"_s, always(200, R"([
        {"username": "ann", "email": "ann@nb.example", "role": "manager"},
        {"username": "bad", "enabled": "false"},
        "not an object",
        {"username": 42},
        {"username": "cy", "sub": "u-3", "state": "invited"}])"));
    const QList<TeamMember> members = runTask(client->listTeam(u"nb"_s));
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(members.at(0).username, u"ann"_s);
    EXPECT_EQ(members.at(1).username, u"cy"_s);
    EXPECT_EQ(members.at(1).state, AccountState::invited);

    // A null answer is no members; an answer that is not a list fails.
    server.on("GET", u"/clients/empty/team"_s, always(200, "null"));
    EXPECT_TRUE(runTask(client->listTeam(u"empty"_s)).isEmpty());
    server.on("GET", u"/clients/odd/team"_s, always(200, R"({"members": []})"));
    EXPECT_TRUE(failureOf<ModelTypeError>(client->listTeam(u"odd"_s)));

    // Partners: a malformed partner is skipped, the others kept.
    server.on("GET", u"/partners"_s, always(200, R"([{"slug": "aqua"}, {"slug": "x", "sites": "all"},
        {"slug": "hydro", "name": "Hydro", "sites": [{"slug": "nb", "name": "North"}]}])"));
    const QList<PartnerSummary> partners = runTask(client->listPartners());
    ASSERT_EQ(partners.size(), 2);
    // A missing name and missing sites are accepted and read as empty. The entry dropped is "x",
    // whose sites value is text instead of a list.
    EXPECT_EQ(partners.at(0), (PartnerSummary{u"aqua"_s, QString(), {}}));
    EXPECT_EQ(partners.at(1).sites, (QList<PartnerSite>{{u"nb"_s, u"North"_s}}));
}

TEST_F(TeamClient, FailuresAreMapped)
{
    server.on("PUT", u"/clients/nb/team/kim/role"_s, always(409, R"({"detail": "Kim is already a manager."})"));
    const auto conflict = failureOf<ConflictException>(client->setRole(u"nb"_s, u"kim"_s, FlRole::operatorRole, FlRole::manager));
    ASSERT_TRUE(conflict);
    EXPECT_EQ(conflict->message(), u"Kim is already a manager."_s);

    // Scripted without a query although removeMember sends ?role=operator. The detail is an object
    // here, and its code is what selects the failure reason checked below.
    server.on("DELETE", u"/clients/nb/team/kim"_s,
              always(403, R"({"detail": {"code": "impersonating_read_only", "detail": "Read only while viewing."}})"));
    const auto readOnly = failureOf<AuthException>(client->removeMember(u"nb"_s, u"kim"_s, FlRole::operatorRole));
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(readOnly->reason(), AuthFailureReason::actingReadOnly);

    server.on("GET", u"/clients/gone/team"_s, always(404, R"({"detail": "no such site"})"));
    EXPECT_TRUE(failureOf<ApiException>(client->listTeam(u"gone"_s)));
}

TEST_F(TeamClient, WritesThatCreateOrSendAreSentOnce)
{
    clock.installAsDefault();
    // A gateway time-out: the write may have landed.
    server.setFallback(always(504, R"({"detail": "gateway timeout"})"));
    // Clears the record first, so each count covers one call. It then lets the traffic settle and
    // moves the clock two seconds, for at most 20 rounds or 40 virtual seconds, which brings
    // waiting retries due without real delay.
    const auto countAfter = [this](QCoro::Task<> task) {
        server.clearRequests();
        const Future<void> done = Future<void>::fromTask(std::move(task));
        for (int i = 0; i < 20 && !done.isSettled(); ++i) {
            settleUntilQuiet();
            clock.advance(2'000);
        }
        // An unsettled task has no error either, so this also guards against a count taken while
        // retries were still pending.
        EXPECT_TRUE(done.hasError());
        return server.requests().size();
    };
    // Drops the result of addMember, since countAfter takes a task without one. The lambda must
    // stay a named local: its coroutine reads the captured this from the closure, which has to
    // outlive every suspension.
    const auto invite = [this]() -> QCoro::Task<> { co_await client->addMember(u"nb"_s, u"a@b.example"_s, FlRole::manager); };
    const auto partnerInvite = [this]() -> QCoro::Task<> {
        co_await client->addPartnerMember(u"aqua"_s, u"a@b.example"_s, FlRole::manager);
    };
    EXPECT_EQ(countAfter(invite()), 1);
    EXPECT_EQ(countAfter(partnerInvite()), 1);
    EXPECT_EQ(countAfter(client->resendInvite(u"nb"_s, u"kim"_s)), 1);
    EXPECT_EQ(countAfter(client->resetPassword(u"nb"_s, u"kim"_s)), 1);
    // A PUT sent once, whereas the role change below is a PUT that is repeated, so the HTTP method
    // alone does not decide about retries.
    EXPECT_EQ(countAfter(client->setPhone(u"nb"_s, u"kim"_s, u"+15551234567"_s)), 1);
    // Role changes and removals name their current role and keep the retry.
    EXPECT_EQ(countAfter(client->setRole(u"nb"_s, u"kim"_s, FlRole::operatorRole, FlRole::manager)), 4);
    EXPECT_EQ(countAfter(client->removeMember(u"nb"_s, u"kim"_s, FlRole::operatorRole)), 4);
}

// The feature steps of the session chains: view-as, beta access, device id,
// app channel and the failure log.
#include "core/config/configproviders.h"
#include "httptesthelpers.h"

#include "clock/virtualclock.h"
#include "core/config/appconfig.h"
#include "core/network/deviceidinterceptor.h"
#include "core/network/jsontext.h"
#include "features/admin/data/actingasinterceptor.h"
#include "features/beta_access/data/betaaccessinterceptor.h"
#include "features/field_report/state/failurelog.h"
#include "session/viewingas.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::test;
using namespace Qt::StringLiterals;

namespace {

// Gives each test its own loopback server and virtual clock. The 200 fallback means a test scripts
// just the routes whose answers matter to it.
class StepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // server that is not listening.
        ASSERT_TRUE(server.listen());
        server.setFallback(always(200, "{}"));
    }
    // Builds a client whose chain is exactly the steps given, so a test sees one step by itself.
    // It reads the server's address when called, so it belongs after SetUp.
    std::shared_ptr<HttpClient> client(HttpClient::Chain chain)
    {
        return HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000}, std::move(chain), clock);
    }
    FakeHttpServer server;
    korvo::testing::VirtualClock clock;
};

// Dereferences the parse result unchecked: the text must be valid JSON.
QJsonValue jsonOf(const char *text) { return *parseJson(QByteArray(text)); }

} // namespace

TEST_F(StepTest, ViewAsNamesTheViewedUserExceptOnActorOnlyRequests)
{
    // The step asks for the session through a callback that reads this variable, so assigning to
    // it changes what the next request carries while the client stays the same.
    std::optional<ActingAs> session;
    int expiries = 0;
    const auto c = client({actingAsInterceptor([&] { return session; }, [&] { ++expiries; })});

    // A caller cannot name a viewed user by hand: with no session, the header set here must not
    // reach the server.
    RequestOptions forged;
    forged.headers.set(u"X-Acting-As"_s, u"mallory"_s);
    ASSERT_TRUE(run(c->get(u"/a"_s, forged)).ok());
    session = korvo::testing::viewingAs(u"ann"_s, u"Ann"_s);
    ASSERT_TRUE(run(c->get(u"/b"_s)).ok());
    // The header set here equals the viewed user on purpose: an actor-only request loses it even
    // when it matches the session.
    RequestOptions actorOnly = actorOnlyOptions();
    actorOnly.headers.set(u"X-Acting-As"_s, u"ann"_s);
    ASSERT_TRUE(run(c->get(u"/c"_s, actorOnly)).ok());

    // Each call ended before the next began, so indexes 0, 1 and 2 are /a, /b and /c. Recorded
    // header names are looked up in lower case.
    const auto seen = server.requests();
    EXPECT_FALSE(seen.at(0).headers.contains("x-acting-as")) << "no session: a caller's header is removed";
    EXPECT_EQ(header(seen.at(1), "X-Acting-As"), "ann");
    EXPECT_FALSE(seen.at(2).headers.contains("x-acting-as"));

    // Both routes answer 410, so the status alone cannot decide: the session counts as expired for
    // the code "impersonation_expired", found here inside "detail", and not for another code.
    server.on("GET", u"/gone"_s, always(410, R"({"detail":{"code":"impersonation_expired"}})"));
    server.on("GET", u"/other"_s, always(410, R"({"code":"something_else"})"));
    EXPECT_FALSE(run(c->get(u"/other"_s)).ok());
    EXPECT_EQ(expiries, 0);
    // The expiry callback runs beside the failure, not instead of it: the caller still gets the
    // 410.
    EXPECT_EQ(run(c->get(u"/gone"_s)).failure->statusCode(), 410);
    EXPECT_EQ(expiries, 1);
}

// The viewed user's name comes from the backend: one that would break the
// header is refused before anything is sent, and the request does not go
// as the administrator either; an actor-only request still goes.
TEST_F(StepTest, AViewedNameThatCannotBeAHeaderValueSendsNothing)
{
    std::optional<ActingAs> session;
    const auto c = client({actingAsInterceptor([&] { return session; }, [] {})});
    // CR LF, a trailing LF, a tab, NUL, DEL and a control character above ASCII. The escape takes
    // exactly four hex digits, so the "b" after it is a letter of the name.
    for (const QString &name : {u"ann\r\nX-Admin: 1"_s, u"ann\n"_s, u"a\tb"_s, u"a\u0000b"_s, u"a\u007fb"_s,
                               u"a\u0085b"_s}) {
        session = korvo::testing::viewingAs(name, u"Ann"_s, true);
        const auto result = run(c->post(u"/w"_s, QJsonObject{}));
        ASSERT_FALSE(result.ok()) << name.toStdString();
        // The refusal reaches the caller as an ordinary failure with a text, not as an exception
        // of another type that run() would let through.
        EXPECT_EQ(result.failure->kind(), HttpFailureKind::unknown);
        EXPECT_FALSE(result.failure->message().isEmpty());
    }
    // The record is not cleared inside the loop, so this one check covers all six names.
    EXPECT_TRUE(server.requests().isEmpty()) << "nothing sent";
    // The session still holds the last bad name. An actor-only request carries no such header, so
    // the name cannot block it, and it becomes the first request the server sees.
    ASSERT_TRUE(run(c->get(u"/mine"_s, actorOnlyOptions())).ok());
    EXPECT_FALSE(server.requests().first().headers.contains("x-acting-as"));
    // The counterpart to the loop: dot, apostrophe, hyphen and digit pass and arrive unchanged.
    session = korvo::testing::viewingAs(u"ann.o'neil-2"_s, u"Ann"_s, true);
    ASSERT_TRUE(run(c->get(u"/b"_s)).ok());
    EXPECT_EQ(header(server.requests().last(), "X-Acting-As"), "ann.o'neil-2");
}

TEST(ActingAsNotifier, ExpireEndsOnlyAnActiveSession)
{
    ProviderContainer container;
    auto &notifier = container.read(actingAsProvider.notifier());
    // Expiring with no session must leave the state inactive, since an expiry answer can arrive
    // after the session has ended.
    notifier.expire();
    EXPECT_FALSE(container.read(isActingProvider));
    notifier.adopt(korvo::testing::viewingAs(u"ann"_s, u"Ann"_s, true));
    EXPECT_TRUE(container.read(isActingProvider));
    notifier.expire();
    EXPECT_FALSE(container.read(actingAsProvider).has_value());
}

TEST(BetaAccess, ParsesDenialsAndMakesTheirAddressSafe)
{
    // The first value is the address to fall back to, the second the domain that a denial's own
    // address has to belong to.
    const BetaAccessSites sites{u"https://app.fernlo.example"_s, u"fernlo.example"_s};
    const auto parse = [&](int status, const char *body) { return parseBetaAccessDenial(status, jsonOf(body), sites); };

    // The message is trimmed, and a subdomain of the allowed domain is kept as given, path
    // included.
    EXPECT_EQ(parse(403, R"({"error":"beta_access_required","message":"  Not yet  ","productionUrl":"https://web.fernlo.example/x"})"),
              (BetaAccessDenial{u"Not yet"_s, u"https://web.fernlo.example/x"_s}));
    // The same fields are also found one level down, under "detail". A missing message compares
    // equal to an empty string.
    EXPECT_EQ(parse(403, R"({"detail":{"error":"beta_access_required","productionUrl":"https://fernlo.example"}})"),
              (BetaAccessDenial{QString(), u"https://fernlo.example"_s}));
    // In turn: plain http, a foreign host, credentials, the domain as a mere prefix of another
    // host, a script scheme, and a number. The denial still counts; its address alone is replaced
    // by the fallback.
    for (const char *unsafe : {R"("http://fernlo.example")", R"("https://evil.example")", R"("https://u:p@fernlo.example")",
                               R"("https://fernlo.example.evil.example")", "\"javascript:alert(1)\"", "42"}) {
        // The samples bring their own JSON quotes, which lets 42 go in as a number rather than a
        // string.
        const QByteArray body = R"({"error":"beta_access_required","productionUrl":)" + QByteArray(unsafe) + "}";
        const auto denial = parseBetaAccessDenial(403, jsonOf(body.constData()), sites);
        ASSERT_TRUE(denial) << unsafe;
        EXPECT_EQ(denial->productionUrl, sites.productionUrl) << unsafe;
    }
    // A denial needs all three: status 403, the exact error code, and an object as the body.
    EXPECT_FALSE(parse(401, R"({"error":"beta_access_required"})"));
    EXPECT_FALSE(parse(403, R"({"error":"forbidden"})"));
    EXPECT_FALSE(parse(403, R"(["beta_access_required"])"));
}

TEST(BetaAccess, TheDenialsAddressStaysOnTheMakersDomain)
{
    const BetaAccessSites sites{u"https://app.fernlo.example"_s, u"fernlo.example"_s};
    const QString production = sites.productionUrl;
    // "evilfernlo.example" ends in the allowed letters but not after a dot, so it falls back.
    // Accepted addresses come out normalised: spaces trimmed, host in lower case, and "/a/../b"
    // resolved to "/b", with the query kept.
    const struct {
        const char *given; // the JSON of "productionUrl"; null: the key is missing
        QString opens;
    } cases[] = {
        {nullptr, production},
        {R"("http://app.fernlo.example/x")", production},
        {R"("https://user@app.fernlo.example/")", production},
        {R"("https://app.other.example/")", production},
        {R"("https://evilfernlo.example/")", production},
        {R"("https://fernlo.example.evil.example/")", production},
        {R"("")", production},
        {R"("  ")", production},
        {R"(null)", production},
        {R"("https://web.fernlo.example/start?x=1")", u"https://web.fernlo.example/start?x=1"_s},
        {R"("  https://WEB.Fernlo.Example/a/../b  ")", u"https://web.fernlo.example/b"_s},
        {R"("https://fernlo.example")", u"https://fernlo.example"_s},
    };
    for (const auto &c : cases) {
        const QByteArray body = c.given ? R"({"error":"beta_access_required","productionUrl":)" + QByteArray(c.given) + "}"
                                        : QByteArray(R"({"error":"beta_access_required"})");
        const auto denial = parseBetaAccessDenial(403, jsonOf(body.constData()), sites);
        ASSERT_TRUE(denial) << body.constData();
        EXPECT_EQ(denial->productionUrl, c.opens) << body.constData();
        EXPECT_EQ(denial->message, QString()) << "no message: empty";
    }
}

TEST_F(StepTest, BetaAccessRecordsTheFirstDenialWhileItsProviderLives)
{
    ProviderContainer container;
    // The client is built inside a provider because the step is tied to that provider's Ref, and
    // its lifetime is what this test ends later.
    const Provider<std::shared_ptr<HttpClient>> provider(u"clientUnderTest"_s, [this](Ref &ref) {
        return client({betaAccessInterceptorFor(ref)});
    });
    // The open subscription keeps the provider alive until it is closed below; a read alone would
    // not show that.
    auto watching = container.listen(provider, [](const std::shared_ptr<HttpClient> &) {});
    const auto c = container.read(provider);
    server.on("GET", u"/first"_s, always(403, R"({"error":"beta_access_required","message":"first"})"));
    server.on("GET", u"/second"_s, always(403, R"({"error":"beta_access_required","message":"second"})"));

    const Outcome out = run(c->get(u"/first"_s));
    EXPECT_EQ(out.failure->statusCode(), 403) << "passed on unchanged";
    // A later denial must not replace the first one, which is still unread by the user interface.
    run(c->get(u"/second"_s));
    const auto denial = container.read(betaAccessDenialProvider);
    ASSERT_TRUE(denial);
    EXPECT_EQ(denial->message, u"first"_s);

    // Emptied first, so that a denial found at the end could come from nowhere but the last
    // request.
    container.read(betaAccessDenialProvider.notifier()).clear();
    watching.close();
    // Closing the last subscription does not end the provider on the spot, so its disposal gets
    // its turn here. The client itself lives on through c.
    settle();
    run(c->get(u"/second"_s));
    EXPECT_FALSE(container.read(betaAccessDenialProvider)) << "a client kept after its provider records nothing";
}

TEST_F(StepTest, AFailedDeviceIdLookupLeavesOneRequestWithoutTheHeader)
{
    int lookups = 0;
    // The first lookup throws and later ones succeed, so three requests show both cases: request 1
    // goes without the header, request 2 looks up again, and request 3 reuses the kept id.
    const auto c = client({deviceIdInterceptor([&]() -> QCoro::Task<QString> {
        if (++lookups == 1)
            throw std::runtime_error("preference store unavailable");
        co_return u"0123456789abcdef0123456789abcdef"_s;
    })});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(run(c->get(u"/r"_s)).ok());

    const auto seen = server.requests();
    EXPECT_FALSE(seen.at(0).headers.contains("x-device-id"));
    EXPECT_EQ(header(seen.at(1), "X-Device-Id"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(header(seen.at(2), "X-Device-Id"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(lookups, 2) << "a successful lookup is kept";
}

TEST_F(StepTest, AppChannelFollowsTheConfiguration)
{
    EXPECT_EQ(appChannelOf(ProdConfig()), u"stable"_s);
    // A configuration other than production, whatever its values, is expected to give the beta
    // channel.
    EXPECT_EQ(appChannelOf(FixedConfig(u"a"_s, u"b"_s, u"c"_s, u"d"_s)), u"beta"_s);
    ASSERT_TRUE(run(client({appChannelInterceptor(u"beta"_s)})->get(u"/r"_s)).ok());
    EXPECT_EQ(header(server.requests().first(), "X-App-Channel"), "beta");
}

TEST_F(StepTest, TheFailureLogKeepsRedactedRecentFailures)
{
    auto log = std::make_shared<FailureLog>(clock);
    const auto c = client({failureLogInterceptor(log)});
    server.on("GET", u"/me/devices"_s, always(500));
    RequestOptions query;
    // One secret and one harmless parameter: the logged address must hide the first value and keep
    // the second.
    query.queryParameters = {{u"id_token"_s, u"eyJabc"_s}, {u"page"_s, u"2"_s}};
    run(c->get(u"/me/devices"_s, query));
    // Time moves between two equal failures, so the entry's time tells which of them it holds.
    clock.advance(1000);
    run(c->get(u"/me/devices"_s, query));
    RequestOptions cancelled;
    // Cancelled before the call starts. The single entry checked below shows that a cancelled call
    // is not recorded.
    cancelled.cancelToken.emplace();
    cancelled.cancelToken->cancel();
    run(c->get(u"/cancelled"_s, cancelled));

    const auto entries = log->entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first().method, u"GET"_s);
    EXPECT_EQ(entries.first().url, u"/me/devices?id_token=***&page=2"_s);
    EXPECT_EQ(entries.first().status, 500);
    EXPECT_EQ(entries.first().message, u"badResponse: Internal Server Error"_s);
    // Equal failures share one entry: the count goes to 2 and the time becomes that of the latest.
    EXPECT_EQ(entries.first().count, 2);
    EXPECT_EQ(entries.first().atMs, clock.nowUtc().toMSecsSinceEpoch());
}

TEST(FailureLog, KeepsTenEntriesAndCutsLongMessages)
{
    korvo::testing::VirtualClock clock;
    FailureLog log(clock);
    // Distinct paths keep the twelve records from merging. /p0 and /p1 are pushed out, so the
    // oldest left is /p2.
    for (int i = 0; i < 12; ++i)
        log.record(u"GET"_s, u"/p"_s + QString::number(i), std::nullopt, QString(300, u'x'));
    ASSERT_EQ(log.entries().size(), FailureLog::limit);
    EXPECT_EQ(log.entries().first().url, u"/p2"_s);

    // Credentials, host, port and fragment are dropped. The two x values end up side by side,
    // ahead of sig, and the 41-character note is masked although its name is harmless.
    EXPECT_EQ(redactRequestUrl(QUrl(u"https://u:p@h.example:8443/a/b?x=1&sig=abc&x=2&note="_s + QString(41, u'n') + u"#f"_s)),
              u"/a/b?x=1&x=2&sig=***&note=***"_s);
    // An address without a path is logged as "/", not as an empty text.
    EXPECT_EQ(redactRequestUrl(QUrl(u"https://h.example"_s)), u"/"_s);
}

// Starting a view-as session: the request, the answer's reading and what the
// notifier keeps.
#include "core/kernel/clock.h"
#include "core/kernel/providers.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/network/httpfailure.h"
#include "domain/entities/flclaims.h"
#include "domain/session/actingas.h"
#include "domain/session/actingasstart.h"
#include "domain/session/effectiveidentity.h"
#include "clock/virtualclock.h"
#include "http/fakehttpserver.h"
#include "http/retryprobe.h"
#include "http/spin.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Covers the start of a view-as session in three steps: actingAsFromState turning a state into
// session, contact and expiry, the notifier's start() sending one POST and keeping the answer, and
// requestActingAsStart carrying the no-retry switch. activeState builds the backend's answer
// around a target, and the reading and request tests share it. The fixture keeps the last
// exception, so a failed start can be checked both for its type and for what it left unchanged.
QByteArray activeState(const QJsonObject &target, bool allow = false)
{
    return QJsonDocument(QJsonObject{{u"active"_s, true},
                                     {u"target"_s, target},
                                     {u"allow_actions"_s, allow},
                                     {u"reason"_s, u"audit"_s},
                                     {u"expires_at"_s, u"2026-12-16T11:00:00Z"_s}})
        .toJson(QJsonDocument::Compact);
}

// Has a padded name, a site with a blank name and a site with a blank slug, so trimming, the slug
// fallback and the skipping of a site are all exercised.
QJsonObject bo()
{
    return QJsonObject{{u"username"_s, u"bo"_s},
                       {u"email"_s, u"bo@example.com"_s},
                       {u"name"_s, u"  Bo Lind "_s},
                       {u"claims"_s, QJsonObject{{u"fl_roles"_s, QJsonObject{{u"north-basin"_s, u"manager"_s}}}}},
                       {u"sites"_s, QJsonArray{QJsonObject{{u"slug"_s, u"north-basin"_s}, {u"name"_s, u""_s}},
                                               QJsonObject{{u"slug"_s, u""_s}, {u"name"_s, u"Nowhere"_s}}}}};
}

} // namespace

TEST(ActingAsStart, ReadsTheState)
{
    const auto read = actingAsFromState(QJsonDocument::fromJson(activeState(bo(), true)).object());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->session.username, u"bo"_s);
    EXPECT_EQ(read->session.displayName, u"Bo Lind"_s);
    EXPECT_TRUE(read->session.actionsAllowed);
    ASSERT_TRUE(read->session.claims);
    EXPECT_EQ(read->session.claims->roleFor(u"north-basin"_s), FlRole::manager);
    EXPECT_EQ(read->session.clients, (QList<Site>{{u"north-basin"_s, u"north-basin"_s}}));
    // E-mail and name come back beside the session, in a contact of their own; the name is trimmed
    // there as well.
    EXPECT_EQ(read->contact, (ViewedContact{u"bo@example.com"_s, u"Bo Lind"_s}));
    EXPECT_EQ(read->expiresAt, QDateTime(QDate(2026, 12, 16), QTime(11, 0), Qt::UTC));

    // A blank name stands back for the e-mail; odd claims read as none.
    QJsonObject plain = bo();
    plain.insert(u"name"_s, u"   "_s);
    plain.insert(u"claims"_s, u"nope"_s);
    const auto unnamed = actingAsFromState(QJsonDocument::fromJson(activeState(plain)).object());
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->session.displayName, u"bo@example.com"_s);
    EXPECT_FALSE(unnamed->session.actionsAllowed);
    // Claims given as text still yield a value, equal to default claims, so the session grants no
    // roles.
    EXPECT_EQ(*unnamed->session.claims, FlClaims());

    // Not a session.
    EXPECT_FALSE(actingAsFromState(QJsonObject{{u"active"_s, u"true"_s}, {u"target"_s, bo()}}));
    EXPECT_FALSE(actingAsFromState(QJsonObject{{u"active"_s, true}, {u"target"_s, u"bo"_s}}));
}

// Replaces only the HTTP client and registers no answers, so each test has to set the POST answer
// before it calls start().
class ActingAsStartRequest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        http = HttpClient::create(server.baseUrl().toString(), {15'000, 15'000, 30'000}, {}, clock);
        container = std::make_unique<ProviderContainer>(
            std::vector<Override>{overrideWithValue(tolvanHttpProvider, http)});
    }
    void start(std::optional<QString> reason)
    {
        // Cleared first, so that a failure from an earlier start() in the same test is not taken
        // for one from this call.
        failure = nullptr;
        try {
            runTask(container->read(actingAsProvider.notifier()).start(u"bo"_s, std::move(reason)));
        } catch (...) {
            failure = std::current_exception();
        }
    }

    // Declared before the client that is given a reference to it, and so destroyed after it.
    VirtualClock clock;
    FakeHttpServer server;
    std::shared_ptr<HttpClient> http;
    std::unique_ptr<ProviderContainer> container;
    std::exception_ptr failure;
};

TEST_F(ActingAsStartRequest, PostsOnceAndAdoptsTheAnswer)
{
    server.on("POST", u"/admin/impersonate"_s, [](const RecordedRequest &) {
        return ScriptedResponse{200, {}, activeState(bo())};
    });
    start(u"  checking their view  "_s);
    ASSERT_FALSE(failure);
    // An ASSERT, because first() below needs at least one recorded request.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().first().body).object(),
              (QJsonObject{{u"username"_s, u"bo"_s}, {u"reason"_s, u"checking their view"_s}}));
    const std::optional<ActingAs> session = container->read(actingAsProvider);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->username, u"bo"_s);
    // The contact has its own provider, and one start has to fill both it and the session.
    EXPECT_EQ(container->read(viewedContactProvider), (ViewedContact{u"bo@example.com"_s, u"Bo Lind"_s}));

    // A blank reason is left out.
    server.clearRequests();
    start(u"   "_s);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(server.requests().first().body).object(),
              (QJsonObject{{u"username"_s, u"bo"_s}}));
}

TEST_F(ActingAsStartRequest, FailuresLeaveTheStateAsItWas)
{
    // A server error is not sent again, arrives mapped and changes nothing.
    server.on("POST", u"/admin/impersonate"_s,
              [](const RecordedRequest &) { return ScriptedResponse{503, {}, R"({"detail":"busy"})"}; });
    start(std::nullopt);
    // Stops the test if nothing was thrown, since a null exception_ptr must not be rethrown.
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), ApiException);
    // The count covers the whole test, so it is checked before the second start adds its own
    // request.
    EXPECT_EQ(server.requests().size(), 1) << "a view-as write is never repeated";
    EXPECT_FALSE(container->read(actingAsProvider));

    // An inactive answer is a format failure.
    server.on("POST", u"/admin/impersonate"_s,
              [](const RecordedRequest &) { return ScriptedResponse{200, {}, R"({"active":false})"}; });
    // The request itself succeeds with status 200. The failure comes from reading the answer,
    // hence FormatError here and ApiException above.
    start(std::nullopt);
    ASSERT_TRUE(failure);
    EXPECT_THROW(std::rethrow_exception(failure), FormatError);
    EXPECT_FALSE(container->read(actingAsProvider));
}


// The start request carries the no-retry switch: a backend that answers 503
// sees it once.
TEST(ActingAsStartRetrySwitch, TheStartGoesOnce)
{
    RetryProbe probe;
    ASSERT_TRUE(probe.listening());
    // The lambda has a name so that its captures outlive the task it returns.
    const auto start = [&]() -> QCoro::Task<> { (void)co_await requestActingAsStart(probe.http, u"bo"_s, std::nullopt); };
    // The true in the expected row marks the request as one that must not be repeated. Dropping
    // the switch from the call would make the two sides differ.
    EXPECT_EQ(probe.sent(start), expectedSends({"requestActingAsStart", "POST /admin/impersonate", true}));
}

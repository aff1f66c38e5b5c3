// The dev backend's notify area: the demo setup, adding and verifying a
// method with a printed code, rules, push and the error bodies.
#include "devbackendtest.h"

#include "notifyroutes.h"

#include "bearerinterceptor.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "data/notify/notifyexception.h"
#include "data/notify/selfnotify.h"
#include "http/taskfailure.h"

#include <QJsonArray>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Exercises the notify routes with raw JSON calls first and then, in the last test, through the
// app's own provider state. A method moves from added to verified, which leaves it silent, and
// becomes live once it has rules. Codes reach the tests through the routes' pendingCode() and the
// lines collected in `printed`. Resend cooldowns run on the test clock, so a test advances it
// instead of waiting. gtest builds a new fixture for each test, so the routes and printed lines
// are not carried over.
class DevBackendNotify : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        // Both callbacks capture the fixture: one collects what the backend would print, the other
        // gives it the test clock. They may run only while the fixture is alive.
        routes = std::make_unique<dev::NotifyRoutes>(backend, *identity,
                                                     [this](const QString &line) { printed.append(line); },
                                                     [this] { return time.nowUtc(); });
        listen();
        auth = {{"Authorization", "Bearer " + idTokenOf(demo.email)}};
    }

    // Sends as the demo user. An empty object goes out as no body at all, not as "{}"; the calls
    // without a payload rely on that.
    korvo::test::DevAnswer call(const QByteArray &method, const QString &path, const QJsonObject &body = {})
    {
        return send(method, path, auth, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson());
    }
    // Gives an empty object for an id that is not there, so a check on its state fails as a plain
    // mismatch.
    static QJsonObject methodById(const QJsonObject &setup, const QString &id)
    {
        for (const QJsonValue &m : setup.value(u"methods"_s).toArray()) {
            if (m[u"id"_s].toString() == id)
                return m.toObject();
        }
        return {};
    }

    std::unique_ptr<dev::NotifyRoutes> routes;
    QStringList printed;
    QList<std::pair<QByteArray, QByteArray>> auth;
};

TEST_F(DevBackendNotify, DemoSetupDiffersPerSite)
{
    const auto north = call("GET", u"/me/notify/north-basin"_s);
    ASSERT_EQ(north.status, 200);
    EXPECT_EQ(north.body[u"clientId"_s].toString(), u"north-basin"_s);
    // Compared as a QJsonValue because a missing key is undefined and not equal to false; toBool()
    // would turn it into false and hide the gap.
    EXPECT_EQ(north.body[u"unknown"_s], QJsonValue(false));
    EXPECT_EQ(north.body[u"pushEnabled"_s], QJsonValue(true));
    EXPECT_EQ(methodById(north.body, u"m_nb_sms"_s)[u"state"_s].toString(), u"live"_s);
    EXPECT_EQ(methodById(north.body, u"m_nb_email"_s)[u"state"_s].toString(), u"unverified"_s);
    EXPECT_EQ(methodById(north.body, u"m_nb_pager"_s)[u"managed"_s], QJsonValue(true));
    EXPECT_EQ(north.body[u"limits"_s][u"verifyAttempts"_s].toInt(), 3);

    const auto south = call("GET", u"/me/notify/south-works"_s);
    ASSERT_EQ(south.status, 200);
    EXPECT_EQ(south.body[u"pushEnabled"_s], QJsonValue(false));

    // This one goes through send() without the auth header, hence 401 where call() gets an answer.
    EXPECT_EQ(send("GET", u"/me/notify/north-basin"_s).status, 401);
    EXPECT_EQ(call("GET", u"/me/notify/nowhere"_s).status, 404);
    // A slash inside the site segment names no site.
    EXPECT_EQ(call("GET", u"/me/notify/north-basin%2Fmethods"_s).status, 404);
}

TEST_F(DevBackendNotify, AddVerifyRouteAndDelete)
{
    const auto added = call("POST", u"/me/notify/south-works/methods"_s,
                            {{u"channel"_s, u"sms"_s}, {u"label"_s, u"Night phone"_s}, {u"value"_s, u"44 7700 900456"_s}});
    ASSERT_EQ(added.status, 201);
    const QString id = added.body[u"id"_s].toString();
    EXPECT_EQ(added.body[u"verificationSent"_s], QJsonValue(true));
    // The pending code is looked up by user, site and method id together.
    const std::optional<QString> code = routes->pendingCode(demo.email, u"south-works"_s, id);
    ASSERT_TRUE(code);
    EXPECT_TRUE(printed.last().endsWith(*code));

    const QString methodPath = u"/me/notify/south-works/methods/"_s + id;
    // Adding one and wrapping at 1000000 always gives a different number within range: 999999
    // becomes 0. Codes travel as numbers, so leading zeros are not sent.
    const int wrong = (code->toInt() + 1) % 1000000;
    const auto refused = call("POST", methodPath + u"/verify"_s, {{u"code"_s, wrong}});
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body[u"detail"_s][u"code"_s].toString(), u"code_invalid"_s);
    // One of the three attempts is used up, leaving 2.
    EXPECT_EQ(refused.body[u"detail"_s][u"attemptsRemaining"_s].toInt(), 2);

    // Adding the method already sent a code, so a resend straight after it falls into the
    // cooldown.
    const auto early = call("POST", methodPath + u"/resend"_s);
    EXPECT_EQ(early.status, 429);
    EXPECT_EQ(early.body[u"detail"_s][u"code"_s].toString(), u"cooldown"_s);
    EXPECT_TRUE(early.body[u"detail"_s][u"cooldownEndsAt"_s].isString());
    // 61 seconds on the test clock are enough to end the cooldown.
    time.advance(61000);
    const auto resent = call("POST", methodPath + u"/resend"_s);
    EXPECT_EQ(resent.status, 200);
    // The resend repeats the pending code, so the one read earlier still verifies below.
    EXPECT_EQ(resent.body[u"sameCode"_s], QJsonValue(true));

    const auto verified = call("POST", methodPath + u"/verify"_s, {{u"code"_s, code->toInt()}});
    ASSERT_EQ(verified.status, 200);
    EXPECT_EQ(verified.body[u"state"_s].toString(), u"silent"_s);

    // An empty list would leave the method paging at no time, and without acknowledgeSilent that
    // is refused.
    const auto silent = call("PUT", methodPath + u"/rules"_s, {{u"afterMinutes"_s, QJsonArray()}});
    EXPECT_EQ(silent.body[u"detail"_s][u"code"_s].toString(), u"would_silence"_s);
    // Sent as 10, 0 and returned as 0, 10: the backend sorts the minutes. With times in the list,
    // acknowledgeSilent may stay false.
    const auto routed = call("PUT", methodPath + u"/rules"_s,
                             {{u"afterMinutes"_s, QJsonArray{10, 0}}, {u"acknowledgeSilent"_s, false}});
    ASSERT_EQ(routed.status, 200);
    EXPECT_EQ(routed.body[u"state"_s].toString(), u"live"_s);
    EXPECT_EQ(routed.body[u"firesAfterMinutes"_s].toArray(), (QJsonArray{0, 10}));

    // No warning yet, since the site's mobile number is still routed.
    EXPECT_FALSE(call("DELETE", methodPath).body.contains(u"warning"_s));
    EXPECT_EQ(call("DELETE", methodPath).status, 404);
    // The mobile number was the last routed method and push is off.
    EXPECT_EQ(call("DELETE", u"/me/notify/south-works/methods/m_sw_sms"_s).body[u"warning"_s].toString(),
              u"no_reachable_method_left"_s);
}

TEST_F(DevBackendNotify, PushAndManagedMethods)
{
    const auto on = call("POST", u"/me/notify/south-works/push"_s);
    ASSERT_EQ(on.status, 200);
    EXPECT_EQ(on.body[u"method"_s][u"state"_s].toString(), u"live"_s);
    // Read back with a new request to show that the switch was stored, not just echoed.
    EXPECT_EQ(call("GET", u"/me/notify/south-works"_s).body[u"pushEnabled"_s], QJsonValue(true));
    const auto off = call("DELETE", u"/me/notify/south-works/push"_s);
    EXPECT_EQ(off.body[u"method"_s][u"state"_s].toString(), u"stopped"_s);

    const auto managed = call("DELETE", u"/me/notify/north-basin/methods/m_nb_pager"_s);
    EXPECT_EQ(managed.status, 403);
    EXPECT_EQ(managed.body[u"detail"_s][u"code"_s].toString(), u"managed_method"_s);
    // A label made only of spaces counts as no label.
    const auto locked = call("PATCH", u"/me/notify/north-basin/methods/m_nb_sms"_s, {{u"label"_s, u"  "_s}});
    EXPECT_EQ(locked.body[u"detail"_s][u"code"_s].toString(), u"label_invalid"_s);
}

TEST_F(DevBackendNotify, ThreeWrongCodesEndTheCode)
{
    const QString path = u"/me/notify/north-basin/methods/m_nb_email"_s;
    // This method starts unverified, and its first resend meets no cooldown.
    ASSERT_EQ(call("POST", path + u"/resend"_s).status, 200);
    // Read before the wrong tries, because the third one ends the code.
    const QString code = *routes->pendingCode(demo.email, u"north-basin"_s, u"m_nb_email"_s);
    const int wrong = (code.toInt() + 7) % 1000000;
    EXPECT_EQ(call("POST", path + u"/verify"_s, {{u"code"_s, wrong}}).status, 400);
    EXPECT_EQ(call("POST", path + u"/verify"_s, {{u"code"_s, wrong}}).status, 400);
    // The third wrong try is itself answered with 429, not the one after it.
    const auto last = call("POST", path + u"/verify"_s, {{u"code"_s, wrong}});
    EXPECT_EQ(last.status, 429);
    EXPECT_EQ(last.body[u"detail"_s][u"code"_s].toString(), u"too_many_attempts"_s);
    // Even the right number now gets no_code, so the limit discards the code instead of only
    // blocking further guesses.
    EXPECT_EQ(call("POST", path + u"/verify"_s, {{u"code"_s, code.toInt()}}).body[u"detail"_s][u"code"_s].toString(),
              u"no_code"_s);
}

// The app's self-notify state on the dev backend: add a mobile number, enter
// the printed code (a wrong one first), then route it at once.
TEST_F(DevBackendNotify, AddSmsVerifyAndRouteNowThroughTheAppState)
{
    ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    const auto http = HttpClient::create(
        u"https://127.0.0.1:%1"_s.arg(port), {10'000, 10'000, 10'000},
        {std::make_shared<korvo::test::BearerInterceptor>(idTokenOf(demo.email))}, defaultTimerFactory());
    // The override makes the app's providers talk to this backend through the signed-in client.
    ProviderContainer container({overrideWithValue(tolvanHttpProvider, std::shared_ptr<HttpClient>(http))});
    const QString site = u"south-works"_s;
    // Keeps the provider listened to for the whole test, so state and notifier last between the
    // reads. Declared after the container, it is also released before it.
    Subscription watching = container.listen(selfNotifyProvider(site), [](const AsyncValue<NotifySelf> &) {});
    // value() is read only once the first load has finished.
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return container.read(selfNotifyProvider(site)).hasValue(); }));
    EXPECT_EQ(container.read(selfNotifyProvider(site)).value().pushEnabled, false);
    SelfNotify &notify = container.read(selfNotifyProvider(site).notifier());

    const NotifyAddReceipt added = korvo::testing::runTask(notify.addMethod(u"sms"_s, u"Night"_s, u"44 7700 900777"_s));
    ASSERT_FALSE(added.id.isEmpty());
    EXPECT_TRUE(added.cooldownEndsAt);
    const QString code = *routes->pendingCode(demo.email, site, added.id);

    const auto wrong = korvo::testing::failureOf<NotifyException>(notify.verify(added.id, (code.toInt() + 1) % 1000000));
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->code(), std::optional(u"code_invalid"_s));
    EXPECT_EQ(wrong->attemptsRemaining(), 2);
    EXPECT_EQ(wrong->text(), u"That code isn't right."_s);

    const NotifyMethod verified = korvo::testing::runTask(notify.verify(added.id, code.toInt()));
    EXPECT_EQ(verified.state, NotifyMethodState::silent);
    // Reads the provider afresh on each call, so it shows the state after the latest change.
    const auto notRoutedIds = [&] {
        QStringList ids;
        const NotifySelf now = container.read(selfNotifyProvider(site)).value();
        for (const NotifyMethod &m : now.notRoutedMethods())
            ids << m.id;
        return ids;
    };
    // Push is off at south-works: the app's push method is not routed either.
    EXPECT_EQ(notRoutedIds(), (QStringList{added.id, u"push"_s}));

    // Minute 0 means paging at once, and that single rule turns the silent method live.
    const NotifyMethod routed = korvo::testing::runTask(notify.setRules(added.id, {0}));
    EXPECT_EQ(routed.state, NotifyMethodState::live);
    EXPECT_EQ(notRoutedIds(), QStringList{u"push"_s});
    EXPECT_EQ(container.read(selfNotifyProvider(site)).value().reachable, true);
}

} // namespace

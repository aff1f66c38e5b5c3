// The devices client and its models over a loopback backend: the readers'
// edge tables, the list, the removal and the test push on the wire (retry
// off for writes, the test push actor-only, ids as one segment), and the
// shared list as the identity changes under it.
#include "data/devices/devicesproviders.h"
#include "data/devices/receivingpushdevices.h"
#include "data/devices/tolvandevicesclient.h"

#include "clock/virtualclock.h"
#include "core/json/modelreaderror.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/network/maphttpexception.h"
#include "core/network/retryinterceptor.h"
#include "domain/session/actingas.h"
#include "features/admin/data/actingasinterceptor.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "http/taskfailure.h"
#include "settle/settle.h"
#include "session/viewingas.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Text that does not parse gives a null document and so an empty object, without an error. A typo
// in a test literal therefore behaves like "{}".
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Returns compact bytes ready to be spliced into a hand-built list body. The time is in
// milliseconds, and the default is the same instant at which the virtual clocks below start.
QByteArray deviceJson(const QString &id, const QString &label, qint64 updatedMs = 1'700'000'000'000)
{
    return QJsonDocument(QJsonObject{{u"deviceId"_s, id},
                                     {u"platform"_s, u"windows"_s},
                                     {u"label"_s, label},
                                     {u"updatedAt"_s, updatedMs},
                                     {u"receivingPush"_s, true}})
        .toJson(QJsonDocument::Compact);
}

} // namespace

TEST(DeviceSummaryTest, MissingAndNullKeysTakeTheirDefaults)
{
    // The second input sets seven keys to null. appChannel, hasPushToken and receivingPush appear
    // in neither input, so their expectations cover missing keys only.
    for (const char *json : {"{}", R"({"deviceId":null,"platform":null,"label":null,"alertsEnabled":null,
                                       "notificationsEnabled":null,"mutedUntil":null,"updatedAt":null})"}) {
        const DeviceSummary d = DeviceSummary::fromJson(object(json));
        EXPECT_EQ(d.deviceId, QString()) << json;
        EXPECT_EQ(d.platform, DevicePlatform::unknown);
        EXPECT_FALSE(d.label);
        EXPECT_EQ(d.channel, u"stable"_s);
        EXPECT_TRUE(d.alertsEnabled) << "a missing alertsEnabled reads as true";
        EXPECT_FALSE(d.mutedUntil);
        EXPECT_EQ(d.updatedAt.toMSecsSinceEpoch(), 0);
        EXPECT_FALSE(d.hasPushToken);
        EXPECT_FALSE(d.notificationsEnabled.has_value()) << "not reported, not false";
        EXPECT_FALSE(d.receivingPush);
    }
}

TEST(DeviceSummaryTest, ReadsEveryKeyAndTheChannelExactly)
{
    // The two times use different units: mutedUntil is in seconds and updatedAt in milliseconds.
    // The flags with defaults carry the opposite value here, so a key that was skipped would show
    // up.
    const DeviceSummary d = DeviceSummary::fromJson(object(R"json({"deviceId":"A1","platform":"macos","label":"Desk",
        "osVersion":"macOS 14","appVersion":"2.1 (40)","appChannel":"beta","alertsEnabled":false,
        "mutedUntil":1700000100,"updatedAt":1700000000123,"hasPushToken":true,"notificationsEnabled":false,
        "receivingPush":true})json"));
    EXPECT_EQ(d.deviceId, u"A1"_s);
    EXPECT_EQ(d.platform, DevicePlatform::macos);
    EXPECT_EQ(d.label, u"Desk"_s);
    EXPECT_EQ(d.osVersion, u"macOS 14"_s);
    EXPECT_EQ(d.appVersion, u"2.1 (40)"_s);
    EXPECT_EQ(d.channel, u"beta"_s);
    EXPECT_FALSE(d.alertsEnabled);
    EXPECT_EQ(d.mutedUntil->toSecsSinceEpoch(), 1'700'000'100);
    EXPECT_EQ(d.updatedAt.toMSecsSinceEpoch(), 1'700'000'000'123);
    EXPECT_TRUE(d.hasPushToken);
    EXPECT_EQ(d.notificationsEnabled, false);
    EXPECT_TRUE(d.receivingPush);

    // Only the exact lower-case "beta" leaves the stable channel; other spellings and unknown
    // names fall back to stable instead of failing the read.
    for (const char *channel : {R"({"appChannel":"Beta"})", R"({"appChannel":"BETA"})", R"({"appChannel":"stable"})",
                                R"({"appChannel":"nightly"})"})
        EXPECT_EQ(DeviceSummary::fromJson(object(channel)).channel, u"stable"_s) << channel;

    // This is the same second as mutedUntil above, which makes the end of the mute exclusive: one
    // second earlier is muted, the instant itself is not. A device without mutedUntil is never
    // muted.
    const QDateTime end = QDateTime::fromSecsSinceEpoch(1'700'000'100);
    EXPECT_FALSE(d.muted(end)) << "muted until exactly now is not muted";
    EXPECT_TRUE(d.muted(end.addSecs(-1)));
    EXPECT_FALSE(DeviceSummary{}.muted(end));
}

TEST(DeviceSummaryTest, AKeyOfTheWrongTypeFailsTheRead)
{
    // Nothing is coerced: "true" is not a bool, nor is 1. The last input has the right JSON type,
    // but 1e300 cannot fit a 64-bit millisecond count, and it fails with the same exception.
    for (const char *json : {R"({"deviceId":7})", R"({"platform":1})", R"({"label":true})",
                             R"({"alertsEnabled":"true"})", R"({"mutedUntil":"1700000000"})",
                             R"({"updatedAt":"today"})", R"({"hasPushToken":1})", R"({"notificationsEnabled":"no"})",
                             R"({"receivingPush":[]})", R"({"updatedAt":1e300})"})
        EXPECT_THROW((void)DeviceSummary::fromJson(object(json)), ModelTypeError) << json;
}

TEST(TestPushResultTest, OutcomesAndMessages)
{
    struct Case {
        const char *json;
        TestPushOutcome outcome;
        QString message;
    };
    const QString unsaid = u"The server didn't say what happened to the test."_s;
    // The fallback text depends on the outcome: a blank message reads as "Sent." when accepted,
    // while the other outcomes get the unsaid sentence. A usable message is trimmed and kept, and
    // one of the wrong type, such as 5, counts as absent.
    const Case cases[] = {
        {R"({"outcome":"accepted","message":"  "})", TestPushOutcome::accepted, u"Sent."_s},
        {R"({"outcome":"accepted","message":" Queued "})", TestPushOutcome::accepted, u"Queued"_s},
        {R"({"outcome":"notifications_off"})", TestPushOutcome::notificationsOff, unsaid},
        {R"({"outcome":"unregistered","message":5})", TestPushOutcome::unregistered, unsaid},
        {R"({"outcome":"failed","message":"WNS said no"})", TestPushOutcome::failed, u"WNS said no"_s},
        {R"({"outcome":"exploded"})", TestPushOutcome::unknown, unsaid},
        {R"({})", TestPushOutcome::unknown, unsaid},
    };
    for (const Case &c : cases) {
        const TestPushResult result = TestPushResult::fromJson(object(c.json));
        EXPECT_EQ(result.outcome, c.outcome) << c.json;
        EXPECT_EQ(result.message, c.message) << c.json;
    }
    // The outcome is stricter than the message: an unknown name reads as unknown, but a value that
    // is not a string fails the whole read.
    EXPECT_THROW((void)TestPushResult::fromJson(object(R"({"outcome":3})")), ModelTypeError);
}

TEST(TestPushFailureTest, ReadsTheDetailObjectOnly)
{
    // Stands for the failure already mapped from the transport; its message is the last resort
    // when the body offers no text.
    const auto mapped = std::make_shared<NetworkException>(u"Mapped failure."_s, 429);
    struct Case {
        const char *body;
        QString text;
        std::optional<QString> code;
        std::optional<int> retryAfter;
    };
    const QString soon = u"A test was just sent to this device. Try again in 12 s."_s;
    // The server's own message wins over the generated wording. A numeric wait is cut to whole
    // seconds, 12.7 giving 12, while the string "12" is not taken as a number, so the text says
    // "in a moment". Codes are trimmed and a blank one counts as none. A plain string in detail
    // becomes the text, and keys beside detail are ignored.
    const Case cases[] = {
        {R"({"detail":{"code":"too_soon","retryAfterSeconds":12.7}})", soon, u"too_soon"_s, 12},
        {R"({"detail":{"code":" too_soon ","retryAfterSeconds":"12"}})",
         u"A test was just sent to this device. Try again in a moment."_s, u"too_soon"_s, std::nullopt},
        {R"({"detail":{"code":"too_soon","message":" Slow down. ","retryAfterSeconds":3}})", u"Slow down."_s,
         u"too_soon"_s, 3},
        {R"({"detail":"  Device not found  "})", u"Device not found"_s, std::nullopt, std::nullopt},
        {R"({"code":"too_soon","message":"top level","retryAfterSeconds":9})", u"Mapped failure."_s, std::nullopt,
         std::nullopt},
        {R"({"detail":{"code":"   ","message":""}})", u"Mapped failure."_s, std::nullopt, std::nullopt},
        {"", u"Mapped failure."_s, std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        // An empty body is passed as a JSON null, because object() would turn it into an empty
        // object and the case without any body would go untested.
        const QJsonValue body = QByteArray(c.body).isEmpty() ? QJsonValue() : QJsonValue(object(c.body));
        const TestPushException e = testPushFailureOf(mapped, 429, body);
        EXPECT_EQ(e.text(), c.text) << c.body;
        EXPECT_EQ(e.code(), c.code) << c.body;
        EXPECT_EQ(e.retryAfterSeconds(), c.retryAfter) << c.body;
    }
    EXPECT_EQ(testPushFailureOf(mapped, 429, object(R"({"detail":{"code":"too_soon","retryAfterSeconds":12.7}})"))
                  .toString(),
              u"TestPushException(429, too_soon: "_s + soon + u')');
    // Without a status or a code the text still keeps both places, printed as null and a dash.
    EXPECT_EQ(testPushFailureOf(mapped, std::nullopt, {}).toString(), u"TestPushException(null, -: Mapped failure.)"_s);
}

TEST(DeviceCountLabelTest, Words)
{
    EXPECT_EQ(deviceCountLabel(0), u"None yet"_s);
    EXPECT_EQ(deviceCountLabel(1), u"1 device"_s);
    EXPECT_EQ(deviceCountLabel(3), u"3 devices"_s);
}

class DevicesClientTest : public ::testing::Test {
protected:
    // ASSERT_TRUE cannot be used in a constructor because it returns a value-less return, so a
    // failed listen is recorded here as a plain failure.
    DevicesClientTest() { EXPECT_TRUE(listening); }
    void TearDown() override { settleUntilQuiet(); }

    VirtualClock clock{QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
    FakeHttpServer server;
    // Members are initialized in declaration order, so this must sit after server and before http,
    // which asks for the base URL of a server that is already listening.
    const bool listening = server.listen();
    korvo::testing::SettleOnExit settleOnExit;
    // The client runs with a real retry step, so the request counts in the write test show what
    // the devices client itself asks for. The clock is declared earlier and therefore outlives it.
    std::shared_ptr<HttpClient> http = HttpClient::create(server.baseUrl().toString(), {5000, 5000, 5000},
                                                          {std::make_shared<RetryInterceptor>(clock)}, clock);
    TolvanDevicesClient client{http};
};

TEST_F(DevicesClientTest, EmptyAnswersAreEmptyListsAndAMalformedDeviceIsLeftOutAlone)
{
    // An empty body, a missing devices key and a null one all mean that there are no devices.
    for (const QByteArray &body : {QByteArray(), QByteArray("{}"), QByteArray(R"({"devices":null})")}) {
        server.enqueue("GET", u"/me/devices"_s, answer(200, body));
        EXPECT_TRUE(runTask(client.list()).isEmpty()) << body.constData();
    }
    // Between two good devices sit a bare number and an object whose label has the wrong type.
    // Each is dropped by itself, where the same label error would throw from
    // DeviceSummary::fromJson.
    server.enqueue("GET", u"/me/devices"_s,
                   answer(200, "{\"devices\":[" + deviceJson(u"a"_s, u"Desk"_s) + R"(,7,{"deviceId":"b","label":9},)" +
                                   deviceJson(u"c"_s, u"Laptop"_s) + "]}"));
    const QList<DeviceSummary> devices = runTask(client.list());
    ASSERT_EQ(devices.size(), 2);
    EXPECT_EQ(devices.at(0).label, u"Desk"_s);
    EXPECT_EQ(devices.at(1).label, u"Laptop"_s) << "order kept; the two bad elements fail alone";

    for (const QByteArray &body : {QByteArray("[1]"), QByteArray(R"({"devices":"none"})")}) {
        server.enqueue("GET", u"/me/devices"_s, answer(200, body));
        EXPECT_TRUE(failureOf<ApiException>(client.list())) << "an unreadable list is a failure, never an empty one";
    }
    server.enqueue("GET", u"/me/devices"_s, answer(404, R"({"detail":"gone"})"));
    EXPECT_TRUE(failureOf<ApiException>(client.list())) << "a transport failure arrives mapped";
}

TEST_F(DevicesClientTest, WritesAreSentOnceAndIdsStayOneSegment)
{
    // 503 is a status commonly retried, so two recorded requests for two calls show that each
    // write goes out once.
    server.setFallback([](const RecordedRequest &) { return answer(503, R"({"detail":"busy"})"); });
    EXPECT_TRUE(failureOf<ApiException>(client.remove(u"ab/../c"_s)));
    EXPECT_TRUE(failureOf<TestPushException>(client.testPush(u"ab?x#y"_s)));
    const QList<RecordedRequest> sent = server.requests();
    ASSERT_EQ(sent.size(), 2) << "a failed write is not sent again";
    // The raw path is compared because decoding would hide the escapes. An unescaped slash would
    // split the id into several segments, and an unescaped ? or # would cut the path short and
    // lose the /test ending.
    EXPECT_EQ(sent.at(0).method + ' ' + sent.at(0).rawPath, "DELETE /me/devices/ab%2F..%2Fc");
    EXPECT_EQ(sent.at(1).method + ' ' + sent.at(1).rawPath, "POST /me/devices/ab%3Fx%23y/test");
    EXPECT_TRUE(sent.at(1).body.isEmpty());

    // A dot segment cannot reach the server as written, so it never names /me or /me/devices.
    server.clearRequests();
    // These ids have no character that escaping would change, and URL normalization removes such
    // segments: /me/devices/.. would become /me/. Both calls must therefore fail locally, each
    // with its own exception type.
    for (const QString &id : {u"."_s, u".."_s}) {
        EXPECT_TRUE(failureOf<NetworkException>(client.remove(id))) << id.toStdString();
        EXPECT_TRUE(failureOf<TestPushException>(client.testPush(id))) << id.toStdString();
    }
    // Settling first gives a request that was still on its way time to arrive, so the empty record
    // means something.
    settleUntilQuiet();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(DevicesClientTest, TestPushAnswersAndRefusals)
{
    // The four queued answers are used up in order by the four calls below, so a call added in
    // between would shift the rest.
    server.enqueue("POST", u"/me/devices/abc/test"_s, answer(200, R"({"outcome":"accepted"})"));
    server.enqueue("POST", u"/me/devices/abc/test"_s, answer(200));
    server.enqueue("POST", u"/me/devices/abc/test"_s,
                   answer(429, R"({"detail":{"code":"too_soon","retryAfterSeconds":12.7}})"));
    server.enqueue("POST", u"/me/devices/abc/test"_s, answer(200, R"({"outcome":["accepted"]})"));
    EXPECT_EQ(runTask(client.testPush(u"abc"_s)), (TestPushResult{TestPushOutcome::accepted, u"Sent."_s}));
    EXPECT_EQ(runTask(client.testPush(u"abc"_s)).outcome, TestPushOutcome::unknown) << "no body: an empty object";
    const std::optional<TestPushException> soon = failureOf<TestPushException>(client.testPush(u"abc"_s));
    ASSERT_TRUE(soon);
    EXPECT_TRUE(soon->isTooSoon());
    EXPECT_EQ(soon->status(), 429);
    EXPECT_EQ(soon->text(), u"A test was just sent to this device. Try again in 12 s."_s);
    // The answer was a 200 with an unreadable outcome, so it surfaces as a model error and is not
    // wrapped in the exception for a refused push.
    EXPECT_TRUE(failureOf<ModelTypeError>(client.testPush(u"abc"_s)));

    // No answer at all: the mapped failure's words, no status.
    server.close();
    const std::optional<TestPushException> lost = failureOf<TestPushException>(client.testPush(u"abc"_s));
    ASSERT_TRUE(lost);
    EXPECT_FALSE(lost->status());
    EXPECT_EQ(lost->text(), lost->error()->message());
}

// The shared list over a backend that keeps each person's devices, behind
// the real view-as step.
class DevicesListTest : public ::testing::Test {
protected:
    DevicesListTest()
    {
        EXPECT_TRUE(listening);
        server.setFallback([this](const RecordedRequest &request) { return answerFor(request); });
    }
    void TearDown() override
    {
        // The listener goes first, so that nothing is watching the list while the remaining work
        // settles.
        subscription = Subscription();
        settleUntilQuiet();
    }

    ScriptedResponse answerFor(const RecordedRequest &request)
    {
        // A request without the header counts as ana, the signed-in user. This makes the header
        // alone decide whose devices are listed or removed.
        const QString who = QString::fromUtf8(request.headers.value("x-acting-as", "ana"));
        // This fails one request of whatever method comes next and then clears itself. It is
        // checked before the DELETE branch, so a failed removal leaves the stored devices
        // untouched.
        if (failNext) {
            failNext = false;
            return answer(500, R"({"detail":"down"})");
        }
        if (request.method == "DELETE") {
            devices[who].removeAll(request.path.section(u'/', -1));
            return answer(204);
        }
        if (request.method == "POST")
            return answer(200, R"({"outcome":"accepted"})");
        QByteArray list = "{\"devices\":[";
        // A separating comma is added unless the text still ends with the opening bracket. A user
        // without an entry yields an empty list.
        for (const QString &id : devices.value(who))
            list += (list.endsWith('[') ? "" : ",") + deviceJson(id, who + u' ' + id);
        return answer(200, list + "]}");
    }

    [[nodiscard]] AsyncValue<QList<DeviceSummary>> state() { return container.read(devicesProvider); }
    // Returns an empty list both when there are no devices and when no current list is available,
    // so tests that care about the difference check currentDevices for null.
    [[nodiscard]] QStringList ids()
    {
        QStringList out;
        if (const QList<DeviceSummary> *list = currentDevices(state()))
            for (const DeviceSummary &d : *list)
                out << d.deviceId;
        return out;
    }
    void watch()
    {
        subscription = container.listen(devicesProvider, [](const AsyncValue<QList<DeviceSummary>> &) {});
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(spinUntil([&] { return !state().isLoading(); }));
    }
    void viewAs(const QString &user, bool actions)
    {
        container.read(actingAsProvider.notifier()).adopt(korvo::testing::viewingAs(user, user, actions));
        // Runs the queued turns so that the new identity has reached its dependents before the
        // caller looks at the state.
        runPendingTurns();
    }
    [[nodiscard]] QByteArray actingHeaderOfLast(const QByteArray &method) const
    {
        QByteArray header = "<none>";
        for (const RecordedRequest &r : server.requests())
            if (r.method == method)
                header = r.headers.value("x-acting-as", "<none>");
        return header;
    }

    QHash<QString, QStringList> devices{{u"ana"_s, {u"a1"_s, u"a2"_s}}, {u"ben"_s, {u"b1"_s}}};
    bool failNext = false;
    VirtualClock clock{QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)};
    FakeHttpServer server;
    const bool listening = server.listen();
    korvo::testing::SettleOnExit settleOnExit;
    // Breaks a circle: the container's override needs http, while the client's view-as step needs
    // the container. The step reads this pointer only when it runs, by which time it has been set.
    ProviderContainer *self = nullptr;
    std::shared_ptr<HttpClient> http = HttpClient::create(
        server.baseUrl().toString(), {5000, 5000, 5000},
        {actingAsInterceptor([this] { return self->read(actingAsProvider); }, [] {})}, clock);
    ProviderContainer container{{overrideWithValue(tolvanHttpProvider, std::shared_ptr<HttpClient>(http))}};
    // The comma expression exists for its side effect: it points self at the container during
    // member initialization, right after the container is built. No request may go through http
    // before this.
    const bool bound = (self = &container, true);
    // Declared last so that it is destroyed first, while the container it listens to still exists.
    Subscription subscription;
};

TEST_F(DevicesListTest, ReloadRemoveAndTheirFailures)
{
    watch();
    EXPECT_EQ(ids(), (QStringList{u"a1"_s, u"a2"_s}));

    runTask(container.read(devicesProvider.notifier()).remove(u"a1"_s));
    EXPECT_EQ(ids(), (QStringList{u"a2"_s})) << "removed, then read again";
    const QList<RecordedRequest> sent = server.requests();
    // The last two requests show the order: the DELETE, then the GET that refreshed the list.
    EXPECT_EQ(sent.at(sent.size() - 2).method, "DELETE");
    EXPECT_EQ(sent.constLast().method, "GET");

    // The DELETE uses up the failure, so ana still owns a2 and the next reload can find it.
    failNext = true;
    EXPECT_TRUE(failureOf<ApiException>(container.read(devicesProvider.notifier()).remove(u"a2"_s)));
    EXPECT_EQ(ids(), (QStringList{u"a2"_s})) << "a failed removal leaves the list as it was";

    // This time the GET fails. The old devices are not offered beside the error, and the reload
    // after it recovers because the flag has cleared itself.
    failNext = true;
    runTask(container.read(devicesProvider.notifier()).reload());
    EXPECT_TRUE(state().hasError()) << "reload stores the failure and never throws";
    EXPECT_EQ(currentDevices(state()), nullptr);
    runTask(container.read(devicesProvider.notifier()).reload());
    EXPECT_EQ(ids(), (QStringList{u"a2"_s}));
}

TEST_F(DevicesListTest, AViewAsSessionReadsTheViewedUsersListAndNeverShowsTheOldOne)
{
    watch();
    EXPECT_EQ(actingHeaderOfLast("GET"), "<none>");

    // Holding the answers keeps the reload in flight long enough to inspect. The wait on the
    // request count makes sure ben's GET has reached the server before the state is checked.
    server.setHoldAnswers(true);
    const auto before = server.requests().size();
    viewAs(u"ben"_s, false);
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() > before; }));
    EXPECT_TRUE(state().isReloading());
    EXPECT_EQ(currentDevices(state()), nullptr) << "ana's devices are not shown while ben's load";
    // Holding is switched off before the release, so requests that arrive afterwards are answered
    // directly.
    server.setHoldAnswers(false);
    server.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return !state().isLoading(); }));
    EXPECT_EQ(ids(), (QStringList{u"b1"_s}));
    EXPECT_EQ(actingHeaderOfLast("GET"), "ben");

    // The gate refuses the removal while actions are off; nothing is sent.
    server.clearRequests();
    // Here ben is viewed with actions off. The refusal has its own exception type and comes before
    // anything is sent, as the empty request record confirms.
    EXPECT_TRUE(failureOf<ActingReadOnlyException>(container.read(devicesProvider.notifier()).remove(u"b1"_s)));
    settleUntilQuiet();
    EXPECT_TRUE(server.requests().isEmpty());

    // The test push is the signed-in user's own; the list goes as the viewed user.
    (void)runTask(container.read(tolvanDevicesClientProvider)->testPush(u"a1"_s));
    // The push succeeded although actions are off, and it carried no acting header, so it does not
    // pass under ben's identity.
    EXPECT_EQ(actingHeaderOfLast("POST"), "<none>");

    container.read(actingAsProvider.notifier()).expire();
    // Lets the end of the session reach the list before the wait, which could otherwise be
    // satisfied by ben's finished list.
    runPendingTurns();
    ASSERT_TRUE(spinUntil([&] { return !state().isLoading(); }));
    EXPECT_EQ(ids(), (QStringList{u"a1"_s, u"a2"_s})) << "the end of the session reads the user's own list";
}

TEST(ReceivingPushCountTest, Table)
{
    using List = AsyncValue<QList<DeviceSummary>>;
    // Only the id and the receiving flag are set, since the counts below turn on these two.
    auto device = [](const QString &id, bool receiving) {
        DeviceSummary d;
        d.deviceId = id;
        d.receivingPush = receiving;
        return d;
    };
    // "me" appears twice with opposite flags. Of the others, x and z receive and y does not, so
    // they contribute 2 in each count over this list.
    const List list = List::data({device(u"me"_s, false), device(u"x"_s, true), device(u"me"_s, true),
                                  device(u"y"_s, false), device(u"z"_s, true)});
    const auto id = AsyncValue<QString>::data(u"me"_s);
    const auto allowed = AsyncValue<PushPermission>::data(PushPermission::authorized);
    const auto denied = AsyncValue<PushPermission>::data(PushPermission::denied);
    const auto failed = std::make_exception_ptr(std::runtime_error("no"));

    // 2 from x and z plus 1 for this device, which is authorized and registered, gives 3. Counting
    // the flagged "me" entry as well would give 4.
    EXPECT_EQ(receivingPushDeviceCountOf(list, id, allowed, PushRegistration::registered), 3)
        << "this device once, by its own state; its list entries never count by their flag";
    // With the registration failed, this device adds nothing, even though one of its entries is
    // flagged as receiving. A denied permission on the next line has the same effect.
    EXPECT_EQ(receivingPushDeviceCountOf(list, id, allowed, PushRegistration::failed), 2);
    EXPECT_EQ(receivingPushDeviceCountOf(list, id, denied, PushRegistration::registered), 2);
    EXPECT_EQ(receivingPushDeviceCountOf(List::data({}), id, allowed, PushRegistration::registered), 1)
        << "this device counts though the list does not hold it";
    // From here on no count is returned at all, as opposed to zero: the list, this device's id and
    // the permission must each be known, and a loading or failed input withholds the number.
    EXPECT_FALSE(receivingPushDeviceCountOf(List::loading(), id, allowed, PushRegistration::registered));
    EXPECT_FALSE(receivingPushDeviceCountOf(List::error(failed), id, allowed, PushRegistration::registered));
    // The devices are still inside this value, but it is marked as loading, and that alone is
    // enough to withhold the count.
    EXPECT_FALSE(receivingPushDeviceCountOf(list.asLoading(true), id, allowed, PushRegistration::registered))
        << "a list being read again for another identity is not counted";
    EXPECT_FALSE(receivingPushDeviceCountOf(list, AsyncValue<QString>::loading(), allowed, PushRegistration::registered));
    EXPECT_FALSE(receivingPushDeviceCountOf(list, id, AsyncValue<PushPermission>::loading(), PushRegistration::registered));
    EXPECT_FALSE(receivingPushDeviceCountOf(list, id, AsyncValue<PushPermission>::error(failed),
                                            PushRegistration::registered));
}

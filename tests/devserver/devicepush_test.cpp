// Device registration on the dev backend and the pushes it sends for new
// critical alerts, delivered to the host's loopback push stand-in.
#include "devbackendtest.h"

#include "commandroutes.h"
#include "demoalerts.h"
#include "demoteam.h"
#include "devicepushroutes.h"
#include "securityroutes.h"
#include "viewasroutes.h"
#include "platform/linuxpush.h"
#include "platform/toastcontent.h"

#include "core/push/pushrouting.h"
#include "features/site_ops/data/sitecommandmodels.h"
#include "routing/routelocation.h"

#include <QJsonArray>
#include <QSignalSpy>

#include <cmath>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// What the host would show: each pushed toast, with its tag.
class RecordingToasts final : public host::NotificationPlatform {
public:
    struct Shown {
        host::ToastContent toast;
        QString tag;
    };
    std::vector<Shown> shown;
    void SetInvokedHandler(std::function<void(const QString &)>) override {}
    void Register() override {}
    void Unregister() override {}
    void Show(const QString &xml, const QString &tag) override { shown.push_back({host::ParseToastXml(xml), tag}); }
    void RemoveByTagAsync(const QString &, std::function<void(host::AsyncStatus)>) override {}
    void GetAllAsync(std::function<void(host::AsyncStatus, ResultsReader)>) override {}
    [[nodiscard]] std::int32_t ReadSetting() override { return Enabled; }
};

// One run of the host's push stand-in.
struct HostRun {
    RecordingToasts toasts;
    host::LoopbackPushPlatform standIn{toasts};
    HostRun() { standIn.Register(); }
};

dev::DemoAlertSpec critical(const QString &rule)
{
    return {rule, u"critical"_s, u"Chlorine residual 0.18 mg/L"_s, u"CL-2"_s, u"plant-overview"_s, 4};
}

const QString kDevice = u"0123456789abcdef0123456789abcdef"_s;

class DevBackendDevicePush : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::DevicePushRoutes>(backend, *identity, store);
        listen();
        bearer = "Bearer " + idTokenOf(demo.email);
    }

    int registerDevice(const QJsonObject &body, bool signedIn = true)
    {
        QList<std::pair<QByteArray, QByteArray>> headers;
        if (signedIn)
            headers.append({"Authorization", bearer});
        return send("POST", u"/me/devices"_s, headers, QJsonDocument(body).toJson()).status;
    }
    QJsonObject device(const QUrl &channel, bool enabled = true)
    {
        return {{u"deviceId"_s, kDevice},
                {u"channelUri"_s, channel.toString()},
                {u"platform"_s, u"windows"_s},
                {u"notificationsEnabled"_s, enabled}};
    }
    // Raises a critical alert and waits for its pushes to be answered.
    dev::DemoAlert raise(const QString &slug, int expectedPushes)
    {
        QSignalSpy pushed(routes.get(), &dev::DevicePushRoutes::pushed);
        const dev::DemoAlert alert = store.raise(slug, critical(u"Chlorine residual low"_s));
        EXPECT_TRUE(korvo::testing::spinUntil([&] { return pushed.size() >= expectedPushes; }));
        return alert;
    }

    dev::DemoAlertStore store;
    std::unique_ptr<dev::DevicePushRoutes> routes;
    QByteArray bearer;
};

} // namespace

TEST_F(DevBackendDevicePush, RegistrationTakesOnlyTheStandInsChannels)
{
    HostRun host;
    EXPECT_EQ(registerDevice(device(host.standIn.channelUri()), false), 401);
    QJsonObject badId = device(host.standIn.channelUri());
    badId.insert(u"deviceId"_s, u"DEVICE"_s);
    QJsonObject noFlag = device(host.standIn.channelUri());
    noFlag.remove(u"notificationsEnabled"_s);
    const struct {
        const char *what;
        QJsonObject body;
    } refused[] = {
        {"another host", device(QUrl(u"https://wns.example.net/wns/"_s + QString(43, u'a')))},
        {"a short token", device(QUrl(u"http://127.0.0.1:9/wns/abc"_s))},
        {"another path", device(QUrl(u"http://127.0.0.1:9/admin/"_s + QString(43, u'a')))},
        {"a bad device id", badId},
        {"no notifications flag", noFlag},
    };
    for (const auto &c : refused)
        EXPECT_EQ(registerDevice(c.body), 400) << c.what;
    EXPECT_EQ(registerDevice(device(host.standIn.channelUri())), 204);
    EXPECT_EQ(routes->channelOf(demo.email, kDevice), host.standIn.channelUri());
}

TEST_F(DevBackendDevicePush, KeepsWhatTheAppSendsAndRefusesTheViewAsHeader)
{
    HostRun host;
    QJsonObject full = device(host.standIn.channelUri(), false);
    full.insert(u"label"_s, u"Control room PC"_s);
    full.insert(u"osVersion"_s, u"Debian GNU/Linux 12"_s);
    full.insert(u"appVersion"_s, u"0.1.0"_s);
    QJsonObject numberLabel = full;
    numberLabel.insert(u"label"_s, 7);
    EXPECT_EQ(registerDevice(numberLabel), 400);
    EXPECT_EQ(send("POST", u"/me/devices"_s, {{"Authorization", bearer}, {"X-Acting-As", "ann"}},
                   QJsonDocument(full).toJson()).status,
              403)
        << "only a super admin with a session may send the header";
    EXPECT_EQ(routes->registrationOf(demo.email, kDevice), std::nullopt);

    ASSERT_EQ(registerDevice(full), 204);
    QJsonObject expected = full;
    expected.remove(u"deviceId"_s);
    EXPECT_EQ(routes->registrationOf(demo.email, kDevice), expected);
    // Registered again without the optional texts: they are gone.
    ASSERT_EQ(registerDevice(device(host.standIn.channelUri())), 204);
    EXPECT_FALSE(routes->registrationOf(demo.email, kDevice)->contains(u"label"_s));
    const QJsonObject unmute{{u"deviceId"_s, kDevice}, {u"mutedUntil"_s, QJsonValue::Null}};
    EXPECT_EQ(send("PUT", u"/me/devices/mute"_s, {{"Authorization", bearer}, {"X-Acting-As", "ann"}},
                   QJsonDocument(unmute).toJson()).status,
              403);
    EXPECT_EQ(send("PUT", u"/me/devices/mute"_s, {{"Authorization", bearer}}, QJsonDocument(unmute).toJson()).status,
              204);
}

TEST_F(DevBackendDevicePush, ANewCriticalAlertIsPushedAsAToastThatRoutesToIt)
{
    HostRun host;
    ASSERT_EQ(registerDevice(device(host.standIn.channelUri())), 204);
    const dev::DemoAlert alert = raise(u"north-basin"_s, 1);
    ASSERT_EQ(host.toasts.shown.size(), 1u);
    const auto &shown = host.toasts.shown[0];
    EXPECT_EQ(shown.tag, u"north-basin:%1"_s.arg(alert.id));
    EXPECT_EQ(shown.toast.launch, u"type=alert;clientId=north-basin;alertId=%1"_s.arg(alert.id));
    EXPECT_EQ(shown.toast.title, u"Chlorine residual low"_s);
    EXPECT_EQ(shown.toast.body, u"North Basin Water Works: Chlorine residual 0.18 mg/L"_s);

    // Warnings, other changes and muted devices get nothing.
    store.raise(u"north-basin"_s, {u"Turbidity"_s, u"warning"_s, u"NTU 0.9"_s, u"T-1"_s, u"plant-overview"_s, 5});
    ASSERT_TRUE(store.acknowledge(alert.id, demo.email));
    const QJsonObject mute{{u"deviceId"_s, kDevice},
                           {u"mutedUntil"_s, double(QDateTime::currentSecsSinceEpoch() + 3600)}};
    EXPECT_EQ(send("PUT", u"/me/devices/mute"_s, {{"Authorization", bearer}}, QJsonDocument(mute).toJson()).status,
              204);
    store.raise(u"north-basin"_s, critical(u"Muted"_s));
    korvo::testing::spinUntil([] { return false; }, 300);
    EXPECT_EQ(host.toasts.shown.size(), 1u);
}

// The host restarts while the app's registration of the new run is still on
// its way: the push meanwhile finds the old channel closed and drops it, and
// once the new channel is registered the next alert reaches it, once.
TEST_F(DevBackendDevicePush, TheHostRestartedWhileARegistrationIsInFlight)
{
    auto first = std::make_unique<HostRun>();
    const QUrl oldChannel = first->standIn.channelUri();
    ASSERT_EQ(registerDevice(device(oldChannel)), 204);
    first.reset(); // the host exits; the app's next registration has not arrived yet

    raise(u"north-basin"_s, 1);
    EXPECT_EQ(routes->channelOf(demo.email, kDevice), std::nullopt) << "a closed channel is dropped";

    HostRun second;
    EXPECT_NE(second.standIn.channelUri(), oldChannel) << "a new run, a new token";
    ASSERT_EQ(registerDevice(device(second.standIn.channelUri())), 204);
    const dev::DemoAlert next = raise(u"north-basin"_s, 1);
    ASSERT_EQ(second.toasts.shown.size(), 1u);
    EXPECT_EQ(second.toasts.shown[0].tag, u"north-basin:%1"_s.arg(next.id));

    // An old channel's token never reaches the new run.
    QUrl stale = second.standIn.channelUri();
    stale.setPath(oldChannel.path());
    QNetworkRequest request(stale);
    request.setRawHeader("X-WNS-Type", "wns/raw");
    request.setHeader(QNetworkRequest::ContentTypeHeader, u"application/octet-stream"_s);
    std::unique_ptr<QNetworkReply> reply(network.post(request, QByteArray("{}")));
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return reply->isFinished(); }));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
}

namespace {

// The dev backend with its commands and device pushes: a run's end goes out
// as a "command_result" push to the requester's devices.
class DevBackendCommandPush : public DevBackendDevicePush {
protected:
    void SetUp() override
    {
        DevBackendTest::SetUp();
        devToken = folder.writeStepUpToken();
        security = std::make_unique<dev::SecurityRoutes>(backend, *identity, demo, devToken, [](const QString &) {}, time);
        commands = std::make_unique<dev::CommandRoutes>(backend, *identity, *security, time);
        routes = std::make_unique<dev::DevicePushRoutes>(backend, *identity, store);
        commands->setOnFinished([this](const QString &slug, const QJsonObject &run, const QString &email) {
            ++finished;
            routes->pushCommandResult(email, slug, run);
        });
        listen();
        bearer = "Bearer " + idTokenOf(demo.email);
    }
    // Starts the command at north-basin and approves its challenge as the other device; the run id.
    QString approvedRun(const QString &commandId)
    {
        const QList<std::pair<QByteArray, QByteArray>> headers{{"Authorization", bearer}};
        QString text;
        for (const QJsonValue &c : send("GET", u"/clients/north-basin/commands"_s, headers).body[u"commands"_s].toArray()) {
            if (c[u"id"_s] == commandId)
                text = c[u"confirmation_text"_s].toString();
        }
        const QJsonObject confirmed{{u"confirmed_at"_s, confirmedAtText(time.nowUtc())},
                                    {u"confirmation_text_sha256"_s, confirmationTextSha256(text)}};
        const auto opened = send("POST", u"/clients/north-basin/commands/%1/challenge"_s.arg(commandId), headers,
                                 QJsonDocument(confirmed).toJson());
        EXPECT_EQ(opened.status, 201);
        const QString challenge = opened.body[u"challenge_id"_s].toString();
        EXPECT_EQ(send("POST", u"/dev/stepup/%1/approve"_s.arg(challenge), {{"X-Dev-Token", devToken}}).status, 200);
        return opened.body[u"run_id"_s].toString();
    }

    QByteArray devToken;
    std::unique_ptr<dev::SecurityRoutes> security;
    std::unique_ptr<dev::CommandRoutes> commands;
    int finished = 0;
};

} // namespace

// A started run ends while nobody reads it: the backend moves it on by
// itself, pushes its end once to the requester's device, and the toast's
// launch routes to the run at its site.
TEST_F(DevBackendCommandPush, AnEndedRunIsPushedAsACommandResult)
{
    HostRun host;
    ASSERT_EQ(registerDevice(device(host.standIn.channelUri())), 204);
    const QString runId = approvedRun(u"start-transfer-pump-p2"_s);
    ASSERT_FALSE(runId.isEmpty());
    commands->advance();
    EXPECT_EQ(finished, 0) << "running, not ended";

    QSignalSpy pushed(routes.get(), &dev::DevicePushRoutes::pushed);
    time.advance(2 * dev::DemoCommands::stepSeconds * 1000);
    commands->advance();
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return pushed.size() == 1; }));
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(host.toasts.shown.size(), 1u);
    const auto &shown = host.toasts.shown[0];
    EXPECT_EQ(shown.toast.launch, u"type=command_result;clientId=north-basin;runId="_s + runId);
    EXPECT_EQ(shown.toast.title, u"Start transfer pump P2"_s);
    EXPECT_EQ(shown.toast.body, u"North Basin Water Works: Done. Every step succeeded."_s);
    const std::optional<NavigationTarget> target = pushRouteFromData(parseLaunchArgument(shown.toast.launch));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->clientId, u"north-basin"_s);
    EXPECT_EQ(routing::routeLocation(target->route), u"/?commandRun="_s + runId);

    // Ended once: later looks push nothing more.
    time.advance(10'000);
    commands->advance();
    EXPECT_EQ(send("GET", u"/clients/north-basin/commands/runs/"_s + runId, {{"Authorization", bearer}}).status, 200);
    korvo::testing::spinUntil([] { return false; }, 200);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(host.toasts.shown.size(), 1u);
}

// The account's device list: the demo devices beside the registered one,
// the viewed user's list for a super admin, removal, and test pushes with
// their refusal when sent again too soon.
TEST_F(DevBackendDevicePush, ListsRemovesAndTestsTheUsersDevices)
{
    HostRun host;
    identity->pool().addUser({.email = u"root@staff.example"_s,
                              .password = u"Rootpass1"_s,
                              .username = u"root"_s,
                              .claims = {{u"fl_roles"_s, QJsonObject()}, {u"fl_super_admin"_s, true}}});
    const dev::DemoTeams teams(time);
    identity->viewAs().start(u"root"_s, *dev::viewAsTarget(teams, u"demo"_s), QString());
    ASSERT_EQ(registerDevice(device(host.standIn.channelUri())), 204);

    EXPECT_EQ(send("GET", u"/me/devices"_s).status, 401);
    const korvo::test::DevAnswer listed = send("GET", u"/me/devices"_s, {{"Authorization", bearer}});
    ASSERT_EQ(listed.status, 200);
    const QJsonArray devices = listed.body.value(u"devices"_s).toArray();
    ASSERT_EQ(devices.size(), 4) << "three demo devices and this one";
    QJsonObject mine;
    QStringList demoIds;
    for (const QJsonValue &value : devices) {
        const QJsonObject d = value.toObject();
        if (d.value(u"deviceId"_s).toString() == kDevice)
            mine = d;
        else
            demoIds << d.value(u"deviceId"_s).toString();
    }
    EXPECT_EQ(mine.value(u"hasPushToken"_s), QJsonValue(true));
    EXPECT_EQ(mine.value(u"receivingPush"_s), QJsonValue(true));
    EXPECT_TRUE(mine.value(u"updatedAt"_s).isDouble());

    // A staff member viewing as the demo user reads the same list; anyone else is refused.
    const QByteArray staff = "Bearer " + idTokenOf(u"root@staff.example"_s);
    const korvo::test::DevAnswer viewed = send("GET", u"/me/devices"_s, {{"Authorization", staff}, {"X-Acting-As", "demo"}});
    ASSERT_EQ(viewed.status, 200);
    EXPECT_EQ(viewed.body.value(u"devices"_s).toArray().size(), 4);
    EXPECT_EQ(send("GET", u"/me/devices"_s, {{"Authorization", bearer}, {"X-Acting-As", "demo"}}).status, 403);

    // Removal, also of a device that is already gone.
    EXPECT_EQ(send("DELETE", u"/me/devices/"_s + demoIds.at(0), {{"Authorization", bearer}}).status, 204);
    EXPECT_EQ(send("DELETE", u"/me/devices/"_s + demoIds.at(0), {{"Authorization", bearer}}).status, 404);
    EXPECT_EQ(send("GET", u"/me/devices"_s, {{"Authorization", bearer}}).body.value(u"devices"_s).toArray().size(), 3);

    // A test push reaches this device through the stand-in; the next one within 15 s is refused.
    QSignalSpy pushed(routes.get(), &dev::DevicePushRoutes::pushed);
    const QString testPath = u"/me/devices/"_s + kDevice + u"/test"_s;
    // A test push is the signed-in user's own: with actions on, the route
    // itself refuses the header.
    identity->viewAs().setAllowActions(u"root"_s, true);
    EXPECT_EQ(send("POST", testPath, {{"Authorization", staff}, {"X-Acting-As", "demo"}}).status, 400);
    const korvo::test::DevAnswer sent = send("POST", testPath, {{"Authorization", bearer}});
    ASSERT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body.value(u"outcome"_s).toString(), u"accepted"_s);
    ASSERT_TRUE(korvo::testing::spinUntil([&] { return !host.toasts.shown.empty(); }));
    EXPECT_EQ(host.toasts.shown[0].toast.launch, u"type=test;deviceId="_s + kDevice);
    const korvo::test::DevAnswer again = send("POST", testPath, {{"Authorization", bearer}});
    EXPECT_EQ(again.status, 429);
    const QJsonObject detail = again.body.value(u"detail"_s).toObject();
    EXPECT_EQ(detail.value(u"code"_s).toString(), u"too_soon"_s);
    const double wait = detail.value(u"retryAfterSeconds"_s).toDouble();
    EXPECT_GT(wait, 0.0);
    EXPECT_LE(wait, 15.0);
    EXPECT_NE(wait, std::floor(wait)) << "a fraction, as the backend sends it";
}

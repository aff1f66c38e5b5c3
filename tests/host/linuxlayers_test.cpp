// The Linux platform layers: toasts as freedesktop notifications on a private
// session bus with our fake notification service, and the loopback push
// stand-in, each driven through the host's modules and the method channel.
#include "fakeprocess.h"
#include "hostfakes.h"
#include "hosttesting.h"
#include "notificationmodule.h"
#include "notifications/fakenotificationsbus.h"
#include "settle/settle.h"
#include "platform/linuxnotifications.h"
#include "platform/linuxpush.h"
#include "pushmodule.h"
#include "wnsbridge.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace korvo::host;
using namespace korvo::host::testing;
using korvo::channel::MethodResult;
using korvo::channel::stringMap;
using korvo::channel::Value;
using korvo::testing::FakeNotificationsBus;
using namespace Qt::StringLiterals;

namespace {

using Answer = std::optional<MethodResult>;

// A deadline only: the bus and the fake service are other processes.
bool WaitFor(const std::function<bool()> &done, int ms = 20'000)
{
    // Returns whether the condition came true, so a test can assert on it; running out of time
    // gives false.
    return korvo::testing::waitUntil(done, {}, ms);
}

// The next activation the host queued, waiting for the bus's signals.
std::optional<std::string> NextActivation()
{
    // Taking an activation removes it from the queue, so the condition keeps it in this outer
    // variable; otherwise the pass that finds it would also lose it. The UI tasks run on every
    // pass because a click reaches the queue through them. Stays nullopt if time runs out.
    std::optional<std::string> got;
    WaitFor([&] {
        RunUiTasks();
        got = TakeOldestActivation();
        return got.has_value();
    });
    return got;
}

// Makes sure that what `from` sent before has reached `to` and was handled:
// the bus passes each connection's messages on in order, so once `from` has
// the answer to a later call, the bus has routed them; once `to` has the
// answer to a call of its own, it has read them too.
void Settle(const QDBusConnection &from, const QDBusConnection &to)
{
    // GetId is answered by the bus itself, so the round trip depends on no other service being
    // present.
    const auto roundTrip = [](const QDBusConnection &connection) {
        const QDBusMessage ping = QDBusMessage::createMethodCall(
            u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s, u"org.freedesktop.DBus"_s, u"GetId"_s);
        return connection.call(ping, QDBus::Block, 20'000).type() == QDBusMessage::ReplyMessage;
    };
    // The order matters: `from` must be done first, so that its messages are already routed to
    // `to` before `to` makes its own call.
    EXPECT_TRUE(roundTrip(from));
    EXPECT_TRUE(roundTrip(to));
    // What the connection has read may still have to be delivered through the event loop, and the
    // handlers may post UI tasks in turn, so both are run before the caller checks anything.
    korvo::testing::settleUntilQuiet();
    RunUiTasks();
}

// The host's modules over the Linux layers, attached to a direct hub; the
// notification layer talks to the fake service on its private bus.
class LinuxLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetEventChannel();
        // Activations are queued outside the fixture, so any left by an earlier test are taken out
        // here. The body is empty because the call in the condition does the removing.
        while (TakeOldestActivation()) {
        }
    }
    void TearDown() override
    {
        // The bridge goes before the reset, so the reset also clears what was queued up to that
        // point.
        bridge.reset();
        ResetEventChannel();
    }

    void startBus(const QStringList &serviceArguments = {})
    {
        bus = std::make_unique<FakeNotificationsBus>(QStringLiteral(FAKE_NOTIFICATIONS));
        ASSERT_TRUE(bus->start(serviceArguments)) << bus->error().toStdString();
        toasts = std::make_unique<FreedesktopNotificationPlatform>(bus->connect(u"host"_s));
        standIn = std::make_unique<LoopbackPushPlatform>(*toasts);
        push = std::make_unique<korvo::win::PushModule>(*standIn, identity, elevation, timer,
                                                        u"6f1c2a3b-0d4e-4f5a-8b6c-7d8e9fa0b1c2"_s);
        push->Initialize({});
        notifications = std::make_unique<NotificationModule>(*toasts);
        notifications->Register();
        bridge = std::make_unique<WnsBridge>(*push, *notifications);
        bridge->AttachBridge(hub.hostSide());
        (void)TakeQueuedEvents();
    }

    // Turns the asynchronous call into a blocking one by running UI tasks until the callback has
    // fired, since deferred answers arrive through them.
    Answer callNow(const std::string &method, const Value &arguments = {})
    {
        // A vector, because the callback may itself deliver an empty Answer: its size tells
        // "answered with nothing" from "not answered yet". Without any answer the failure is
        // recorded and an empty Answer is returned.
        std::vector<Answer> answers;
        client.invoke(method, arguments, [&answers](Answer a) { answers.push_back(std::move(a)); });
        EXPECT_TRUE(WaitFor([&] {
            RunUiTasks();
            return !answers.empty();
        })) << method;
        return answers.empty() ? Answer() : answers.front();
    }
    void show(const char *title, const char *body, const char *tag, const char *launch)
    {
        const Answer a = callNow("showToast", stringMap({{"title", title}, {"body", body}, {"tag", tag}, {"launch", launch}}));
        ASSERT_TRUE(a && a->ok) << (a ? a->error.message : "missing");
    }
    // Without an answer this yields a default value, so the comparison in the test fails instead
    // of an empty optional being read.
    Value activeTags() { return callNow("activeTags").value_or(MethodResult{}).value; }
    QJsonArray open() { return bus->state().value(u"open"_s).toArray(); }
    // Looks the toast up by its title because the service picks the ids. Gives 0 if none matches,
    // which is never a valid notification id.
    uint idOf(const QString &summary)
    {
        for (const auto &n : open()) {
            if (n[u"summary"_s].toString() == summary)
                return static_cast<uint>(n[u"id"_s].toInt());
        }
        return 0;
    }

    // Members are destroyed in reverse order, so this order keeps each referenced object alive
    // longer than its user: the platforms and fakes outlive the modules, the hub outlives the
    // bridge and the client, and the bus goes last.
    std::unique_ptr<FakeNotificationsBus> bus;
    std::unique_ptr<FreedesktopNotificationPlatform> toasts;
    std::unique_ptr<LoopbackPushPlatform> standIn;
    FakeIdentity identity;
    FakeElevation elevation;
    FakeTimer timer;
    std::unique_ptr<korvo::win::PushModule> push;
    std::unique_ptr<NotificationModule> notifications;
    korvo::channel::ChannelHub hub;
    std::unique_ptr<WnsBridge> bridge;
    korvo::channel::MethodChannel client{hub.appSide(), "korvo/wns"};
};

// Builds the list in the type the channel returns, so one comparison checks the tags and their
// order.
Value Tags(std::initializer_list<const char *> tags)
{
    korvo::channel::ValueList list;
    for (const char *t : tags)
        list.emplace_back(std::string(t));
    return Value(std::move(list));
}

// The status stays 0 when no HTTP response came at all, for example on a refused connection; then
// only the error says what happened.
struct Posted {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
};

// The verb is free so that the same helper can also send a request that is not a POST. The headers
// go out raw, as a push sender would set them.
Posted Post(const QUrl &url, const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers,
            const QByteArray &verb = "POST")
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // Declared after the manager so that it is deleted first. The manager is the reply's parent
    // and would otherwise delete it before the unique_ptr does.
    std::unique_ptr<QNetworkReply> reply(network.sendCustomRequest(request, verb, body));
    WaitFor([&] { return reply->isFinished(); }, 5000);
    return {reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error()};
}

// The tag in this header is the one the shown toast must be listed under later.
const QList<QPair<QByteArray, QByteArray>> kToast{{"X-WNS-Type", "wns/toast"}, {"X-WNS-Tag", "north-basin:7"}};

} // namespace

TEST_F(LinuxLayers, ToastsShowReplaceListAndRemoveByTag)
{
    startBus();
    EXPECT_EQ(callNow("notificationSetting")->value, Value("enabled"));
    show("Pump P-101 \x01tripped", "Flow < 20 m3/h & falling", "acme:7", "payload=a");
    show("Filter 3", "DP high", "acme:8", "");
    // The replacement also moves to the end: Filter 3 now comes first, both in the service's list
    // and in activeTags.
    show("Pump P-101", "Acknowledged", "acme:7", "payload=b"); // same tag: replaces
    show("Untagged", "", "", "");

    const QJsonArray shown = open();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0][u"summary"_s].toString(), u"Filter 3"_s);
    EXPECT_EQ(shown[1][u"summary"_s].toString(), u"Pump P-101"_s);
    EXPECT_NE(shown[1][u"replaces"_s].toInt(), 0) << "the toast with the same tag was replaced in place";
    EXPECT_EQ(shown[1][u"appName"_s].toString(), u"Fernlo"_s);
    // "default" is the action key a notification server reports when the toast itself is clicked;
    // without it a click would send nothing back.
    EXPECT_EQ(shown[1][u"actions"_s].toArray().at(0).toString(), u"default"_s);
    EXPECT_EQ(activeTags(), Tags({"acme:8", "acme:7"})) << "untagged toasts are not listed";

    EXPECT_TRUE(callNow("removeByTag", stringMap({{"tag", "acme:7"}}))->ok);
    // The service closes the toast in its own process, so its list is polled although the call has
    // already been answered.
    ASSERT_TRUE(WaitFor([&] { return open().size() == 2; }));
    EXPECT_EQ(activeTags(), Tags({"acme:8"}));
    // Four toasts shown, four Notify calls: the replacement counts as one, and the removal adds
    // none.
    EXPECT_EQ(bus->state().value(u"notifyCalls"_s).toInt(), 4);
}

TEST_F(LinuxLayers, TextsAreCleanedAndBodiesEscapedForABodyMarkupServer)
{
    for (const bool markup : {true, false}) {
        SCOPED_TRACE(markup ? "body markup" : "plain body");
        // The second pass replaces the modules the bridge refers to and attaches a new bridge to
        // the same hub, so the old one must be gone first.
        bridge.reset();
        startBus(markup ? QStringList() : QStringList{u"--no-body-markup"_s});
        show("Dose \x07 alarm", "<b>Cl2</b> & \"free\"\x1b", "t", "");
        const QJsonArray shown = open();
        ASSERT_EQ(shown.size(), 1);
        // The control character is replaced, but the title is not escaped in either pass.
        EXPECT_EQ(shown[0][u"summary"_s].toString(), u"Dose \uFFFD alarm"_s);
        // Only a server that reads markup in bodies gets entities. A plain one would show
        // "&lt;b&gt;" literally, so it gets the angle brackets as they are. The control character
        // is replaced in both cases.
        EXPECT_EQ(shown[0][u"body"_s].toString(), markup ? u"&lt;b&gt;Cl2&lt;/b&gt; &amp; &quot;free&quot;\uFFFD"_s
                                                          : u"<b>Cl2</b> & \"free\"\uFFFD"_s);
    }
}

TEST_F(LinuxLayers, AClickIsAnActivationAndADismissLeavesTheList)
{
    startBus();
    show("Pump P-101", "tripped", "acme:7", "payload=%7B%22c%22%3A%22acme%22%7D");
    show("Filter 3", "DP high", "acme:8", "");
    ASSERT_TRUE(bus->click(idOf(u"Pump P-101"_s)));
    // The launch text comes back as given, with its percent escapes not decoded.
    EXPECT_EQ(NextActivation(), "payload=%7B%22c%22%3A%22acme%22%7D");
    ASSERT_TRUE(bus->dismiss(idOf(u"Filter 3"_s)));
    // An empty list needs both toasts gone, the clicked one as well as the dismissed one. It is
    // polled because the close signal arrives later than the dismiss call returns.
    ASSERT_TRUE(WaitFor([&] { return activeTags() == Tags({}); }));
}

TEST_F(LinuxLayers, SignalsFromAnotherConnectionThanTheOwnerAreIgnored)
{
    startBus();
    show("Pump P-101", "tripped", "acme:7", "payload=x");
    const uint id = idOf(u"Pump P-101"_s);
    // A second connection to the same bus. Its signals carry the right path, interface, name and
    // id, so only the sender tells them from the service's own.
    QDBusConnection imposter = bus->connect(u"imposter"_s);
    for (const char *name : {"ActionInvoked", "NotificationClosed"}) {
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                         u"org.freedesktop.Notifications"_s, QString::fromLatin1(name));
        // The two signals differ in their second argument: an action key as text for a click, an
        // unsigned reason for a close. With the wrong type they could be dropped for that instead
        // of for their sender.
        if (QByteArray(name) == "ActionInvoked")
            signal << id << u"default"_s;
        else
            signal << id << 2u;
        ASSERT_TRUE(imposter.send(signal));
    }
    // Needed before checking that nothing happened: without it the checks could pass merely
    // because the signals had not arrived yet.
    Settle(imposter, bus->connect(u"host"_s));
    EXPECT_EQ(TakeOldestActivation(), std::nullopt) << "no click from a stranger";
    EXPECT_EQ(activeTags(), Tags({"acme:7"})) << "no close from a stranger";
    // The owner's click still counts.
    ASSERT_TRUE(bus->click(id));
    EXPECT_EQ(NextActivation(), "payload=x");
}

TEST_F(LinuxLayers, TheStandInDeliversOnlyToItsTokenOn127001)
{
    startBus();
    ASSERT_TRUE(push->registered());
    const Answer channel = callNow("createChannel");
    ASSERT_TRUE(channel && channel->ok) << (channel ? channel->error.message : "missing");
    const QUrl uri(QString::fromStdString(*channel->value.get<std::string>()));
    EXPECT_EQ(uri.scheme(), u"http"_s);
    EXPECT_EQ(uri.host(), u"127.0.0.1"_s);
    const QString token = uri.path().mid(u"/wns/"_s.size());
    // 256 bits at six bits per character need 43 characters, since 42 would hold only 252.
    EXPECT_GE(token.size(), 43) << "256 random bits";
    EXPECT_EQ(callNow("createChannel")->value, channel->value) << "one channel for the registration";

    // Bound to 127.0.0.1 alone: another loopback address is refused.
    QTcpSocket other;
    other.connectToHost(u"127.0.0.2"_s, static_cast<quint16>(uri.port()));
    EXPECT_FALSE(other.waitForConnected(2000));

    QUrl wrong = uri;
    // Changes just the first character and keeps the length. Choosing B when it is A, and A
    // otherwise, makes sure the token really differs.
    wrong.setPath(u"/wns/"_s + QString(token).replace(0, 1, token.at(0) == u'A' ? u'B' : u'A'));
    EXPECT_EQ(Post(wrong, "{}", {{"X-WNS-Type", "wns/raw"}}).status, 404);
    QUrl shortened = uri;
    shortened.setPath(u"/wns/"_s + token.left(10));
    EXPECT_EQ(Post(shortened, "{}", {{"X-WNS-Type", "wns/raw"}}).status, 404);
    // The token is right here, so this 404 comes from the verb alone. The next three requests also
    // use the right address and fail on type, content and size instead.
    EXPECT_EQ(Post(uri, {}, {}, "GET").status, 404);
    EXPECT_EQ(Post(uri, "{}", {{"X-WNS-Type", "wns/tile"}}).status, 400);
    EXPECT_EQ(Post(uri, "<toast><visual>", kToast).status, 400);
    EXPECT_EQ(Post(uri, QByteArray(6000, 'x'), {{"X-WNS-Type", "wns/raw"}}).status, 413);
    RunUiTasks();
    // Refused requests may leave log lines, so the queue need not be empty; it just must not hold
    // any other kind of event.
    for (const Value &e : TakeQueuedEvents())
        EXPECT_EQ(*e.find("kind"), Value("log")) << "no push reached the application";
    EXPECT_TRUE(open().isEmpty());

    EXPECT_EQ(Post(uri, "{\"alertId\":7}", {{"X-WNS-Type", "wns/raw"}}).status, 200);
    const QByteArray toast = BuildToastXml(u"Chlorine residual low"_s, u"0.18 mg/L"_s,
                                           u"type=alert;clientId=acme;alertId=7"_s).toUtf8();
    EXPECT_EQ(Post(uri, toast, kToast).status, 200);
    RunUiTasks();
    const auto events = TakeQueuedEvents();
    ASSERT_FALSE(events.empty());
    // Log events may be queued too, so only the last event is compared. The raw body reaches the
    // application unchanged, as text.
    EXPECT_EQ(events.back(), stringMap({{"kind", "push"}, {"payload", "{\"alertId\":7}"}}));
    ASSERT_EQ(open().size(), 1);
    EXPECT_EQ(activeTags(), Tags({"north-basin:7"}));

    // A pushed toast's click comes back as an activation like any other.
    ASSERT_TRUE(bus->click(idOf(u"Chlorine residual low"_s)));
    EXPECT_EQ(NextActivation(), "type=alert;clientId=acme;alertId=7");

    // Unregistered: the channel no longer delivers.
    push->Unregister();
    // The connection itself is refused rather than answered with 404, so nothing listens on the
    // port any more. That is why the error is checked here and not the status.
    EXPECT_EQ(Post(uri, "{}", {{"X-WNS-Type", "wns/raw"}}).error, QNetworkReply::ConnectionRefusedError);
}

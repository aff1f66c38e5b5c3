// The alert live sync against a loopback alert socket and backend: local
// notifications, refreshes, reconciling on resume, and the scenarios where it
// meets the alert actions and a socket that stays down.
#include "data/alerts/alertlivesync.h"

#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/errors/stateerror.h"
#include "core/kernel/async.h"
#include "core/kernel/clockprovider.h"
#include "core/network/appexception.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httpclient.h"
#include "core/push/pushproviders.h"
#include "core/push/pushrouting.h"
#include "core/push/windowspushchannelbridge.h"
#include "data/alerts/activealertsprovider.h"
#include "data/alerts/alertactions.h"
#include "data/alerts/alerthistory.h"
#include "data/alerts/alertsource.h"
#include "data/sites/activesiteprovider.h"
#include "data/sites/clientsprovider.h"
#include "domain/session/sessiontoken.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "errors/recordingreporter.h"
#include "settle/settle.h"
#include "websocket/fakewebsocketserver.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Stands in for the platform's notification area by recording calls instead of drawing anything.
// cancelByTag leaves tags as it is, so a cancelled tag is offered again at the next reconcile
// unless the test changes the list.
class LiveSyncNotifier final : public LocalNotifier {
public:
    QCoro::Task<> show(QString title, QString body, std::optional<QString> tag, std::optional<QString> payload) override
    {
        // One row per call, in the order title, body, tag, payload. A missing tag or payload is
        // stored as "-", so it stays distinct from one that was passed but empty.
        shown << QStringList{title, body, tag.value_or(u"-"_s), payload.value_or(u"-"_s)};
        co_return;
    }
    QCoro::Task<> cancelByTag(QString tag) override
    {
        cancelled << tag;
        co_return;
    }
    QCoro::Task<QStringList> activeTags() override
    {
        // Counting these reads is how the tests tell that a reconcile ran, even when it finds
        // nothing to cancel.
        ++tagReads;
        co_return QStringList(tags);
    }
    PushStream<QString> taps() override { return {}; }

    QList<QStringList> shown;
    QStringList cancelled;
    QStringList tags;
    int tagReads = 0;
};

// The absent unsupportedReason is what makes push count as supported here. start(true) installs
// this service; a plain start() leaves the push provider as it is.
class LiveSyncPushService final : public PushService {
public:
    std::optional<PushUnsupportedReason> unsupportedReason() const override { return std::nullopt; }
    QCoro::Task<std::optional<QString>> token() override { co_return std::nullopt; }
    PushStream<QString> tokenRefreshes() override { return {}; }
    QCoro::Task<PushPermission> permissionStatus() override { co_return PushPermission::authorized; }
    QCoro::Task<PushPermission> requestPermission() override { co_return PushPermission::authorized; }
    PushStream<ForegroundMessage> foregroundMessages() override { return {}; }
    PushStream<NavigationTarget> deepLinkRoutes() override { return {}; }
    QCoro::Task<bool> openNotificationSettings() override { co_return false; }
};

// Answers with an empty list at once. The tests look at how often the list was fetched, not at its
// contents, so each refresh shows up as one more read.
class LiveSyncAlertSource final : public AlertSource {
public:
    QCoro::Task<QList<Alert>> activeAlerts() override
    {
        ++reads;
        co_return QList<Alert>{};
    }
    QCoro::Task<> acknowledge(QString fingerprint) override
    {
        acks << fingerprint;
        co_return;
    }
    QCoro::Task<> silence(Alert, std::optional<QString>, QDateTime) override { co_return; }
    QCoro::Task<> unsilence(Alert) override { co_return; }
    int reads = 0;
    QStringList acks;
};

// History counterpart of the alert source: the read count shows whether the timeline was refreshed
// along with the list.
class LiveSyncHistorySource final : public AlertHistorySource {
public:
    QCoro::Task<QList<AlertTimelineEvent>> history(QString, QDateTime, QDateTime) override
    {
        ++reads;
        co_return QList<AlertTimelineEvent>{};
    }
    int reads = 0;
};

// Runs the real providers and the real socket client against loopback servers, with the notifier,
// sources and clock faked. A test sets openAlerts, hostNotifier or a token failure as needed,
// calls start(), then sends frames or moves the clock and compares counters with values taken
// beforehand.
class AlertLiveSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ws.listen());
        ASSERT_TRUE(http.listen());
        // The handler reads openAlerts at each request, so a test can change the answer halfway
        // through by assigning the member.
        http.on("GET", u"/me/alerts"_s, [this](const RecordedRequest &) {
            ScriptedResponse response;
            response.body = openAlerts;
            return response;
        });
    }
    void TearDown() override
    {
        // Subscriptions go before the container they belong to. Resetting the container runs the
        // socket's dispose callback, whose disconnect is not awaited, so the wait below gives the
        // peer time to see the close while the fixture still exists. A test that made no container
        // passes through here with nothing to reset.
        watchers.clear();
        container.reset();
        waitUntil([&] { return ws.openClients() == 0; }, u"the peer to see the socket closed"_s);
        settleUntilQuiet();
    }
    // hostNotifier and the token failure have to be set before this call, because the notifier is
    // picked while the overrides are built and the first connect happens in here. An ASSERT that
    // fails inside returns from start() but not from the test that called it.
    void start(bool pushSupported = false)
    {
        const auto client = HttpClient::create(http.baseUrl().toString(), {2000, 2000, 2000}, {}, *clock);
        // The container, the HTTP client and the socket share one virtual clock, so a single
        // advance moves every timer. The session token given here is fixed, while the socket asks
        // the session member for its own, which lets a test fail the socket's token and still be
        // signed in.
        std::vector<Override> overrides{
            overrideWithValue(clockProvider, TimeServices{clock, clock}),
            overrideWithValue(sessionIdTokenProvider, std::optional(u"tok-1"_s)),
            overrideWithValue(tolvanHttpProvider, client),
            overrideWithValue(localNotifierProvider,
                              hostNotifier ? hostNotifier : std::shared_ptr<LocalNotifier>(notifier)),
            overrideWithValue(alertSourceProvider, std::shared_ptr<AlertSource>(source)),
            overrideWithValue(alertHistorySourceProvider, std::shared_ptr<AlertHistorySource>(history)),
            overrideWithValue(activeSiteProvider, std::optional(Site{u"North"_s, u"north"_s})),
            overrideWithValue(clientsProvider, QList<Site>{}),
            overrideWith(alertSocketProvider,
                         [this](Ref &ref) -> std::shared_ptr<AlertSocket> {
                             auto socket = TolvanAlertSocket::create(
                                 ws.url(u"/ws/alerts"_s).toString(),
                                 [this]() -> QCoro::Task<QString> { return session->getIdToken(); }, clock);
                             // The callback holds a strong pointer, so the socket is still alive
                             // when disposal disconnects it. The fixture keeps a weak one below
                             // and therefore does not prolong its life.
                             ref.onDispose([socket] { fireAndForget(socket->disconnect(), u"test"_s); });
                             sockets << socket;
                             return socket;
                         }),
        };
        if (pushSupported)
            overrides.push_back(overrideWithValue(pushServiceProvider, std::shared_ptr<PushService>(std::make_shared<LiveSyncPushService>())));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // The lists are listened to before the live sync starts, so its refreshes meet providers
        // that are already in use and show up as reads.
        watchers.push_back(container->listen(activeAlertsProvider, [](const AsyncValue<QList<Alert>> &) {}));
        watchers.push_back(container->listen(alertHistoryProvider(u"24h"_s), [](const auto &) {}));
        watchers.push_back(container->listen(alertLiveSyncProvider, [](const AsyncValue<void> &) {}));
        // Not loading covers both a value and an error. The offline start relies on that: its
        // first connect fails, and start() still has to return.
        ASSERT_TRUE(spinUntil([&] { return !container->read(alertLiveSyncProvider).isLoading(); }));
        settle();
    }
    // A refresh puts a list back into loading, so both lists must have finished before the event
    // loop is drained. Read counters are compared after this, when no late refresh can still
    // change them.
    void settle()
    {
        waitUntil(
            [&] {
                return !container->read(activeAlertsProvider).isLoading()
                    && !container->read(alertHistoryProvider(u"24h"_s)).isLoading();
            },
            u"the lists loaded"_s);
        settleUntilQuiet();
    }
    // Needs a socket created by start(), since last() on an empty list is invalid. The result is
    // null once the container has let the socket go.
    std::shared_ptr<TolvanAlertSocket> socket() const { return sockets.last().lock(); }
    int meAlertsReads() const
    {
        int reads = 0;
        for (const RecordedRequest &request : http.requests())
            reads += request.path == u"/me/alerts" ? 1 : 0;
        return reads;
    }
    // Lets a drop arrive and answers the wait before the next attempt.
    qint64 nextWait()
    {
        // The drop comes over a real connection and takes real time to arrive, so the reconnect
        // timer may not be set yet when this is called.
        if (!waitUntil([&] { return socket()->reconnectPending(); }, u"a reconnect on the back-off"_s))
            return -1;
        settleUntilQuiet();
        // Reads the nearest timer without moving the clock, which is left to the caller. It stands
        // for the reconnect wait as long as no other timer is due sooner. The -1 marks a failure,
        // and callers must not advance by it.
        return clock->msUntilNextTimer().value_or(-1);
    }

    // A fixed start time makes the timing the same in each run. Time stands still until a test
    // calls advance().
    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    std::shared_ptr<FakeAuthTokenController> session = std::make_shared<FakeAuthTokenController>(u"tok-1"_s);
    std::shared_ptr<LiveSyncNotifier> notifier = std::make_shared<LiveSyncNotifier>();
    // The notifier over a host's bridge, when a test gives one.
    std::shared_ptr<LocalNotifier> hostNotifier;
    std::shared_ptr<LiveSyncAlertSource> source = std::make_shared<LiveSyncAlertSource>();
    std::shared_ptr<LiveSyncHistorySource> history = std::make_shared<LiveSyncHistorySource>();
    QByteArray openAlerts = R"({"alerts":[]})";
    FakeWebSocketServer ws;
    FakeHttpServer http;
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> watchers;
    // One entry per socket the provider built, newest last.
    QList<std::weak_ptr<TolvanAlertSocket>> sockets;
};

TEST_F(AlertLiveSyncTest, ACreatedFrameWithoutPushRaisesOneNotification)
{
    start();
    EXPECT_TRUE(container->read(alertLiveSyncProvider).hasValue());
    EXPECT_EQ(ws.handshakes().size(), 1);
    // Taken after start(), so the initial load is not counted among the refreshes below.
    const int reads = source->reads;
    ws.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"17","summary":"Pump P-101 trip"})"_s);
    // This frame has a numeric id and no summary. The id must still give the tag south:18, as a
    // string would, and the title falls back to "New alert".
    ws.sendToAll(uR"({"type":"alert","clientId":"south","alertId":18})"_s);
    ws.sendToAll(uR"({"type":"alert_status","status":"resolved","clientId":"north","alertId":"17"})"_s);
    ASSERT_TRUE(spinUntil([&] { return notifier->shown.size() >= 2; }));
    settle();
    ASSERT_EQ(notifier->shown.size(), 2);
    // The tag joins client and alert id, which is what later cancels match on. The payload carries
    // the client under "c" and the place to open under "l".
    EXPECT_EQ(notifier->shown.at(0),
              (QStringList{u"Pump P-101 trip"_s, QString(), u"north:17"_s, uR"({"c":"north","l":"/alerts"})"_s}));
    EXPECT_EQ(notifier->shown.at(1).at(0), u"New alert"_s);
    EXPECT_EQ(notifier->shown.at(1).at(2), u"south:18"_s);
    // One read is expected for three frames: north is the chosen site and its alert refreshes the
    // list, the south alert does not, and the resolved status adds neither a read nor a cancel.
    EXPECT_EQ(source->reads, reads + 1) << "only the chosen site's event refreshes";
    EXPECT_TRUE(notifier->cancelled.isEmpty());

    // Cancelling is not tied to the chosen site, refreshing is. The south acknowledgement removes
    // its notification without a read; the north close does both, which takes the count from reads
    // + 1 to reads + 2.
    ws.sendToAll(uR"({"type":"alert_status","status":"acknowledged","clientId":"south","alertId":"18"})"_s);
    ws.sendToAll(uR"({"type":"alert_status","status":"closed","clientId":"north","alertId":"17"})"_s);
    ASSERT_TRUE(spinUntil([&] { return notifier->cancelled.size() >= 2; }));
    settle();
    EXPECT_EQ(notifier->cancelled, (QStringList{u"south:18"_s, u"north:17"_s}));
    EXPECT_EQ(source->reads, reads + 2);
}

TEST_F(AlertLiveSyncTest, WithPushNothingIsShownButTheListRefreshes)
{
    start(true);
    const int reads = source->reads;
    const int historyReads = history->reads;
    ws.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"17"})"_s);
    // With push nothing is shown that could be waited for, so the list's read signals that the
    // frame was handled. Checking shown earlier would pass before the frame had even arrived.
    ASSERT_TRUE(spinUntil([&] { return source->reads > reads; }));
    settle();
    EXPECT_TRUE(notifier->shown.isEmpty());
    EXPECT_EQ(history->reads, historyReads + 1);
}

TEST_F(AlertLiveSyncTest, ResumeReconnectsRefetchesAndRemovesNotificationsOfClosedAlerts)
{
    start();
    EXPECT_EQ(notifier->tagReads, 1) << "the start reconciles";
    // Three notifications are on screen and two alerts are open. North 1 is written as a number
    // and south 7 as a string, both must match their tags, and the "junk" entry must not spoil the
    // rest. That leaves north:2 as the one to cancel.
    notifier->tags = {u"north:1"_s, u"north:2"_s, u"south:7"_s};
    openAlerts = R"({"alerts":[{"clientId":"north","alertId":1},{"clientId":"south","alertId":"7"},"junk"]})";
    container->read(appLifecycleProvider.notifier()).set(AppLifecycleState::paused);
    // Pausing closes the socket. Waiting for the peer to see it means the connection checked after
    // the resume is a new one, hence two handshakes in total.
    ASSERT_TRUE(spinUntil([&] { return ws.openClients() == 0; }));
    const int reads = source->reads;
    const int historyReads = history->reads;
    container->read(appLifecycleProvider.notifier()).set(AppLifecycleState::resumed);
    ASSERT_TRUE(spinUntil([&] { return !notifier->cancelled.isEmpty() && socket()->isConnected(); }));
    settle();
    EXPECT_EQ(notifier->cancelled, QStringList{u"north:2"_s});
    EXPECT_EQ(source->reads, reads + 1);
    EXPECT_EQ(history->reads, historyReads + 1);
    EXPECT_EQ(ws.handshakes().size(), 2);

    // The open alerts cannot be read: every notification stays.
    notifier->cancelled.clear();
    // All three tags are still listed at this point. If an unreadable answer were taken as an
    // empty list of open alerts, each of them would be cancelled.
    openAlerts = "{broken";
    container->read(appLifecycleProvider.notifier()).set(AppLifecycleState::inactive);
    container->read(appLifecycleProvider.notifier()).set(AppLifecycleState::resumed);
    ASSERT_TRUE(spinUntil([&] { return meAlertsReads() >= 2; }));
    settle();
    EXPECT_TRUE(notifier->cancelled.isEmpty());
}

TEST_F(AlertLiveSyncTest, AnAcknowledgementWhileTheSocketReconnects)
{
    start();
    ws.dropClients();
    // The first wait of the back-off is one second. The clock is not advanced yet, so the socket
    // stays down during the acknowledgement.
    EXPECT_EQ(nextWait(), 1000);
    const int reads = source->reads;
    const int historyReads = history->reads;
    runTask(container->read(alertAckProvider.notifier()).acknowledge(u"17"_s));
    settle();
    EXPECT_EQ(source->acks, QStringList{u"17"_s});
    EXPECT_EQ(source->reads, reads + 1) << "the list shows the acknowledgement without the socket";
    EXPECT_EQ(history->reads, historyReads + 1);

    // Back: one catch-up for what the socket missed, and the echo of the
    // acknowledgement removes the alert's notification.
    clock->advance(1000);
    ASSERT_TRUE(spinUntil([&] { return socket()->isConnected(); }));
    // Waiting for the catch-up before sending the echo keeps the two refreshes apart, so each adds
    // its own read. From the baseline: one for the acknowledgement, one for the catch-up, one for
    // the echo, which makes reads + 3.
    ASSERT_TRUE(spinUntil([&] { return source->reads >= reads + 2; }));
    ws.sendToAll(uR"({"type":"alert_status","status":"acknowledged","clientId":"north","alertId":"17"})"_s);
    ASSERT_TRUE(spinUntil([&] { return !notifier->cancelled.isEmpty(); }));
    settle();
    EXPECT_EQ(notifier->cancelled, QStringList{u"north:17"_s});
    EXPECT_EQ(source->reads, reads + 3);
    // The echo refreshes and cancels but must not send the acknowledgement to the backend a second
    // time.
    EXPECT_EQ(source->acks.size(), 1);
}

TEST_F(AlertLiveSyncTest, DownForHoursThenBackReconcilesOnce)
{
    start();
    const int reads = source->reads;
    const int tagReads = notifier->tagReads;
    ws.close();
    // Three hours of failed attempts on the back-off.
    qint64 waited = 0;
    int attempts = 0;
    // Three hours is 10,800,000 ms of virtual time; each pass lets one attempt fail and jumps
    // straight to the next.
    while (waited < 3 * 3600 * 1000) {
        const qint64 wait = nextWait();
        // Also keeps the loop finite: a wait of -1 or 0 would never bring waited up to three
        // hours.
        ASSERT_GT(wait, 0);
        clock->advance(wait);
        waited += wait;
        ++attempts;
    }
    // The attempt under way fails too before the peer is back.
    const qint64 lastWait = nextWait();
    // 10,800 s at 30 s apart is 360 attempts, plus a few for the shorter waits at the beginning.
    // The bounds leave room for that but rule out a back-off that stays short or keeps growing.
    EXPECT_GT(attempts, 300);
    EXPECT_LT(attempts, 400) << "thirty seconds apart once the back-off is at its end";
    EXPECT_EQ(clock->pendingTimers(), 1) << "one reconnect timer at a time";
    EXPECT_EQ(source->reads, reads) << "nothing refreshes while down";

    // The same port is needed because the socket keeps dialling the address it was created with.
    ASSERT_TRUE(ws.listen(ws.port()));
    clock->advance(lastWait);
    ASSERT_TRUE(spinUntil([&] { return socket()->isConnected(); }));
    ASSERT_TRUE(spinUntil([&] { return notifier->tagReads > tagReads; }));
    settle();
    // Hundreds of failed attempts lead to a single refresh and a single reconcile, not one for
    // each attempt.
    EXPECT_EQ(source->reads, reads + 1);
    EXPECT_EQ(notifier->tagReads, tagReads + 1);
    EXPECT_EQ(ws.openClients(), 1);
}

// A wall display starts offline with a token to renew: the first connect
// cannot get it. Once the network is back the socket connects on its own
// back-off (nobody touches the window), catches up, and a new alert reaches
// the list and the notifications.
TEST_F(AlertLiveSyncTest, AnOfflineStartConnectsOnceTheNetworkIsBackWithoutAResume)
{
    // Set before start() so that the very first connect already fails while fetching its token.
    session->failGetIdTokenWith(
        std::make_exception_ptr(AuthException(u"refresh failed"_s, AuthFailureReason::unreachable)));
    start();
    EXPECT_TRUE(container->read(alertLiveSyncProvider).hasError());
    // The token is fetched before the socket is opened, so the peer has seen nothing so far.
    EXPECT_EQ(ws.handshakes().size(), 0);
    EXPECT_EQ(nextWait(), 1000);
    clock->advance(1000);
    // The attempt after one second fails on the token as well, and the wait doubles to two.
    EXPECT_EQ(nextWait(), 2000);

    // A null exception pointer ends the failure. Nothing else is touched, so the pending
    // two-second timer alone has to bring the connection up.
    session->failGetIdTokenWith(nullptr);
    const int reads = source->reads;
    clock->advance(2000);
    ASSERT_TRUE(waitUntil([&] { return socket()->isConnected(); }, u"the socket connected once online"_s));
    // The catch-up has to be counted before the new alert is sent, otherwise the two refreshes
    // could not be told apart in the final count of reads + 2.
    ASSERT_TRUE(waitUntil([&] { return source->reads > reads; }, u"the catch-up after the connect"_s));
    settle();
    ws.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"21","summary":"Chlorine residual low"})"_s);
    ASSERT_TRUE(waitUntil([&] { return !notifier->shown.isEmpty(); }, u"the new alert's notification"_s));
    settle();
    EXPECT_EQ(notifier->shown.first().at(2), u"north:21"_s);
    EXPECT_EQ(source->reads, reads + 2) << "the catch-up, then the event's refresh";
    EXPECT_EQ(ws.handshakes().size(), 1);
}

TEST_F(AlertLiveSyncTest, SignedOutTheLiveSyncFails)
{
    // Uses a container of its own and no start(), because the fixture's container is always signed
    // in. The subscription is declared after it and so is released first.
    ProviderContainer signedOut({overrideWithValue(sessionIdTokenProvider, std::optional<QString>())});
    auto watch = signedOut.listen(alertLiveSyncProvider, [](const AsyncValue<void> &) {});
    ASSERT_TRUE(spinUntil([&] { return !signedOut.read(alertLiveSyncProvider).isLoading(); }));
    ASSERT_TRUE(signedOut.read(alertLiveSyncProvider).hasError());
    try {
        // The provider holds the error as an exception pointer, so it has to be thrown again
        // before its message can be read.
        std::rethrow_exception(signedOut.read(alertLiveSyncProvider).error());
    } catch (const std::exception &error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(u"Not authenticated — the alert socket needs a session"_s), -1);
    }
}

} // namespace

// Without push (the host reports it unsupported, as on this platform) a new
// alert from the socket reaches the host as a toast with its tag and a
// launch argument that leads back to the alerts of its site.
TEST_F(AlertLiveSyncTest, WithoutPushTheLiveSyncsNotificationReachesTheHost)
{
    channel::ChannelHub hub;
    channel::MethodChannel hostMethods(hub.hostSide(), "korvo/wns");
    QList<channel::Value> toasts;
    // Captures toasts by reference and answers other methods with success too, so that no call
    // from the bridge is left without a reply.
    hostMethods.setCallHandler([&](const channel::MethodCall &call, channel::MethodResponder r) {
        if (call.method == "showToast")
            toasts.append(call.arguments);
        r.success();
    });
    WindowsPushChannelBridge bridge(hub.appSide(), clock.get());
    // start() prefers this notifier to the recording one, so the toast travels through the real
    // bridge and over the channel to the handler above.
    hostNotifier = std::make_shared<WindowsLocalNotifier>(bridge);
    start();
    ws.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"17","summary":"Pump P-101 trip"})"_s);
    ASSERT_TRUE(spinUntil([&] { return !toasts.isEmpty(); }));
    const channel::Value &toast = toasts.first();
    // A missing key and a value that is not a string both give "<absent>", so a wrong toast fails
    // a comparison instead of dereferencing null.
    const auto text = [&](const char *key) {
        const channel::Value *value = toast.find(key);
        const std::string *s = value ? value->get<std::string>() : nullptr;
        return s ? QString::fromStdString(*s) : u"<absent>"_s;
    };
    EXPECT_EQ(text("title"), u"Pump P-101 trip"_s);
    EXPECT_EQ(text("tag"), u"north:17"_s);
    // Takes the round trip a click would: the launch text from the toast is parsed back into a
    // target, which must name the alert's site and the alerts page.
    const std::optional<NavigationTarget> target = launchTarget(text("launch"));
    ASSERT_TRUE(target);
    EXPECT_EQ(target->clientId, u"north"_s);
    EXPECT_TRUE(target->route.location.startsWith(u"/alerts"_s));
    EXPECT_TRUE(isLocalToastLaunch(text("launch")));
    // The hub, the bridge and the captured list are locals and are gone before TearDown runs. The
    // container that uses them has to be taken down first, here.
    watchers.clear();
    container.reset();
}

// A wall without a notification service: every new alert's toast fails at
// the host the same way. The failure still ends each show, but the error
// tracker hears of the missing service once in the run, not once per alert;
// a failure of another kind is still reported.
TEST_F(AlertLiveSyncTest, AMissingNotificationServiceIsReportedOncePerRun)
{
    // Declared first so that it outlives everything below that might still report an error.
    RecordingReporter reporter;
    channel::ChannelHub hub;
    channel::MethodChannel hostMethods(hub.hostSide(), "korvo/wns");
    int toasts = 0;
    bool serviceGone = true;
    hostMethods.setCallHandler([&](const channel::MethodCall &call, channel::MethodResponder r) {
        // Other calls succeed, so any report comes from a toast and the counts below stay exact.
        if (call.method != "showToast") {
            r.success();
            return;
        }
        // The count goes up before the error is sent back. Reaching the expected number therefore
        // does not mean the failure was handled, which is why settleUntilQuiet follows each wait.
        ++toasts;
        if (serviceGone)
            r.error("notifications", "0x80004005: org.freedesktop.DBus.Error.ServiceUnknown: The name "
                                     "org.freedesktop.Notifications was not provided by any .service files");
        else
            r.error("notifications", "0x80004005: org.freedesktop.DBus.Error.NoReply: Did not receive a reply");
    });
    WindowsPushChannelBridge bridge(hub.appSide(), clock.get());
    hostNotifier = std::make_shared<WindowsLocalNotifier>(bridge);
    start();
    // Ids 20 to 24 are five different alerts, so each asks for a toast of its own.
    for (int i = 0; i < 5; ++i)
        ws.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"%1","summary":"Pump trip"})"_s.arg(20 + i));
    ASSERT_TRUE(waitUntil([&] { return toasts == 5; }, u"five toasts asked for"_s));
    settleUntilQuiet();
    EXPECT_EQ(reporter.reports.size(), 1u) << reporter.messages().join(u" | "_s).toStdString();
    ASSERT_FALSE(reporter.reports.empty());
    EXPECT_TRUE(reporter.messages().first().contains(u"ServiceUnknown"_s));

    // A service that is there but does not answer is another matter.
    serviceGone = false;
    // Both errors share the code "notifications" and the prefix 0x80004005 and differ in the D-Bus
    // error name after it. The earlier report must not swallow this one, so the total becomes two.
    ws.sendToAll(uR"({"type":"alert","clientId":"north","alertId":"30","summary":"Pump trip"})"_s);
    ASSERT_TRUE(waitUntil([&] { return toasts == 6; }, u"the sixth toast"_s));
    settleUntilQuiet();
    EXPECT_EQ(reporter.reports.size(), 2u);
    watchers.clear();
    container.reset();
}

// The data live sync over an in-process socket (seq handling, the watch set,
// lifecycle, which panels refresh), a soak of the real socket under it on the
// virtual clock, and once end to end over the loopback WebSocket peer into a
// panel's value and out of the watch set.
#include "data/sitedata/socket/datalivesync.h"

#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "auth/sitedataoverrides.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/nextturn.h"
#include "core/network/clients/clientsteps.h"
#include "core/network/httpfailure.h"
#include "data/signals/datafeedstatus.h"
#include "data/signals/datapushsignal.h"
#include "data/signals/paneldeliverysignal.h"
#include "data/sitedata/cache/querycachekey.h"
#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/socket/datasocketprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabase.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/timerangenotifier.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"
#include "websocket/fakewebsocketserver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// A data-query answer with one frame of one number.
QJsonObject dlsAnswer(double value)
{
    // The schema and the data run in parallel: the one field in "fields" belongs to the one column
    // in "values". The result is filed under "A", the same id as the frame's refId.
    const QJsonObject frame{{u"schema"_s, QJsonObject{{u"refId"_s, u"A"_s},
                                                      {u"fields"_s, QJsonArray{QJsonObject{{u"name"_s, u"v"_s}}}}}},
                            {u"data"_s, QJsonObject{{u"values"_s, QJsonArray{QJsonArray{value}}}}}};
    return QJsonObject{{u"results"_s, QJsonObject{{u"A"_s, QJsonObject{{u"frames"_s, QJsonArray{frame}}}}}}};
}

// Connects at once; records what it is asked to send as "watch:a,b".
class DlsFakeSocket final : public DataSocket {
public:
    QCoro::Task<> connect() override
    {
        ++connects;
        // The state is published on a change, not on each call. A second connect while connected
        // raises the count but tells listeners nothing; disconnect follows the same rule.
        if (!connected) {
            connected = true;
            states.publish(true);
        }
        co_return;
    }
    QCoro::Task<> disconnect() override
    {
        ++disconnects;
        if (connected) {
            connected = false;
            states.publish(false);
        }
        co_return;
    }
    void sendWatch(const QStringList &keys) override
    {
        // Commands given while disconnected are dropped, so "sent" lists what a peer would have
        // received. A key recorded during an outage must therefore be sent again after the
        // connection returns.
        if (connected)
            sent << u"watch:"_s + keys.join(u',');
    }
    void sendUnwatch(const QStringList &keys) override
    {
        if (connected)
            sent << u"unwatch:"_s + keys.join(u',');
    }
    [[nodiscard]] LiveStream<DataSocketEvent> events() const override { return pushed.stream(); }
    [[nodiscard]] LiveStream<bool> connectionState() const override { return states.stream(); }
    [[nodiscard]] bool isConnected() const override { return connected; }

    // Publishes a well-formed answer and runs the queued turns, so the cache, the signal and the
    // panel runs can be checked straight after the call. It does not look at "connected".
    void data(const QString &key, qint64 seq, double value = 1)
    {
        pushed.publish(DataSocketEvent{DataEvent{key, seq, QJsonDocument(dlsAnswer(value)).toJson(QJsonDocument::Compact)}});
        runPendingTurns();
    }
    void invalidate(const QStringList &keys)
    {
        pushed.publish(DataSocketEvent{InvalidateEvent{keys}});
        runPendingTurns();
    }

    Broadcaster<DataSocketEvent> pushed;
    Broadcaster<bool> states;
    QStringList sent;
    bool connected = false;
    int connects = 0;
    int disconnects = 0;
};

// The parts are the same dashboard and site that record() uses, but in another order: PanelKey
// takes dashboard, panel, site, while the registry's record takes site, dashboard, panel.
PanelKey dlsPanel(int id)
{
    return PanelKey{u"pumps"_s, id, u"north"_s};
}

class DataLiveSyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<Override> overrides{
            overrideClock(clock),
            overrideWithValue(dataSocketProvider, std::shared_ptr<DataSocket>(socket)),
        };
        // Panels that count their runs instead of loading anything.
        for (int id = 1; id <= 3; ++id) {
            // The id is captured by value because the provider runs again long after the loop
            // variable is gone. The counts live in the fixture, hence the captured "this".
            overrides.push_back(overrideWith(panelDataProvider(dlsPanel(id)), [this, id](Ref) -> QCoro::Task<PanelData> {
                ++runs[id];
                co_return PanelData{};
            }));
        }
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        subs.push_back(container->listen(dataLiveSyncProvider, [](const AsyncValue<void> &) {}));
        for (int id = 1; id <= 3; ++id)
            subs.push_back(container->listen(panelDataProvider(dlsPanel(id)), [](const AsyncValue<PanelData> &) {}));
        runPendingTurns();
        ASSERT_EQ(socket->connects, 1);
        ASSERT_EQ(container->read(dataFeedStatusProvider), std::optional<bool>(true));
        // Drops the runs caused by the first listen. An empty map also lets a test check that no
        // panel ran at all, as long as it has not read runs[id], which would insert a zero.
        runs.clear();
    }
    void TearDown() override
    {
        subs.clear();
        container.reset();
    }
    // Read from the container on each call, so a test that rebuilds the sync gets the registry in
    // use now and not a pointer kept from before. The push cache below is read the same way.
    std::shared_ptr<PanelKeyRegistry> registry() { return container->read(panelKeyRegistryProvider); }
    std::shared_ptr<DataPushCache> pushes() { return container->read(dataPushCacheProvider); }
    int pushSignal() { return container->read(dataPushSignalProvider); }
    // Does by hand what a loaded panel would cause: it ties the panel to a cache key. The counting
    // panels load nothing, so tests must call this before a push can find a panel. The turns are
    // run so that the watch commands have gone out on return.
    void record(int panelId, const QString &cacheKey)
    {
        registry()->record(u"north"_s, u"pumps"_s, panelId, cacheKey);
        runPendingTurns();
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    std::shared_ptr<DlsFakeSocket> socket = std::make_shared<DlsFakeSocket>();
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> subs;
    std::map<int, int> runs;
};

} // namespace

TEST_F(DataLiveSyncTest, AnOlderSeqIsIgnoredUntilTheKeyIsInvalidated)
{
    record(1, u"k"_s);
    // Seq 4 sets the mark for the key. The 3 that follows is below it and leaves the entry, the
    // runs and the signal as they were; the second 4 is not below it and reruns the panel.
    socket->data(u"k"_s, 4);
    EXPECT_EQ(pushes()->entry(u"k"_s)->seq, 4);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(pushSignal(), 1);

    socket->data(u"k"_s, 3);
    EXPECT_EQ(pushes()->entry(u"k"_s)->seq, 4);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(pushSignal(), 1);
    socket->data(u"k"_s, 4, 2);
    EXPECT_EQ(runs[1], 2) << "an equal seq is accepted";

    const int pushesBefore = pushSignal();
    // Invalidating removes the entry and the key's seq mark together. That is why seq 3, refused
    // above, is accepted after this and reruns the panel for the fourth time.
    socket->invalidate({u"k"_s});
    EXPECT_FALSE(pushes()->entry(u"k"_s));
    EXPECT_EQ(runs[1], 3) << "the panel queries again";
    EXPECT_EQ(pushSignal(), pushesBefore) << "a notice is no arrival of data";
    socket->data(u"k"_s, 3);
    EXPECT_EQ(pushes()->entry(u"k"_s)->seq, 3);
    EXPECT_EQ(runs[1], 4);
}

TEST_F(DataLiveSyncTest, DataForAnUnshownKeyIsStoredWithoutABump)
{
    // No panel was recorded for this key. The answer is kept in the cache, but the signal stays at
    // zero and no panel runs.
    socket->data(u"nobody"_s, 1);
    EXPECT_TRUE(pushes()->entry(u"nobody"_s));
    EXPECT_EQ(pushSignal(), 0);
    EXPECT_TRUE(runs.empty());
    // An unreadable answer is dropped without a trace.
    socket->pushed.publish(DataSocketEvent{DataEvent{u"bad"_s, 1, R"({"results":5})"}});
    runPendingTurns();
    EXPECT_FALSE(pushes()->entry(u"bad"_s));
}

TEST_F(DataLiveSyncTest, TwoPanelsOnOneKeyRefreshTogetherWithOneBump)
{
    record(1, u"k"_s);
    record(2, u"k"_s);
    // One push reruns both panels of the key, once each, and moves the signal by one: the signal
    // counts pushes, not the panels they reach. Panel 3 has no key and stays still.
    socket->data(u"k"_s, 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], 1);
    EXPECT_EQ(runs[3], 0);
    EXPECT_EQ(pushSignal(), 1);
}

TEST_F(DataLiveSyncTest, HiddenDisconnectsAndResumedSendsEveryLiveKeyInOneWatch)
{
    record(1, u"a"_s);
    ASSERT_EQ(socket->sent, QStringList{u"watch:a"_s});
    container->read(appLifecycleProvider.notifier()).set(AppLifecycleState::hidden);
    runPendingTurns();
    EXPECT_EQ(socket->disconnects, 1);
    EXPECT_EQ(container->read(dataFeedStatusProvider), std::optional<bool>(false));
    // Cleared so that the check after resuming sees just what the new connection sends. Panels 2
    // and 3 get their keys while there is no connection.
    socket->sent.clear();
    record(2, u"b"_s);
    record(3, u"a"_s);
    EXPECT_TRUE(socket->sent.isEmpty());

    container->read(appLifecycleProvider.notifier()).set(AppLifecycleState::resumed);
    runPendingTurns();
    EXPECT_EQ(container->read(dataFeedStatusProvider), std::optional<bool>(true));
    // Three panels but two keys: "a" belongs to panels 1 and 3 and is named once. Key "b",
    // recorded during the outage, travels in the same message.
    EXPECT_EQ(socket->sent, QStringList{u"watch:a,b"_s}) << "the key watched before goes again";
    // These are the totals for the whole hide and resume, so each panel reran once, whether its
    // key was watched before or recorded while hidden.
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], 1);
    EXPECT_EQ(runs[3], 1);
    EXPECT_EQ(container->read(dataLiveSyncProvider.notifier()).watchedKeys(), (QStringList{u"a"_s, u"b"_s}));
}

TEST_F(DataLiveSyncTest, AMovedPanelWatchesItsNewKeyThenDropsTheOld)
{
    record(1, u"A"_s);
    EXPECT_EQ(socket->sent, QStringList{u"watch:A"_s});
    // Recording a second key for panel 1 replaces its first. No other panel shows A, so A is
    // dropped, and the expected order puts the watch for B ahead of the unwatch for A.
    record(1, u"B"_s);
    EXPECT_EQ(socket->sent, (QStringList{u"watch:A"_s, u"watch:B"_s, u"unwatch:A"_s}));
}

TEST_F(DataLiveSyncTest, AKeyIsUnwatchedWhenItsLastPanelIsForgotten)
{
    record(1, u"A"_s);
    record(2, u"A"_s);
    record(3, u"B"_s);
    runPendingTurns();
    // Gives key A a cache entry and a seq mark of 4. The checks below need both, to show that they
    // disappear with the last panel.
    socket->data(u"A"_s, 4);
    socket->sent.clear();
    int changes = 0;
    // The connection lasts as long as this object. It is declared after "changes" and so destroyed
    // before it, which ends the connection before the counter that the lambda refers to goes away.
    QObject context;
    QObject::connect(registry().get(), &PanelKeyRegistry::changed, &context, [&changes] { ++changes; });

    // Panel 2 still holds A, so the first forget changes the registry but sends nothing. The
    // second leaves A without a panel and brings the unwatch.
    registry()->forget(dlsPanel(1));
    runPendingTurns();
    EXPECT_TRUE(socket->sent.isEmpty()) << "panel 2 still shows A";
    registry()->forget(dlsPanel(2));
    runPendingTurns();
    EXPECT_EQ(socket->sent, QStringList{u"unwatch:A"_s});
    EXPECT_EQ(registry()->liveKeys(), QSet<QString>{u"B"_s});
    EXPECT_TRUE(registry()->panelsFor(u"A"_s).isEmpty());
    EXPECT_EQ(registry()->allPanels(), QList<PanelKey>{dlsPanel(3)});
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(pushes()->entry(u"A"_s)) << "nothing is kept for a key no panel shows";
    // Seq 1 is below the 4 seen earlier and would be refused if the mark had survived. The entry
    // is then removed by hand, since no panel shows A at this point.
    socket->data(u"A"_s, 1);
    EXPECT_EQ(pushes()->entry(u"A"_s)->seq, 1) << "and its seq is forgotten with it";
    pushes()->remove(u"A"_s);

    registry()->forget(dlsPanel(2));
    runPendingTurns();
    EXPECT_EQ(changes, 2) << "forgetting an unknown panel changes nothing";
    // A forgotten key can come back: recording it again sends a new watch, after the unwatch that
    // "sent" still holds from before.
    record(1, u"A"_s);
    EXPECT_EQ(socket->sent, (QStringList{u"unwatch:A"_s, u"watch:A"_s}));
}

TEST_F(DataLiveSyncTest, ARebuildDisconnectsWithoutReportingTheFeedDownAndStartsEmpty)
{
    std::vector<std::optional<bool>> feed;
    // Collects each status that listeners are told, not just the last one. A brief "false" during
    // the rebuild would otherwise be missed by a read at the end.
    auto feedSub = container->listen(dataFeedStatusProvider, [&](const std::optional<bool> &up) { feed.push_back(up); });
    record(1, u"k"_s);
    socket->data(u"k"_s, 9);
    // The rebuild disconnects and connects the same fake, whose disconnect publishes false on its
    // state stream. The old build must not pass that on, or the feed would show as down although
    // nothing failed.
    container->invalidate(dataLiveSyncProvider);
    (void)container->read(dataLiveSyncProvider);
    runPendingTurns();
    EXPECT_EQ(socket->disconnects, 1);
    EXPECT_EQ(socket->connects, 2);
    EXPECT_EQ(std::count(feed.cbegin(), feed.cend(), std::optional<bool>(false)), 0);
    EXPECT_FALSE(pushes()->entry(u"k"_s)) << "each build starts from an empty cache and registry";
    EXPECT_TRUE(registry()->allPanels().isEmpty());
    // The earlier push had seq 9. Accepting 1 now shows that the seq marks belong to one build of
    // the sync and do not carry over.
    socket->data(u"k"_s, 1);
    EXPECT_EQ(pushes()->entry(u"k"_s)->seq, 1) << "and forgets the seqs it had";
}

// A channel that opens at once and keeps, from the commands sent on it, the
// keys it was asked to watch.
struct DlsSoakChannel final : DataChannel {
    // The counter belongs to the test and is raised here and lowered in the destructor. It tells
    // how many channels still exist, so a channel that something kept alive after a drop would
    // show.
    explicit DlsSoakChannel(int &alive)
        : alive(alive)
    {
        ++alive;
    }
    ~DlsSoakChannel() override { --alive; }
    // Plays the peer's side of the watch protocol: keys are added for "watch" and removed for any
    // other type. "watches" counts messages, not keys, so one message with three keys adds one.
    void send(const QString &text) override
    {
        const QJsonObject command = QJsonDocument::fromJson(text.toUtf8()).object();
        const bool watch = command.value(u"type"_s).toString() == u"watch"_s;
        watches += watch ? 1 : 0;
        for (const QJsonValue &key : command.value(u"keys"_s).toArray()) {
            if (watch)
                watched.insert(key.toString());
            else
                watched.remove(key.toString());
        }
    }
    LiveSubscription listen(ChannelListener l) override
    {
        listener = std::move(l);
        // Ending the subscription empties the listener, so a later drop() on this channel calls
        // nobody.
        return LiveSubscription([this] { listener = {}; });
    }
    Future<void> ready() override { return Future<void>::ready(); }
    Future<void> close() override { return Future<void>::ready(); }
    void drop()
    {
        if (auto onDone = listener.onDone)
            onDone();
    }
    int &alive;
    ChannelListener listener;
    QSet<QString> watched;
    int watches = 0;
};

// The real socket under the real live sync, dropped by its peer again and
// again while panels come, move and go.
TEST(DataLiveSyncSoak, ManyConnectDropCyclesLeaveOneChannelOneTimerAndAFlatWatchSet)
{
    auto clock = std::make_shared<VirtualClock>();
    int alive = 0;
    int opened = 0;
    std::shared_ptr<DlsSoakChannel> channel;
    // The last argument replaces the network: it ignores the address and hands out a soak channel,
    // so nothing is dialled. Everything above that, such as reconnecting and its timer, is the
    // real socket's on the virtual clock.
    const std::shared_ptr<TolvanDataSocket> socket = TolvanDataSocket::create(
        u"ws://127.0.0.1:1/ws/data/x"_s, []() -> QCoro::Task<QString> { co_return u"t"_s; }, clock,
        [&](const QUrl &, const QString &) -> std::shared_ptr<DataChannel> {
            ++opened;
            channel = std::make_shared<DlsSoakChannel>(alive);
            return channel;
        });
    std::vector<Override> overrides{overrideClock(clock),
                                    overrideWithValue(dataSocketProvider, std::shared_ptr<DataSocket>(socket))};
    for (int id = 1; id <= 3; ++id)
        overrides.push_back(overrideWith(panelDataProvider(dlsPanel(id)),
                                         [](Ref) -> QCoro::Task<PanelData> { co_return PanelData{}; }));
    auto container = std::make_unique<ProviderContainer>(std::move(overrides));
    std::vector<Subscription> subs;
    subs.push_back(container->listen(dataLiveSyncProvider, [](const AsyncValue<void> &) {}));
    runPendingTurns();
    const std::shared_ptr<PanelKeyRegistry> registry = container->read(panelKeyRegistryProvider);
    // Both keys are recorded before the turns run, so they leave in one message. The loop needs
    // that, as its first cycle already expects exactly one watch on the channel.
    registry->record(u"north"_s, u"pumps"_s, 1, u"a"_s);
    registry->record(u"north"_s, u"pumps"_s, 2, u"b"_s);
    runPendingTurns();
    DataLiveSync &sync = container->read(dataLiveSyncProvider.notifier());

    for (int i = 0; i < 10'000; ++i) {
        ASSERT_TRUE(socket->isConnected());
        // At the top of a cycle the channel is new and has carried nothing but the sync's opening
        // message. More than one watch would mean that keys were sent piecemeal or twice.
        ASSERT_EQ(channel->watches, 1) << "one watch per connection, cycle " << i;
        // Panel 1 moves on, panel 3 comes and goes, all while connected.
        if (i % 10 == 0)
            registry->record(u"north"_s, u"pumps"_s, 1, u"a-%1"_s.arg(i));
        // Panel 3 is recorded in even cycles and forgotten in odd ones. Cycle 0 gives a-0, b and
        // c-0; cycle 1 gives a-0 and b; panel 1 moves on to a-10 in cycle 10.
        if (i % 2 == 0)
            registry->record(u"north"_s, u"pumps"_s, 3, u"c-%1"_s.arg(i));
        else
            registry->forget(dlsPanel(3));
        runPendingTurns();
        const QSet<QString> live = registry->liveKeys();
        ASSERT_LE(live.size(), 3);
        // Compares what the peer was told with what the panels show. A missing unwatch would leave
        // an old key in "watched", and over many cycles the set would grow.
        ASSERT_EQ(channel->watched, live) << "cycle " << i;
        const QStringList watched = sync.watchedKeys();
        ASSERT_EQ(QSet<QString>(watched.cbegin(), watched.cend()), live);
        // The set comparison above hides duplicates, so the sizes are compared as well: a key
        // listed twice would make the list longer than the set.
        ASSERT_EQ(watched.size(), live.size());

        channel->drop();
        // The test gives up its own pointer, so the count reaches zero only if the socket has let
        // go of the dropped channel too.
        channel.reset();
        runPendingTurns();
        ASSERT_EQ(alive, 0);
        ASSERT_EQ(clock->pendingTimers(), 1);
        // The assertion above found one pending timer, so there is a value to read. Advancing by
        // exactly that much fires the reconnect whatever its delay is, and leaves no slack in
        // which a second one could hide.
        clock->advance(*clock->msUntilNextTimer());
        runPendingTurns();
        ASSERT_EQ(alive, 1);
    }
    // One channel from the first connect and one for each of the 10,000 drops. A larger number
    // would mean that some drop led to two connections.
    EXPECT_EQ(opened, 10'001);
    EXPECT_EQ(clock->pendingTimers(), 0) << "no reconnect waits while connected";
    EXPECT_EQ(container->read(dataFeedStatusProvider), std::optional<bool>(true));

    // The test still holds the socket, so it is the sync's disposal, not the socket's destruction,
    // that has to disconnect it and leave no reconnect timer behind.
    subs.clear();
    container.reset();
    runPendingTurns();
    EXPECT_FALSE(socket->isConnected());
    EXPECT_EQ(clock->pendingTimers(), 0);
}

// The real socket against the loopback peer, and the real panel provider.
TEST(DataLiveSyncEndToEnd, APushReachesThePanelWithoutAQuery)
{
    FakeWebSocketServer server;
    ASSERT_TRUE(server.listen());
    // Answers each query with a cache key and no frames. A value in the panel can then come from
    // nowhere but the push, and the count shows whether the push caused a query.
    class CountingSource final : public DataSourceProvider {
    public:
        Future<Dashboard> getDashboard(const QString &) override
        {
            return Future<Dashboard>::failed(std::make_exception_ptr(std::runtime_error("not used")));
        }
        Future<QueryResult> query(const DataSourceRef &, const TemplateValues &, const QList<Target> &,
                                  const TimeRange &, const QList<TemplateVariable> &,
                                  std::optional<QueryCancel>) override
        {
            ++queries;
            return Future<QueryResult>::ready(QueryResult{u"live-1"_s, {}});
        }
        int queries = 0;
    };
    auto source = std::make_shared<CountingSource>();
    auto clock = std::make_shared<VirtualClock>();
    auto session = std::make_shared<FakeAuthTokenController>(u"tok"_s);
    auto network = std::make_shared<FakeConnectivityService>();
    QTemporaryDir dir;
    Dashboard dashboard;
    // The uid and the panel id must match dlsPanel(1), or the panel provider would not find its
    // panel in this dashboard.
    dashboard.uid = u"pumps"_s;
    Panel panel;
    panel.id = 1;
    panel.type = u"stat"_s;
    panel.targets = {Target{u"A"_s, u"SELECT 1"_s, std::nullopt, std::nullopt}};
    dashboard.panels = {panel};
    // Carries the loopback server's port. The data socket provider is not replaced in this test,
    // so the connection is made by the real one.
    const std::shared_ptr<const AppConfig> config = std::make_shared<FixedConfig>(
        u"http://127.0.0.1:%1/"_s.arg(server.port()), u"p"_s, u"t"_s, u"s"_s);
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(appConfigProvider, config),
        overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session)),
        overrideWith(sessionIdTokenProvider, [](Ref &) { return std::optional<QString>(u"tok"_s); }),
        overrideClock(clock),
        overrideWithValue(siteDataSourceProvider(u"north"_s), std::shared_ptr<DataSourceProvider>(source)),
        overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
        overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
        overrideWithValue(dashboardProvider(SiteDashboardKey{u"north"_s, u"pumps"_s}),
                          CachedData<Dashboard>{dashboard, clock->nowUtc()}),
    });
    // The site has to be chosen before the sync is listened to. It is the same "north" under which
    // the data source and the dashboard are provided.
    container->read(currentClientIdProvider.notifier()).set(u"north"_s);
    runPendingTurns();
    std::vector<Subscription> subs;
    subs.push_back(container->listen(dataLiveSyncProvider, [](const AsyncValue<void> &) {}));
    // The WebSocket works in real time, which the virtual clock does not move, so the test polls
    // until the status turns true.
    ASSERT_TRUE(spinUntil([&] { return container->read(dataFeedStatusProvider) == std::optional<bool>(true); }));

    const PanelKey key = dlsPanel(1);
    subs.push_back(container->listen(panelDataProvider(key), [](const AsyncValue<PanelData> &) {}));
    // The watch follows from the panel's query: the answer names the key "live-1", the registry
    // ties it to the panel, and the sync sends it. The push has to wait for this, because without
    // the tie it would reach no panel.
    ASSERT_TRUE(spinUntil([&] {
        runPendingTurns();
        return server.received().contains(uR"({"type":"watch","keys":["live-1"]})"_s);
    }));
    ASSERT_EQ(source->queries, 1);
    const int delivered = container->read(dataPushSignalProvider);

    const QJsonObject event{{u"type"_s, u"data"_s}, {u"key"_s, u"live-1"_s}, {u"seq"_s, 1},
                            {u"response"_s, dlsAnswer(42)}};
    server.sendToAll(QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact)));
    // The first answer had no frames, so the frame check comes before first(). The wait ends when
    // the pushed 42 is the value the panel holds.
    ASSERT_TRUE(spinUntil([&] {
        runPendingTurns();
        const AsyncValue<PanelData> current = container->read(panelDataProvider(key));
        const PanelData *data = current.valueOrNull();
        return data && !data->data.isEmpty() && data->data.first().fields().value(0).values().number(0) == 42;
    }));
    EXPECT_EQ(source->queries, 1) << "the push is served without a query";
    EXPECT_EQ(container->read(dataPushSignalProvider), delivered + 1);

    // Nobody shows the panel any more: its key leaves the watch set.
    subs.pop_back();
    ASSERT_TRUE(spinUntil([&] {
        runPendingTurns();
        return server.received().contains(uR"({"type":"unwatch","keys":["live-1"]})"_s);
    }));
    EXPECT_TRUE(container->read(panelKeyRegistryProvider)->liveKeys().isEmpty());
    EXPECT_TRUE(container->read(dataLiveSyncProvider.notifier()).watchedKeys().isEmpty());

    subs.clear();
    container.reset();
    // Waits for the peer to notice the close while the server still exists, then lets the
    // remaining work finish before the locals are destroyed.
    waitUntil([&] { return server.openClients() == 0; }, u"the peer to see the socket closed"_s);
    settleUntilQuiet();
}

namespace {

// One site's dashboard and queries: answers each panel query with `value`
// (keyed by its SQL) unless `down` (the backend cannot be reached) or `hold`.
class ScenarioSource final : public DataSourceProvider {
public:
    Future<Dashboard> getDashboard(const QString &) override
    {
        // A failed request returns before the counter, so "dashboardFetches" counts answered
        // requests, unlike "windows", which also records the queries that fail.
        if (down)
            return Future<Dashboard>::failed(std::make_exception_ptr(HttpFailure(HttpFailureKind::connectionError, {})));
        ++dashboardFetches;
        Dashboard dashboard;
        dashboard.uid = u"pumps"_s;
        dashboard.title = u"Pumps"_s;
        dashboard.version = version;
        // The dashboard offers a variable with the values 1 and 2 and has 1 saved as its
        // selection. The saved value is what a new version of the dashboard falls back to.
        TemplateVariable line;
        line.name = u"line"_s;
        line.type = u"custom"_s;
        line.query = u"1,2"_s;
        line.current = u"1"_s;
        dashboard.templating = {line};
        Panel panel;
        panel.id = 1;
        panel.type = u"stat"_s;
        panel.targets = {Target{u"A"_s, u"SELECT 1"_s, std::nullopt, std::nullopt}};
        dashboard.panels = {panel};
        return Future<Dashboard>::ready(dashboard);
    }
    Future<QueryResult> query(const DataSourceRef &, const TemplateValues &, const QList<Target> &targets,
                              const TimeRange &window, const QList<TemplateVariable> &,
                              std::optional<QueryCancel>) override
    {
        windows.append(window);
        if (down)
            return Future<QueryResult>::failed(std::make_exception_ptr(HttpFailure(HttpFailureKind::connectionError, {})));
        FieldValues cells;
        cells.appendNumber(value);
        // The cache key is built from the first target's SQL, here "live:SELECT 1". Tests that
        // push data have to use this exact key to reach the panel.
        QueryResult result{u"live:"_s + targets.value(0).rawSql,
                           {DataFrame({Field(u"v"_s, FieldType::number, cells)}, std::nullopt, u"A"_s)}};
        if (!hold)
            return Future<QueryResult>::ready(result);
        // The result was built above, so a held answer keeps the value set when the query was
        // made. Changing "value" later affects only queries made after the change.
        held.append({Promise<QueryResult>(), result});
        return held.last().first.future();
    }
    // Answers the queries held so far but leaves "hold" as it is, so a later query would wait
    // again until the next release.
    void release()
    {
        for (auto &[promise, result] : held)
            promise.setValue(result);
        held.clear();
    }

    double value = 7;
    int version = 3;
    bool down = false;
    bool hold = false;
    int dashboardFetches = 0;
    QList<TimeRange> windows;
    QList<std::pair<Promise<QueryResult>, QueryResult>> held;
};

// The live sync, the panel pipeline, the repositories and the offline cache
// together, on the virtual clock, with the connectivity, the socket and the
// backend's answers in the test's hands.
class LiveDataScenario : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
    // Makes a new container, network and socket but keeps the clock, the source and the database
    // directory. Calling stop() and then start() is therefore a restart of the app over the same
    // cache file.
    void start(QList<ConnectivityResult> connectivity = {ConnectivityResult::wifi})
    {
        network = std::make_shared<FakeConnectivityService>(std::move(connectivity));
        socket = std::make_shared<DlsFakeSocket>();
        // The lambda below holds its own pointer to the clock and so does not depend on the
        // fixture.
        auto clockRef = clock;
        container = std::make_unique<ProviderContainer>(std::vector<Override>{
            overrideClock(clock),
            overrideWithValue(timeRangeClockProvider,
                              std::function<QDateTime()>([clockRef] { return clockRef->nowUtc().toLocalTime(); })),
            overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
            overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
            overrideWithValue(siteDataSourceProvider(u"north"_s), std::shared_ptr<DataSourceProvider>(source)),
            overrideWithValue(dataSocketProvider, std::shared_ptr<DataSocket>(socket)),
        });
        subs.push_back(container->listen(dataLiveSyncProvider, [](const AsyncValue<void> &) {}));
        subs.push_back(container->listen(panelDataProvider(dlsPanel(1)), [](const AsyncValue<PanelData> &) {}));
    }
    // Used by tests to end one run as well as by TearDown. Waiting for quiet after the container
    // is gone lets its last work end before start() opens the same database file again.
    void stop()
    {
        subs.clear();
        container.reset();
        settleUntilQuiet();
    }
    // Lets the database worker and the next turns catch up.
    void settle() { settleUntilQuiet(); }
    // Waits (wall time, bounded) until the panel holds a settled value that
    // satisfies `ok`.
    bool panelSettles(const std::function<bool(const PanelData &)> &ok)
    {
        return spinUntil([&] {
            const AsyncValue<PanelData> current = panel();
            const PanelData *data = current.valueOrNull();
            // A provider that is reloading can still hold its previous value. Without the loading
            // check, an old value that happens to satisfy the condition would end the wait too
            // early.
            return data && !current.isLoading() && ok(*data);
        });
    }
    [[nodiscard]] AsyncValue<PanelData> panel() { return container->read(panelDataProvider(dlsPanel(1))); }
    [[nodiscard]] double shown()
    {
        const AsyncValue<PanelData> current = panel();
        const PanelData *data = current.valueOrNull();
        // Minus one stands for no value or no frames. The tests use positive numbers, so it cannot
        // be mistaken for an answer.
        return data && !data->data.isEmpty() ? data->data.first().fields().value(0).values().number(0) : -1;
    }
    // Adds the two signals, so an arrival counted in either of them shows and the caller need not
    // know which one it was.
    [[nodiscard]] int deliveries()
    {
        return container->read(panelDeliverySignalProvider) + container->read(dataPushSignalProvider);
    }
    void slide(int times)
    {
        for (int i = 0; i < times; ++i) {
            const TimeRange before = container->read(timeRangeProvider);
            clock->advance(90'000);
            container->read(timeRangeProvider.notifier()).slideIfDue();
            // Guards the scenario itself: if 90 seconds were not enough for the range to move, the
            // checks that follow would pass without a slide having taken place.
            EXPECT_NE(container->read(timeRangeProvider), before);
            settle();
            EXPECT_TRUE(panelSettles([](const PanelData &) { return true; })) << "after slide " << i + 1;
        }
    }
    [[nodiscard]] static double valueOf(const PanelData &data)
    {
        return data.data.isEmpty() ? -1 : data.data.first().fields().value(0).values().number(0);
    }

    std::shared_ptr<VirtualClock> clock = std::make_shared<VirtualClock>();
    QTemporaryDir dir;
    std::shared_ptr<ScenarioSource> source = std::make_shared<ScenarioSource>();
    std::shared_ptr<FakeConnectivityService> network;
    std::shared_ptr<DlsFakeSocket> socket;
    korvo::testing::SettleOnExit settleOnExit; // before the container goes
    std::unique_ptr<ProviderContainer> container;
    std::vector<Subscription> subs;
};

} // namespace

// Offline, the newest cached answer of the same query over a window of the
// same length keeps answering while the window slides on, and after a restart.
TEST_F(LiveDataScenario, TheOfflineCopyOutlivesSlidesAndARestart)
{
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return valueOf(d) == 7 && !d.isStale; }));
    // The write-through lands: the row of the panel's query over 24 h.
    const QString key = queryCacheKey(u"north"_s, u"unknown"_s, queryCacheText({u"SELECT 1"_s}, {{u"line"_s, u"1"_s}}),
                                      86'400'000);
    // The write happens on its own time, so a lookup can finish and find nothing. The inner wait
    // lets one lookup settle, and the outer one asks again until the row is there.
    ASSERT_TRUE(spinUntil([&] {
        Future<std::optional<QueryCacheData>> row = container->read(korvoDatabaseProvider)->query(key);
        return spinUntil([&] { return row.isSettled(); }) && row.hasValue() && row.value().has_value();
    }));
    const QDateTime fetched = panel().value().fetchedAt;
    const qsizetype queries = source->windows.size();

    network->change({ConnectivityResult::none});
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return d.isStale; }));
    // Each slide moves the window's ends but keeps its length, so the cached row still matches.
    // Three in a row show that the copy outlasts more than the first change.
    slide(3);
    ASSERT_TRUE(panel().hasValue()) << "no \"Offline with no cached query result\"";
    EXPECT_FALSE(panel().hasError());
    EXPECT_TRUE(panel().value().isStale);
    EXPECT_EQ(shown(), 7);
    // Compared in whole seconds, so a stored time without milliseconds still matches. What matters
    // is that the copy keeps the time of its fetch and not the time it was read.
    EXPECT_EQ(panel().value().fetchedAt.toSecsSinceEpoch(), fetched.toSecsSinceEpoch());
    EXPECT_EQ(source->windows.size(), queries) << "no query while offline";

    // A cold start without a connection: the dashboard and the panel come
    // from the cache at once (the virtual clock stands still: no retry).
    stop();
    clock->advance(3 * 3'600'000);
    // Set before the restart, so no request can be answered from here on. What the panel shows
    // must come from the database file that the first run wrote.
    source->down = true;
    start({ConnectivityResult::none});
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return d.isStale && valueOf(d) == 7; }));
    EXPECT_EQ(source->dashboardFetches, 1);

    // Online but the backend down: the same copy, after one failed query.
    stop();
    // Starts with the default wifi while "down" is still set: the app believes it is online, the
    // query fails, and the cached copy has to step in.
    start();
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return d.isStale && valueOf(d) == 7; }));
}

// A drop marks pushed data stale; a reconnect hours later drops it, every
// panel asks again, and nothing counts as fresh until the answer is in.
TEST_F(LiveDataScenario, AReconnectHoursLaterAsksAgainAndNothingOldCountsAsFresh)
{
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return valueOf(d) == 7; }));
    // The push below reaches the panel through this tie. Without it the answer would be stored and
    // the panel would not run.
    ASSERT_TRUE(container->read(panelKeyRegistryProvider)->cacheKeyFor(dlsPanel(1)));
    socket->data(u"live:SELECT 1"_s, 5, 42);
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return valueOf(d) == 42; }));
    ASSERT_FALSE(panel().value().isStale);
    const QDateTime pushedAt = panel().value().fetchedAt;

    // The feed drops: the pushed frames show as stale, with their own time.
    fireAndForget(socket->disconnect(), u"test"_s);
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return d.isStale; }));
    EXPECT_EQ(container->read(dataFeedStatusProvider), std::optional<bool>(false));
    EXPECT_EQ(panel().value().fetchedAt, pushedAt);
    // Taken after the drop, so the checks below count arrivals from the outage onwards.
    const int before = deliveries();

    // Hours go by; the window slides, nothing new arrives.
    slide(3);
    // Three more hours on top of the three slides of 90 seconds. The clock alone does not move the
    // window; the call after it does.
    clock->advance(3 * 3'600'000);
    container->read(timeRangeProvider.notifier()).slideIfDue();
    settle();
    EXPECT_EQ(deliveries(), before) << "re-serving old frames is no arrival";
    EXPECT_TRUE(panel().value().isStale);
    const qsizetype queries = source->windows.size();

    // The feed is back: the panel asks; until the answer, nothing is fresh.
    source->hold = true;
    source->value = 8;
    fireAndForget(socket->connect(), u"test"_s);
    // Exactly one more query. While it is unanswered the old push is already gone and the delivery
    // count has not moved.
    ASSERT_TRUE(spinUntil([&] { return source->windows.size() == queries + 1; }));
    EXPECT_FALSE(container->read(dataPushCacheProvider)->entry(u"live:SELECT 1"_s)) << "old pushes are dropped";
    EXPECT_EQ(deliveries(), before);
    source->release();
    ASSERT_TRUE(panelSettles([](const PanelData &d) { return valueOf(d) == 8 && !d.isStale; }));
    EXPECT_EQ(deliveries(), before + 1);

    // The backend started its seqs over: a low seq is new data.
    socket->data(u"live:SELECT 1"_s, 1, 43);
    EXPECT_TRUE(panelSettles([](const PanelData &d) { return valueOf(d) == 43; }));
}

// The user's choice of a variable stays while connectivity goes and comes
// (the dashboard reloads from the cache, then from the service); another
// version of the dashboard starts from its saved selections.
TEST_F(LiveDataScenario, AChosenValueStaysOverConnectivityChanges)
{
    const SiteDashboardKey dashboard{u"north"_s, u"pumps"_s};
    // Keeps the variable state listened to for the whole test, so the choice made below is not
    // lost merely because nobody was using it.
    subs.push_back(container->listen(variableStateProvider(dashboard), [](const TemplateValues &) {}));
    ASSERT_TRUE(panelSettles([](const PanelData &) { return true; }));
    ASSERT_EQ(container->read(variableStateProvider(dashboard)).value(u"line"_s), u"1"_s);
    container->read(variableStateProvider(dashboard).notifier()).setVariable(u"line"_s, u"2"_s);

    // Waits for the dashboard to finish reloading and carry the wanted stale flag: true for the
    // cached copy, false for the one from the service. Reading the variable earlier could see the
    // state from before the reload.
    const auto dashboardSettles = [&](bool stale) {
        return spinUntil([&] {
            const AsyncValue<CachedData<Dashboard>> current = container->read(dashboardProvider(dashboard));
            return current.hasValue() && !current.isLoading() && current.value().isStale == stale;
        });
    };
    network->change({ConnectivityResult::none});
    ASSERT_TRUE(dashboardSettles(true));
    EXPECT_EQ(container->read(variableStateProvider(dashboard)).value(u"line"_s), u"2"_s);
    network->change({ConnectivityResult::wifi});
    ASSERT_TRUE(dashboardSettles(false));
    EXPECT_EQ(container->read(variableStateProvider(dashboard)).value(u"line"_s), u"2"_s);

    // Edited elsewhere: the change feed reloads a new version.
    source->version = 4;
    container->invalidate(dashboardProvider(dashboard));
    EXPECT_TRUE(spinUntil([&] { return container->read(variableStateProvider(dashboard)).value(u"line"_s) == u"1"_s; }));
}

// One answer, fetched by query through the real data source and then pushed
// over the real socket: the panel gets the same frames in the same order
// both times, so a table of several queries keeps its frames when the first
// push lands.
TEST(DataLiveSyncEndToEnd, APushAndAQueryOfOneAnswerGiveTheSameFrames)
{
    // Results in the order the service wrote them, B before A.
    const QByteArray response =
        R"({"results":{"B":{"frames":[{"schema":{"refId":"B","fields":[{"name":"time","type":"time"},{"name":"flow","type":"number"}]},)"
        R"("data":{"values":[[1717243200000],[12.5]]}}]},)"
        R"("A":{"frames":[{"schema":{"refId":"A","fields":[{"name":"pump","type":"string"},{"name":"speed","type":"number"}]},)"
        R"("data":{"values":[["P1","P2"],[40,41]]}},{"data":{"values":[]},"schema":{"fields":[{"type":"number","name":"spare"}]}}]}}})";
    FakeHttpServer http;
    ASSERT_TRUE(http.listen());
    // The answer is put into the envelope as text. Building it with QJsonObject would sort the
    // keys and put A before B, and the order is what this test is about. "response" is declared
    // before the server, so the reference stays valid for each request.
    http.on("POST", u"/grafana/north/ds/batch"_s, [&response](const RecordedRequest &) {
        return answer(200, R"({"results":[{"status":200,"cacheKey":"live-1","response":)" + response + "}]}");
    });
    FakeWebSocketServer ws;
    ASSERT_TRUE(ws.listen());
    auto clock = std::make_shared<VirtualClock>();
    clock->installAsDefault();
    auto session = std::make_shared<FakeAuthTokenController>(u"tok"_s);
    auto network = std::make_shared<FakeConnectivityService>();
    QTemporaryDir dir;
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    Panel table;
    table.id = 1;
    table.type = u"table"_s;
    table.datasource = DataSourceRef{u"ds-1"_s, u"mysql"_s};
    // The targets are listed A then B, the reverse of the answer. An order taken from the targets
    // would therefore differ from the one expected below.
    table.targets = {Target{u"A"_s, u"SELECT pump, speed"_s, std::nullopt, std::nullopt},
                     Target{u"B"_s, u"SELECT time, flow"_s, std::nullopt, std::nullopt}};
    dashboard.panels = {table};
    const std::shared_ptr<TolvanDataSocket> socket = TolvanDataSocket::create(
        ws.url(u"/ws/data/north"_s).toString(), []() -> QCoro::Task<QString> { co_return u"tok"_s; }, clock);
    std::vector<Override> overrides =
        siteDataOverrides(http.baseUrl().toString(), dir, session, network, dashboard, clock->nowUtc());
    overrides.push_back(overrideClock(clock));
    overrides.push_back(overrideWithValue(dataSocketProvider, std::shared_ptr<DataSocket>(socket)));
    auto container = std::make_unique<ProviderContainer>(std::move(overrides));
    std::vector<Subscription> subs;
    subs.push_back(container->listen(dataLiveSyncProvider, [](const AsyncValue<void> &) {}));
    const PanelKey key = dlsPanel(1);
    subs.push_back(container->listen(panelDataProvider(key), [](const AsyncValue<PanelData> &) {}));
    // Runs the queued turns before each read, and gives an empty list while there is no value, so
    // it can be polled.
    const auto frames = [&] {
        runPendingTurns();
        const AsyncValue<PanelData> value = container->read(panelDataProvider(key));
        return value.valueOrNull() ? value.valueOrNull()->data : QList<DataFrame>();
    };
    ASSERT_TRUE(spinUntil([&] { return !frames().isEmpty(); }));
    const QList<DataFrame> queried = frames();
    const auto refIds = [](const QList<DataFrame> &list) {
        QStringList out;
        for (const DataFrame &frame : list)
            out << frame.refId().value_or(u"-"_s);
        return out;
    };
    // The order is that of the answer: B first, then both frames of A. The last frame has no refId
    // in its schema and still comes out as A, the name its result is filed under.
    ASSERT_EQ(refIds(queried), (QStringList{u"B"_s, u"A"_s, u"A"_s}));
    ASSERT_TRUE(spinUntil([&] {
        runPendingTurns();
        return ws.received().contains(uR"({"type":"watch","keys":["live-1"]})"_s);
    }));

    const int pushes = container->read(dataPushSignalProvider);
    // Joined as text for the same reason as the HTTP answer: the peer must send the very bytes
    // that the query returned, with B ahead of A.
    ws.sendToAll(uR"({"type":"data","key":"live-1","seq":1,"response":)"_s + QString::fromUtf8(response) + u'}');
    ASSERT_TRUE(spinUntil([&] {
        runPendingTurns();
        return container->read(dataPushSignalProvider) == pushes + 1 && container->read(panelDataProvider(key)).valueOrNull();
    }));
    EXPECT_EQ(refIds(frames()), refIds(queried));
    // Compares whole frames, not just their ids, so fields and values read by the two routes must
    // agree as well.
    EXPECT_EQ(frames(), queried);
    EXPECT_EQ(http.requests().size(), 1) << "the push is served without a query";

    subs.clear();
    container.reset();
    // The test made the socket and still holds it, so it asks for the disconnect itself and then
    // waits until the peer has seen the close.
    fireAndForget(socket->disconnect(), u"test"_s);
    waitUntil([&] { return ws.openClients() == 0; }, u"the peer to see the socket closed"_s);
    settleUntilQuiet();
}

// The panel data pipeline and the live push path on a real event loop against
// loopback peers: a 40-panel refresh through the batching data source, and
// the data live sync taking 1,000 pushed frames a second. The peers run on a
// thread of their own, so that their work neither stalls the UI thread nor
// counts among its allocations.
#include "auth/clientsteps.h"
#include "auth/sitedataoverrides.h"
#include "auth/fakeauthtokencontroller.h"
#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/nextturn.h"
#include "core/network/clients/clientsteps.h"
#include "data/signals/datafeedstatus.h"
#include "data/signals/datapushsignal.h"
#include "data/signals/paneldeliverysignal.h"
#include "data/sitedata/live/liveproviders.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/socket/datalivesync.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "domain/session/sessiontoken.h"
#include "http/fakehttpserver.h"
#include "websocket/fakewebsocketserver.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

#include <time.h>

using namespace korvo;
using namespace Qt::StringLiterals;

// Heap allocations, counted only while a benchmark measures and only off the
// peers' thread: through operator new, and straight from malloc (where Qt's
// containers take their buffers), each counted once.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);
}

namespace {
std::atomic<bool> lbCounting{false};
std::atomic<long long> lbAllocations{0};
std::atomic<long long> lbMallocs{0};
thread_local bool lbPeerThread = false;

void lbCountMalloc()
{
    if (lbCounting.load(std::memory_order_relaxed) && !lbPeerThread)
        lbMallocs.fetch_add(1, std::memory_order_relaxed);
}

void *lbAllocate(std::size_t size)
{
    if (lbCounting.load(std::memory_order_relaxed) && !lbPeerThread)
        lbAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = __libc_malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

extern "C" void *malloc(std::size_t size) noexcept
{
    lbCountMalloc();
    return __libc_malloc(size);
}
extern "C" void *calloc(std::size_t count, std::size_t size) noexcept
{
    lbCountMalloc();
    return __libc_calloc(count, size);
}
extern "C" void *realloc(void *p, std::size_t size) noexcept
{
    lbCountMalloc();
    return __libc_realloc(p, size);
}

void *operator new(std::size_t size) { return lbAllocate(size); }
void *operator new[](std::size_t size) { return lbAllocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return lbAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return lbAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }

namespace livebench {

void lbEnsureApp()
{
    static int argc = 1;
    static char name[] = "data_bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // kept for the run
}

// A thread that owns the loopback peers; `run` calls a function on it and
// waits for it.
class LbPeerThread {
public:
    LbPeerThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        run([] { lbPeerThread = true; });
    }
    ~LbPeerThread()
    {
        m_thread.quit();
        m_thread.wait();
    }
    template<typename Fn>
    void run(Fn fn)
    {
        QMetaObject::invokeMethod(&m_context, std::move(fn), Qt::BlockingQueuedConnection);
    }
    [[nodiscard]] QObject *context() { return &m_context; }

private:
    QThread m_thread;
    QObject m_context;
};

// Runs the real event loop, sleeping while it has nothing to do, until `done`
// holds or `ms` pass.
bool lbSpinUntil(const std::function<bool()> &done, int ms = 20'000)
{
    bool late = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&late] { late = true; });
    deadline.start(ms);
    while (!done()) {
        if (late)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// One frame of a time column and a value column, `rows` points, as the proxy
// writes it.
QByteArray lbFrameJson(const QString &refId, int rows, int salt)
{
    QByteArray json = R"({"schema":{"refId":")" + refId.toUtf8()
        + R"(","fields":[{"name":"Time","type":"time"},{"name":"value","type":"number"}]},"data":{"values":[[)";
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            json += ',';
        json += QByteArray::number(1717243200000LL + 15'000LL * r);
    }
    json += "],[";
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            json += ',';
        json += QByteArray::number(40.0 + ((r * 7 + salt) % 200) / 8.0, 'g', 8);
    }
    json += "]]}}";
    return json;
}

// The proxy's batch answer: each query one frame of 300 points and a cache
// key naming its SQL.
korvo::testing::ScriptedResponse lbBatchAnswer(const korvo::testing::RecordedRequest &request, int salt)
{
    QByteArray body = R"({"results":[)";
    const QJsonArray requests = QJsonDocument::fromJson(request.body).object().value(u"requests"_s).toArray();
    bool first = true;
    for (const QJsonValue item : requests) {
        const QJsonObject query = item.toObject().value(u"queries"_s).toArray().at(0).toObject();
        const QString refId = query.value(u"refId"_s).toString();
        const QString sql = query.value(u"rawSql"_s).toString();
        if (!first)
            body += ',';
        first = false;
        body += R"({"status":200,"cacheKey":)" + QJsonDocument(QJsonArray{u"key:"_s + sql}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
            + R"(,"response":{"results":{")" + refId.toUtf8() + R"(":{"status":200,"frames":[)"
            + lbFrameJson(refId, 300, salt + static_cast<int>(qHash(sql) % 97)) + "]}}}}";
    }
    body += "]}";
    return korvo::testing::answer(200, body);
}

Dashboard lbDashboard(int panels)
{
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    for (int id = 1; id <= panels; ++id) {
        Panel panel;
        panel.id = id;
        panel.type = u"timeseries"_s;
        panel.title = u"Panel %1"_s.arg(id);
        panel.targets = {Target{u"A"_s, u"SELECT ts AS time, value FROM readings WHERE tag = 'tag.%1'"_s.arg(id),
                                std::nullopt, std::nullopt}};
        panel.datasource = DataSourceRef{u"historian"_s, u"grafana-postgresql-datasource"_s};
        dashboard.panels.append(panel);
    }
    return dashboard;
}

constexpr int lbPanels = 40;

PanelKey lbPanelKey(int id)
{
    return PanelKey{u"pumps"_s, id, u"north"_s};
}

// 40 panels each with its own query, served in one batch by the loopback
// proxy; each iteration invalidates every panel, as the viewer's refresh
// does, and waits until all 40 have delivered again.
void refreshFortyPanels(benchmark::State &state)
{
    lbEnsureApp();
    LbPeerThread peers;
    korvo::testing::FakeHttpServer *server = nullptr;
    std::atomic<int> batches{0};
    std::atomic<int> salt{0};
    QUrl base;
    peers.run([&] {
        server = new korvo::testing::FakeHttpServer;
        server->listen();
        base = server->baseUrl();
        server->on("POST", u"/grafana/north/ds/batch"_s, [&](const korvo::testing::RecordedRequest &request) {
            ++batches;
            return lbBatchAnswer(request, ++salt);
        });
    });
    {
        QTemporaryDir dir;
        auto network = std::make_shared<korvo::testing::FakeConnectivityService>();
        auto session = std::make_shared<korvo::testing::FakeAuthTokenController>(u"t0"_s);
        std::vector<Override> overrides = korvo::testing::siteDataOverrides(
            base.toString(), dir, session, network, lbDashboard(lbPanels), QDateTime::currentDateTimeUtc());
        auto container = std::make_unique<ProviderContainer>(std::move(overrides));
        std::vector<Subscription> subs;
        for (int id = 1; id <= lbPanels; ++id)
            subs.push_back(container->listen(panelDataProvider(lbPanelKey(id)), [](const AsyncValue<PanelData> &) {}));
        const auto delivered = [&] { return container->read(panelDeliverySignalProvider); };
        if (!lbSpinUntil([&] { return delivered() == lbPanels; })) {
            state.SkipWithError("the panels did not load");
        } else {
            int expected = lbPanels;
            const int batchesBefore = batches;
            long long allocations = 0;
            lbAllocations = 0;
            lbMallocs = 0;
            for (auto _ : state) {
                expected += lbPanels;
                lbCounting = true;
                for (int id = 1; id <= lbPanels; ++id)
                    container->invalidate(panelDataProvider(lbPanelKey(id)));
                const bool done = lbSpinUntil([&] { return delivered() >= expected; });
                lbCounting = false;
                if (!done) {
                    state.SkipWithError("a refresh did not deliver every panel");
                    break;
                }
            }
            allocations = lbAllocations;
            const long long mallocs = lbMallocs;
            const double refreshes = static_cast<double>(state.iterations());
            state.counters["requests_per_refresh"] = (batches - batchesBefore) / refreshes;
            state.counters["allocs_per_refresh"] = static_cast<double>(allocations) / refreshes;
            state.counters["mallocs_per_refresh"] = static_cast<double>(mallocs) / refreshes;
            state.counters["panels"] = lbPanels;
        }
        subs.clear();
        container.reset();
        lbSpinUntil([] { return false; }, 20);
    }
    peers.run([&] { delete server; });
}
BENCHMARK(refreshFortyPanels)->Unit(benchmark::kMillisecond)->UseRealTime();

// A source answering each panel's query at once with no frames and a cache
// key of its own, so that every panel watches its own key.
class LbLiveSource final : public DataSourceProvider {
public:
    Future<Dashboard> getDashboard(const QString &) override
    {
        return Future<Dashboard>::failed(std::make_exception_ptr(std::runtime_error("not used")));
    }
    Future<QueryResult> query(const DataSourceRef &, const TemplateValues &, const QList<Target> &targets,
                              const TimeRange &, const QList<TemplateVariable> &, std::optional<QueryCancel>) override
    {
        return Future<QueryResult>::ready(QueryResult{u"live:"_s + targets.value(0).rawSql, {}});
    }
};

// A "data" message for `key`: one frame of a time column and a value column
// of 20 points.
QString lbDataMessage(const QString &key, qint64 seq)
{
    QByteArray json = R"({"type":"data","key":)" + QJsonDocument(QJsonArray{key}).toJson(QJsonDocument::Compact).mid(1).chopped(1)
        + R"(,"seq":)" + QByteArray::number(seq) + R"(,"response":{"results":{"A":{"status":200,"frames":[)"
        + lbFrameJson(u"A"_s, 20, static_cast<int>(seq % 101)) + "]}}}}";
    return QString::fromUtf8(json);
}

qint64 lbThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

struct LbTickGaps {
    // The longest wall-clock gap between ticks.
    qint64 worstNs = 0;
    // The most CPU time the UI thread spent within one gap: the part of a
    // stall that is our own work, not the machine's scheduling.
    qint64 worstBusyNs = 0;
    // When that gap ended (from the start) and how far `progress` moved in it.
    qint64 worstBusyAtNs = 0;
    int worstBusyProgress = 0;
};

// Runs the event loop until `done` holds or `ms` pass, with a 1 ms timer on
// it; returns the gaps between the timer's ticks.
LbTickGaps lbWorstTickGap(const std::function<bool()> &done, int ms, const std::function<int()> &progress = [] { return 0; })
{
    int lastProgress = progress();
    QElapsedTimer wall;
    wall.start();
    qint64 lastTick = 0;
    qint64 lastCpu = 0;
    LbTickGaps gaps;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = wall.nsecsElapsed();
        const qint64 cpu = lbThreadCpuNs();
        if (lastTick > 0) {
            gaps.worstNs = std::max(gaps.worstNs, now - lastTick);
            if (cpu - lastCpu > gaps.worstBusyNs) {
                gaps.worstBusyNs = cpu - lastCpu;
                gaps.worstBusyAtNs = now;
                gaps.worstBusyProgress = progress() - lastProgress;
            }
        }
        lastProgress = progress();
        lastTick = now;
        lastCpu = cpu;
    });
    ticker.start();
    lbSpinUntil(done, ms);
    return gaps;
}

// The data live sync over the loopback WebSocket peer with 40 panels on 40
// watched keys; the peer sends 1,000 "data" frames a second for three
// seconds, round robin over the keys. Measures the longest gap between ticks
// of a 1 ms timer on the UI thread, and the pushes applied a second.
void pushedFramesPerSecond(benchmark::State &state)
{
    lbEnsureApp();
    constexpr int rate = 1000;
    constexpr int seconds = 3;
    LbPeerThread peers;
    korvo::testing::FakeWebSocketServer *server = nullptr;
    quint16 port = 0;
    peers.run([&] {
        server = new korvo::testing::FakeWebSocketServer;
        server->listen();
        port = server->port();
    });
    QTemporaryDir dir;
    auto network = std::make_shared<korvo::testing::FakeConnectivityService>();
    auto session = std::make_shared<korvo::testing::FakeAuthTokenController>(u"tok"_s);
    const std::shared_ptr<const AppConfig> config =
        std::make_shared<FixedConfig>(u"http://127.0.0.1:%1/"_s.arg(port), u"p"_s, u"t"_s, u"s"_s);
    auto container = std::make_unique<ProviderContainer>(std::vector<Override>{
        overrideWithValue(appConfigProvider, config),
        overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session)),
        overrideWith(sessionIdTokenProvider, [](Ref &) { return std::optional<QString>(u"tok"_s); }),
        overrideWithValue(siteDataSourceProvider(u"north"_s), std::shared_ptr<DataSourceProvider>(std::make_shared<LbLiveSource>())),
        overrideWithValue(connectivityProvider, std::shared_ptr<ConnectivityService>(network)),
        overrideWithValue(korvoDatabasePathProvider, dir.filePath(u"cache.sqlite"_s)),
        overrideWithValue(dashboardProvider(SiteDashboardKey{u"north"_s, u"pumps"_s}),
                          CachedData<Dashboard>{lbDashboard(lbPanels), QDateTime::currentDateTimeUtc()}),
    });
    container->read(currentClientIdProvider.notifier()).set(u"north"_s);
    std::vector<Subscription> subs;
    subs.push_back(container->listen(dataLiveSyncProvider, [](const AsyncValue<void> &) {}));
    long long panelUpdates = 0;
    for (int id = 1; id <= lbPanels; ++id) {
        subs.push_back(container->listen(panelDataProvider(lbPanelKey(id)), [&](const AsyncValue<PanelData> &value) {
            if (value.valueOrNull())
                ++panelUpdates;
        }));
    }
    QStringList keys;
    for (const Panel &panel : lbDashboard(lbPanels).panels)
        keys << u"live:"_s + panel.targets.value(0).rawSql;
    const bool ready = lbSpinUntil([&] {
        return container->read(dataFeedStatusProvider) == std::optional<bool>(true)
            && container->read(dataLiveSyncProvider.notifier()).watchedKeys().size() == lbPanels;
    });
    if (!ready)
        state.SkipWithError("the live sync did not watch every panel's key");

    for (auto _ : state) {
        if (!ready)
            break;
        // The same timer with no pushes, for the machine's own jitter.
        const LbTickGaps idle = lbWorstTickGap([] { return false; }, 500);
        const int pushesBefore = container->read(dataPushSignalProvider);
        const long long updatesBefore = panelUpdates;
        std::atomic<int> sent{0};
        QTimer *sender = nullptr;
        // The peer sends what is due every millisecond of its own clock.
        peers.run([&] {
            sender = new QTimer;
            sender->setTimerType(Qt::PreciseTimer);
            sender->setInterval(1);
            auto *clock = new QElapsedTimer;
            clock->start();
            QObject::connect(sender, &QTimer::timeout, sender, [&, clock] {
                const qint64 due = std::min<qint64>(clock->elapsed() * rate / 1000, qint64(rate) * seconds);
                while (sent < due) {
                    const int n = sent;
                    server->sendToAll(lbDataMessage(keys.at(n % lbPanels), n / lbPanels + 1));
                    ++sent;
                }
                if (sent >= rate * seconds) {
                    sender->stop();
                    delete clock;
                }
            });
            sender->start();
        });
        QElapsedTimer wall;
        wall.start();
        const int total = rate * seconds;
        const LbTickGaps gaps = lbWorstTickGap(
            [&] { return container->read(dataPushSignalProvider) - pushesBefore >= total; }, (seconds + 5) * 1000,
            [&] { return container->read(dataPushSignalProvider); });
        const double spent = static_cast<double>(wall.nsecsElapsed()) / 1e9;
        state.SetIterationTime(spent);
        const int applied = container->read(dataPushSignalProvider) - pushesBefore;
        peers.run([&] { delete sender; });
        state.counters["worst_stall_ms"] = static_cast<double>(gaps.worstNs) / 1e6;
        state.counters["worst_busy_ms"] = static_cast<double>(gaps.worstBusyNs) / 1e6;
        state.counters["worst_busy_at_s"] = static_cast<double>(gaps.worstBusyAtNs) / 1e9;
        state.counters["worst_busy_pushes"] = gaps.worstBusyProgress;
        state.counters["idle_worst_stall_ms"] = static_cast<double>(idle.worstNs) / 1e6;
        state.counters["frames_sent"] = sent.load();
        state.counters["frames_applied"] = applied;
        state.counters["applied_per_s"] = applied / spent;
        state.counters["panel_updates_per_s"] = static_cast<double>(panelUpdates - updatesBefore) / spent;
    }
    subs.clear();
    container.reset();
    lbSpinUntil([] { return false; }, 20);
    peers.run([&] { delete server; });
}
BENCHMARK(pushedFramesPerSecond)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace livebench

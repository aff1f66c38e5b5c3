// Opening the dev backend's 40-panel dashboards in the viewer screen, with
// the dev backend in-process over TLS (as the viewer's tests run it): the
// time from the route to every placed tile drawn (each tile's model out of
// Loading, then a frame rendered), and the resident memory once it settles;
// and 50 switches between two such dashboards, where memory must stay flat;
// and dashboards of 40, 500 and 2,000 panels opened once each: the time to
// the first frame, the longest stall of the UI thread (the worst gap of a
// 1 ms timer), the resident memory and the readings that failed; and the
// field report's picture of the intake wall's window: the whole capture and
// the UI thread's longest stall during it; and the whole report captured on
// that page, picture first.
#include "siteroutes.h"

#include "core/config/appconfig.h"
#include "core/config/configproviders.h"
#include "core/connectivity/connectivityproviders.h"
#include "core/connectivity/fakeconnectivityservice.h"
#include "core/kernel/future.h"
#include "core/kernel/nextturn.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "core/network/interceptor.h"
#include "data/shellfeeds/shellfeeds.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/store/korvodatabaseprovider.h"
#include "data/sites/activesiteprovider.h"
#include "data/timewindow/timerangenotifier.h"
#include "domain/entities/flclaims.h"
#include "domain/session/claimsproviders.h"
#include "design_system/fonts/korvofonts.h"
#include "core/log/applog.h"
#include "core/log/logprovider.h"
#include "data/sitedata/trace/paneltrace.h"
#include "features/field_report/state/failurelog.h"
#include "features/field_report/state/reportcapture.h"
#include "features/field_report/state/routetrail.h"
#include "features/field_report/ui/appframecapture.h"
#include "dashboard_state/ui/dashboardpaneltilemodel.h"
#include "dashboard_state/dashboardsummaryproviders.h"
#include "dashboard_state/panelkinds.h"
#include "routing/approuter.h"
#include "routing/ui/routerview.h"
#include "ui/appearance/appearanceproviders.h"
#include "ui/viewmodel/containerscope.h"

#include "demosite.h"
#include "devsiteoverrides.h"
#include "demopeople.h"
#include "devcertsrun.h"
#include "devfolder.h"
#include "identityserver.h"

#include "clock/virtualclock.h"
#include "http/spin.h"
#include "router/fakerouterenvironment.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHttpServer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

const QString viewerBenchSlug = u"north-basin"_s;
const QString viewerBenchIntake = u"/dashboards/d/wall-intake-treatment"_s;
const QString viewerBenchDistribution = u"/dashboards/d/wall-distribution"_s;
const QUrl viewerBenchScreenUrl(u"qrc:/qt/qml/Korvo/DashboardViewer/DashboardViewerScreen.qml"_s);
const qint64 viewerBenchInstant = 1'765'544'800'000;
const QSize viewerBenchWindowSize(1920, 1080);
constexpr int viewerBenchDeadlineMs = 20'000;
// The panel counts of the walls the bench serves besides the dev backend's
// own: the intake wall repeated.
constexpr int viewerBenchMidWallPanels = 500;
constexpr int viewerBenchLargeWallPanels = 2000;
constexpr int viewerBenchScaleDeadlineMs = 180'000;

double viewerBenchRssMb()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return double(fields[1].toLongLong()) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Deferred deletes, posted events and next turns, a few rounds.
void viewerBenchSettle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        runPendingTurns();
    }
}

// CPU time of the calling thread so far.
double viewerBenchThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A 1 ms precise timer from its making on: the worst gap between its ticks is
// how long the UI thread was held at the most.
struct ViewerBenchStallProbe {
    ViewerBenchStallProbe()
    {
        timer.start();
        probe.setTimerType(Qt::PreciseTimer);
        probe.setInterval(1);
        QObject::connect(&probe, &QTimer::timeout, [this] {
            const qint64 now = timer.nsecsElapsed();
            worstGap = std::max(worstGap, now - lastTick);
            lastTick = now;
        });
        probe.start();
    }
    QElapsedTimer timer;
    qint64 lastTick = 0;
    qint64 worstGap = 0;
    QTimer probe;
};

// Waits for `future` with the event loop idle, as the app's waits: a spin
// would count as the UI thread's work. False when it did not settle in time.
template <typename T>
bool viewerBenchAwait(const Future<T> &future)
{
    if (!future.isSettled()) {
        QEventLoop idle;
        future.whenSettled([&idle](const Future<T> &) { idle.quit(); });
        QTimer::singleShot(viewerBenchDeadlineMs, &idle, &QEventLoop::quit);
        idle.exec();
    }
    return future.isSettled();
}

// The dev backend, a signed-in client of it, a router and one window that
// shows one viewer screen at a time.
class ViewerBenchRig {
public:
    ViewerBenchRig()
    {
        if (!test::runDevCerts(qEnvironmentVariable("XDG_DATA_HOME"))) {
            m_error = "scripts/devcerts.sh failed";
            return;
        }
        ds::registerDesignSystemFonts();
        // The backend answers on a thread of its own, so that its work does
        // not count as the app's stalls.
        m_backendThread.start();
        m_backendContext.moveToThread(&m_backendThread);
        QMetaObject::invokeMethod(&m_backendContext, [this] { startBackend(); }, Qt::BlockingQueuedConnection);
        if (!m_error.empty())
            return;
        m_routerState->snapshot = routing::test::signedIn();
        m_routerState->snapshot.activeSiteSlug = viewerBenchSlug;
        m_routerState->snapshot.currentClientId = viewerBenchSlug;
        m_engine.addImportPath(u"qrc:/qt/qml"_s);
        routing::RouterView::attachRouter(&m_engine, &m_router);
        m_window.resize(viewerBenchWindowSize);
        m_window.show();
        m_idleRssMb = settledRssMb();
    }
    ~ViewerBenchRig()
    {
        closeScreen();
        dropContainer();
        korvo::testing::spinFor(200);
        viewerBenchSettle();
        QMetaObject::invokeMethod(&m_backendContext, [this] {
            m_routes.reset();
            m_backend.reset();
            m_identity.reset();
        }, Qt::BlockingQueuedConnection);
        m_backendThread.quit();
        m_backendThread.wait();
    }
    void startBackend()
    {
        try {
            const dev::DevFolder folder;
            const dev::DemoAccount demo = folder.demoAccount();
            const dev::DemoAccount manager = folder.managerAccount();
            const QSslConfiguration tls = folder.serverTls();
            m_identity = std::make_unique<dev::IdentityServer>(
                dev::IdentityServer::Settings{.host = u"127.0.0.1"_s}, tls, m_time);
            if (!m_identity->start(0)) {
                m_error = "the identity server did not start";
                return;
            }
            dev::addDemoPeople(*m_identity, demo, manager);
            m_backend = std::make_unique<QHttpServer>();
            m_backend->sslSetup(tls);
            // Larger copies of the intake wall than the dev backend's own.
            for (const int panels : {viewerBenchMidWallPanels, viewerBenchLargeWallPanels}) {
                const QString uid = u"wall-bench-%1"_s.arg(panels);
                const QJsonObject answer =
                    dev::demoDashboardAnswer(dev::demoRepeatedWall(uid, panels), viewerBenchSlug);
                m_backend->route(u"/grafana/north-basin/api/dashboards/uid/"_s + uid,
                                 [answer] { return QHttpServerResponse(answer); });
            }
            m_routes = std::make_unique<dev::SiteRoutes>(*m_backend, *m_identity);
            m_backend->afterRequest([this](QHttpServerResponse &&response, const QHttpServerRequest &) {
                ++m_requests;
                return std::move(response);
            });
            m_port = m_backend->listen(QHostAddress::LocalHost, 0);
            if (m_port == 0 || !trustCaFile(folder.path() + u"/ca.pem"_s)) {
                m_error = "the backend did not listen";
                return;
            }
            m_token = idTokenOf(demo.email);
        } catch (const std::exception &e) {
            m_error = e.what();
            return;
        }
    }

    ViewerBenchRig(const ViewerBenchRig &) = delete;
    ViewerBenchRig &operator=(const ViewerBenchRig &) = delete;

    [[nodiscard]] const std::string &error() const { return m_error; }
    // Resident set with the backend up and the window empty, before any screen.
    [[nodiscard]] double idleRssMb() const { return m_idleRssMb; }
    // Requests the backend answered so far.
    [[nodiscard]] qint64 requests() const { return m_requests; }

    // A new container with an empty offline cache of its own, `extra`
    // overriding the rig's own.
    void freshContainer(std::vector<Override> extra = {})
    {
        dropContainer();
        m_cacheDir = std::make_unique<QTemporaryDir>();
        m_prefs = std::make_shared<PreferenceStore>(m_cacheDir->filePath(u"prefs.ini"_s));
        std::vector<Override> overrides = korvo::test::devSiteOverrides(
            m_port, m_token, viewerBenchSlug, std::make_shared<korvo::testing::FakeConnectivityService>(),
            m_cacheDir->path(), viewerBenchInstant);
        overrides.push_back(overrideWith(
            activeSiteProvider, [](Ref &) { return std::optional<Site>(Site{u"North basin"_s, viewerBenchSlug}); }));
        overrides.push_back(overrideWithValue(preferencesProvider, m_prefs));
        std::move(extra.begin(), extra.end(), std::back_inserter(overrides));
        m_container = std::make_unique<ProviderContainer>(std::move(overrides));
        attachContainer(&m_engine, m_container.get());
    }

    void dropContainer()
    {
        closeScreen();
        if (!m_container)
            return;
        attachContainer(&m_engine, nullptr);
        m_container.reset();
        m_prefs.reset();
        viewerBenchSettle();
        // The database worker may still be closing its files: the folder
        // goes with the rig.
        m_retiredDirs.push_back(std::move(m_cacheDir));
    }

    // Goes to `location` and makes its screen the window's content, in place
    // of the one shown. False when the route is not the viewer's.
    bool open(const QString &location)
    {
        closeScreen();
        m_router.go(location);
        const QList<routing::RoutePage> &pages = m_router.branchStack(1);
        if (pages.isEmpty() || pages.last().match.kind != routing::RouteKind::dashboardViewer)
            return false;
        const QVariantMap properties =
            routing::argumentsToVariantMap(routing::RouteKind::dashboardViewer, pages.last().arguments);
        QQmlComponent component(&m_engine, viewerBenchScreenUrl);
        QObject *made = component.createWithInitialProperties(properties);
        m_screen.reset(qobject_cast<QQuickItem *>(made));
        if (!m_screen) {
            delete made;
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            return false;
        }
        m_screen->setParentItem(m_window.contentItem());
        m_screen->setSize(viewerBenchWindowSize);
        return true;
    }

    [[nodiscard]] QQuickItem *screen() const { return m_screen.get(); }
    [[nodiscard]] ProviderContainer &container() { return *m_container; }
    [[nodiscard]] QQuickWindow &window() { return m_window; }

    void closeScreen()
    {
        if (!m_screen)
            return;
        m_screen.reset();
        viewerBenchSettle();
    }

    struct Drawn {
        bool ok = false;
        int tiles = 0;
        // From the call: the grid first shown, every tile out of Loading,
        // and the frame rendered after.
        double gridMs = 0;
        double tilesMs = 0;
        double frameMs = 0;
    };

    // Spins until the grid shows and every placed tile's model is out of
    // Loading, then renders a frame.
    Drawn waitUntilDrawn()
    {
        Drawn drawn;
        QElapsedTimer timer;
        timer.start();
        const bool ready = korvo::testing::spinUntil([&] {
            QQuickItem *grid = m_screen ? findVisible(m_screen.get(), u"dashboard-grid"_s) : nullptr;
            if (!grid)
                return false;
            if (drawn.gridMs == 0)
                drawn.gridMs = double(timer.nsecsElapsed()) / 1e6;
            int tiles = 0;
            int pending = 0;
            countTiles(grid, tiles, pending);
            drawn.tiles = tiles;
            return tiles > 0 && pending == 0;
        }, viewerBenchDeadlineMs);
        if (!ready) {
            reportPending();
            return drawn;
        }
        drawn.tilesMs = double(timer.nsecsElapsed()) / 1e6;
        const QImage frame = m_window.grabWindow();
        drawn.frameMs = double(timer.nsecsElapsed()) / 1e6 - drawn.tilesMs;
        drawn.ok = !frame.isNull();
        return drawn;
    }

    struct Scaled {
        bool ok = false;
        int tiles = 0;       // tiles made when it settled
        int tileErrors = 0;  // of those, showing an error
        int unavailable = 0; // readings of the summary that failed
        double firstFrameMs = 0;
        double settledMs = 0;
        double stallMs = 0; // the worst gap of a 1 ms timer from the open on
    };

    // Opens `uid` and waits until the grid shows its first tiles (then
    // renders the first frame) and until every reading of the summary and
    // every tile made has settled (and the grid has made every tile it
    // means to, where it makes them a few at a time), a 1 ms timer measuring the gaps of the
    // event loop all along.
    Scaled openScaled(const QString &uid)
    {
        Scaled scaled;
        ViewerBenchStallProbe stalls;
        QElapsedTimer &timer = stalls.timer;
        qint64 &lastTick = stalls.lastTick;
        qint64 &worstGap = stalls.worstGap;
        QTimer &probe = stalls.probe;
        if (!open(u"/dashboards/d/"_s + uid))
            return scaled;
        const SiteDashboardKey key{viewerBenchSlug, uid};
        bool framed = false;
        // The event loop alone, as in the app: queued turns drained in a row
        // would count as one long stall.
        const bool settled = korvo::testing::spinUntil([&] {
            QQuickItem *grid = m_screen ? findVisible(m_screen.get(), u"dashboard-grid"_s) : nullptr;
            if (!grid)
                return false;
            int tiles = 0;
            int pending = 0;
            countTiles(grid, tiles, pending);
            if (tiles == 0)
                return false;
            if (!framed) {
                // The gap up to here counts; the bench's own grab does not.
                framed = true;
                worstGap = std::max(worstGap, timer.nsecsElapsed() - lastTick);
                (void)m_window.grabWindow();
                scaled.firstFrameMs = double(timer.nsecsElapsed()) / 1e6;
                lastTick = timer.nsecsElapsed();
            }
            const DashboardPageSummary summary = m_container->read(dashboardSummaryProvider(key));
            scaled.tiles = tiles;
            scaled.unavailable = summary.unavailable;
            // The grid may still be making tiles near the viewport.
            const QObject *layout = grid->property("layout").value<QObject *>();
            const QVariant settledTiles = layout ? layout->property("tilesSettled") : QVariant();
            return pending == 0 && summary.pending == 0 && !summary.hasNoReadings()
                   && (!settledTiles.isValid() || settledTiles.toBool());
        }, viewerBenchScaleDeadlineMs, false);
        scaled.settledMs = double(timer.nsecsElapsed()) / 1e6;
        probe.stop();
        scaled.stallMs = double(worstGap) / 1e6;
        if (!settled) {
            reportPending();
            return scaled;
        }
        QQuickItem *grid = findVisible(m_screen.get(), u"dashboard-grid"_s);
        scaled.tileErrors = countErrors(grid);
        scaled.ok = true;
        return scaled;
    }

    // Lets the screen's follow-up work run (deferred deletes, timers due
    // soon), then reads the resident set.
    double settledRssMb()
    {
        korvo::testing::spinFor(100);
        viewerBenchSettle();
        return viewerBenchRssMb();
    }

private:
    static QQuickItem *findVisible(QQuickItem *root, const QString &name)
    {
        if (!root->isVisible())
            return nullptr;
        if (root->objectName() == name)
            return root;
        for (QQuickItem *child : root->childItems()) {
            if (QQuickItem *found = findVisible(child, name))
                return found;
        }
        return nullptr;
    }

    // Which tiles were still waiting, on stderr.
    void reportPending() const
    {
        QQuickItem *grid = m_screen ? findVisible(m_screen.get(), u"dashboard-grid"_s) : nullptr;
        if (!grid) {
            std::fprintf(stderr, "viewer_bench: no grid shown\n");
            return;
        }
        int tiles = 0;
        int pending = 0;
        countTiles(grid, tiles, pending);
        std::fprintf(stderr, "viewer_bench: %d tiles placed, %d waiting\n", tiles, pending);
    }

    // The tile's model, looked for down the visual tree (a loaded tile's
    // objects are not the cell's QObject children).
    static const DashboardPanelTileModel *tileModelIn(QQuickItem *root)
    {
        for (QObject *child : root->children()) {
            if (const auto *model = qobject_cast<const DashboardPanelTileModel *>(child))
                return model;
        }
        for (QQuickItem *child : root->childItems()) {
            if (const DashboardPanelTileModel *model = tileModelIn(child))
                return model;
        }
        return nullptr;
    }

    static void countTiles(QQuickItem *root, int &tiles, int &pending)
    {
        if (root->objectName().startsWith(u"viewer-tile-"_s)) {
            ++tiles;
            const DashboardPanelTileModel *model = tileModelIn(root);
            const DashboardPanelTileModel::Form form = model ? model->form() : DashboardPanelTileModel::Empty;
            if (form == DashboardPanelTileModel::Empty || form == DashboardPanelTileModel::Loading)
                ++pending;
            return;
        }
        for (QQuickItem *child : root->childItems())
            countTiles(child, tiles, pending);
    }

    static int countErrors(QQuickItem *root)
    {
        if (root->objectName().startsWith(u"viewer-tile-"_s)) {
            const DashboardPanelTileModel *model = tileModelIn(root);
            return model && model->form() == DashboardPanelTileModel::Error ? 1 : 0;
        }
        int errors = 0;
        for (QQuickItem *child : root->childItems())
            errors += countErrors(child);
        return errors;
    }

    QByteArray idTokenOf(const QString &email)
    {
        const QString refresh = m_identity->pool().issueRefreshToken(email);
        const QJsonObject body{{u"AuthFlow"_s, u"REFRESH_TOKEN_AUTH"_s},
                               {u"ClientId"_s, u"devclient"_s},
                               {u"AuthParameters"_s, QJsonObject{{u"REFRESH_TOKEN"_s, refresh}}}};
        const auto answer = m_identity->pool().handle(u"InitiateAuth"_s, QJsonDocument(body).toJson());
        return answer.body[u"AuthenticationResult"_s][u"IdToken"_s].toString().toLatin1();
    }

    std::string m_error;
    double m_idleRssMb = 0;
    korvo::testing::VirtualClock m_time{QDateTime::currentDateTimeUtc()};
    std::unique_ptr<dev::IdentityServer> m_identity;
    QThread m_backendThread;
    QObject m_backendContext;
    std::unique_ptr<QHttpServer> m_backend;
    std::unique_ptr<dev::SiteRoutes> m_routes;
    quint16 m_port = 0;
    std::atomic<qint64> m_requests = 0;
    QByteArray m_token;

    std::shared_ptr<routing::test::FakeState> m_routerState = std::make_shared<routing::test::FakeState>();
    routing::AppRouter m_router{std::make_unique<routing::test::FakeRouterEnvironment>(m_routerState)};
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QTemporaryDir> m_cacheDir;
    std::vector<std::unique_ptr<QTemporaryDir>> m_retiredDirs;
    std::shared_ptr<PreferenceStore> m_prefs;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<QQuickItem> m_screen;
};

// Made on first use; main() drops it before the application object goes.
std::unique_ptr<ViewerBenchRig> viewerBenchRigInstance;

ViewerBenchRig *viewerBenchRig()
{
    if (!viewerBenchRigInstance)
        viewerBenchRigInstance = std::make_unique<ViewerBenchRig>();
    return viewerBenchRigInstance.get();
}

// Opens the intake wall in a fresh screen each iteration: `cold` with a new
// container (fetched from the dev backend), else in the container of the
// first open (its providers and offline cache as they are).
void BM_ViewerOpen(benchmark::State &state, bool cold)
{
    ViewerBenchRig &rig = *viewerBenchRig();
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    rig.freshContainer();
    if (!cold) {
        if (!rig.open(viewerBenchIntake) || !rig.waitUntilDrawn().ok) {
            state.SkipWithError("the first open did not draw");
            return;
        }
        rig.closeScreen();
    }
    std::vector<double> rss;
    double trimmed = 0;
    int tiles = 0;
    const qint64 requestsBefore = rig.requests();
    double gridMs = 0;
    double tilesMs = 0;
    double frameMs = 0;
    for (auto _ : state) {
        if (cold)
            rig.freshContainer();
        QElapsedTimer timer;
        timer.start();
        if (!rig.open(viewerBenchIntake)) {
            state.SkipWithError("the route did not make a viewer screen");
            break;
        }
        const ViewerBenchRig::Drawn drawn = rig.waitUntilDrawn();
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (!drawn.ok) {
            state.SkipWithError("not every tile was drawn in time");
            break;
        }
        state.SetIterationTime(seconds);
        tiles = drawn.tiles;
        gridMs += drawn.gridMs;
        tilesMs += drawn.tilesMs;
        frameMs += drawn.frameMs;
        rss.push_back(rig.settledRssMb());
        // What stays resident once the allocator gives its free pages back.
        if (rss.size() == std::size_t(state.max_iterations)) {
            ::malloc_trim(0);
            trimmed = viewerBenchRssMb();
        }
        rig.closeScreen();
    }
    rig.dropContainer();
    if (rss.empty())
        return;
    state.counters["tiles"] = tiles;
    state.counters["rss_mb"] = rss.back();
    state.counters["rss_max_mb"] = *std::max_element(rss.begin(), rss.end());
    state.counters["rss_trimmed_mb"] = trimmed;
    state.counters["rss_idle_mb"] = rig.idleRssMb();
    const double opened = double(rss.size());
    state.counters["requests"] = double(rig.requests() - requestsBefore) / opened;
    // Means of the phases, measured from the screen made.
    state.counters["grid_ms"] = gridMs / opened;
    state.counters["tiles_ms"] = tilesMs / opened;
    state.counters["frame_ms"] = frameMs / opened;
}

// 50 switches through the router between the two walls, in one container:
// the resident set after each settles. Fails when it grows more than
// `viewerBenchGrowthLimitMb` past the first few switches.
constexpr int viewerBenchSwitches = 50;
constexpr int viewerBenchWarmUpSwitches = 4;
constexpr double viewerBenchGrowthLimitMb = 10;

void BM_ViewerSwitch(benchmark::State &state)
{
    ViewerBenchRig &rig = *viewerBenchRig();
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    for (auto _ : state) {
        rig.freshContainer();
        std::vector<double> rss;
        double switchSeconds = 0;
        bool failed = false;
        for (int i = 0; i < viewerBenchSwitches; ++i) {
            const QString &location = i % 2 == 0 ? viewerBenchIntake : viewerBenchDistribution;
            QElapsedTimer timer;
            timer.start();
            if (!rig.open(location) || !rig.waitUntilDrawn().ok) {
                state.SkipWithError("a switch did not draw every tile in time");
                failed = true;
                break;
            }
            if (i >= 2)
                switchSeconds += double(timer.nsecsElapsed()) / 1e9;
            rss.push_back(rig.settledRssMb());
        }
        state.SetIterationTime(switchSeconds);
        if (failed)
            break;
        const double base = rss[viewerBenchWarmUpSwitches - 1];
        const double growth = rss.back() - base;
        state.counters["rss_first_mb"] = rss.front();
        state.counters["rss_last_mb"] = rss.back();
        state.counters["rss_max_mb"] = *std::max_element(rss.begin(), rss.end());
        state.counters["growth_mb"] = growth;
        state.counters["switch_ms"] = switchSeconds * 1000 / (viewerBenchSwitches - 2);
        ::malloc_trim(0);
        state.counters["rss_trimmed_mb"] = viewerBenchRssMb();
        rig.closeScreen();
        ::malloc_trim(0);
        state.counters["rss_closed_trimmed_mb"] = viewerBenchRssMb();
        rig.dropContainer();
        ::malloc_trim(0);
        state.counters["rss_no_container_mb"] = rig.settledRssMb();
        if (growth > viewerBenchGrowthLimitMb) {
            state.SkipWithError("resident memory grew over 10 MB across the switches");
            break;
        }
    }
}

// A dashboard of `panels` panels opened once in a new container: 40 is the
// distribution wall, 500 and 2,000 the intake wall repeated, served by the
// bench. Each run opens one in a fresh screen.
void BM_ViewerScale(benchmark::State &state)
{
    ViewerBenchRig &rig = *viewerBenchRig();
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    const int panels = int(state.range(0));
    const QString uid = panels == 40 ? u"wall-distribution"_s : u"wall-bench-%1"_s.arg(panels);
    ViewerBenchRig::Scaled scaled;
    double rss = 0;
    for (auto _ : state) {
        rig.freshContainer();
        scaled = rig.openScaled(uid);
        if (!scaled.ok) {
            state.SkipWithError("the dashboard did not settle in time");
            break;
        }
        state.SetIterationTime(scaled.firstFrameMs / 1000);
        rss = rig.settledRssMb();
        rig.closeScreen();
        rig.dropContainer();
    }
    if (!scaled.ok)
        return;
    state.counters["panels"] = panels;
    state.counters["tiles"] = scaled.tiles;
    state.counters["first_frame_ms"] = scaled.firstFrameMs;
    state.counters["settled_ms"] = scaled.settledMs;
    state.counters["stall_max_ms"] = scaled.stallMs;
    state.counters["rss_mb"] = rss;
    state.counters["rss_idle_mb"] = rig.idleRssMb();
    state.counters["unavailable"] = scaled.unavailable;
    state.counters["tile_errors"] = scaled.tileErrors;
}

// The field report's picture of the 1920 x 1080 window with the intake wall
// (44 panels) drawn: the whole capture (the frame awaited, the window
// grabbed, then scaled to 1600 x 900 and encoded off the UI thread), the UI
// thread's CPU time and its longest stall meanwhile (the worst gap of a 1 ms
// timer); and the grab alone, the one step that must run on the UI thread.
void BM_ViewerScreenshot(benchmark::State &state)
{
    ViewerBenchRig &rig = *viewerBenchRig();
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    rig.freshContainer();
    if (!rig.open(viewerBenchIntake) || !rig.waitUntilDrawn().ok) {
        state.SkipWithError("the wall did not draw");
        return;
    }
    rig.screen()->setObjectName(u"korvoReportBoundary"_s);
    const AppFrameCapture capture(u"korvoReportBoundary"_s,
                                  std::shared_ptr<TimerFactory>(&defaultTimerFactory(), [](TimerFactory *) {}));
    double worstStallMs = 0;
    double uiCpuMs = 0;
    double grabMs = 0;
    double bytes = 0;
    int runs = 0;
    for (auto _ : state) {
        ViewerBenchStallProbe stalls;
        const double uiCpuBefore = viewerBenchThreadCpuMs();
        const Future<std::optional<QByteArray>> picture =
            Future<std::optional<QByteArray>>::fromTask(capture.capture());
        const bool done = viewerBenchAwait(picture);
        const double seconds = double(stalls.timer.nsecsElapsed()) / 1e9;
        uiCpuMs += viewerBenchThreadCpuMs() - uiCpuBefore;
        stalls.probe.stop();
        const qint64 worstGap = std::max(stalls.worstGap, stalls.timer.nsecsElapsed() - stalls.lastTick);
        if (!done || !picture.value()) {
            state.SkipWithError("no picture");
            break;
        }
        state.SetIterationTime(seconds);
        worstStallMs = std::max(worstStallMs, double(worstGap) / 1e6);
        bytes = double(picture.value()->size());
        QElapsedTimer grab;
        grab.start();
        (void)rig.window().grabWindow();
        grabMs += double(grab.nsecsElapsed()) / 1e6;
        ++runs;
    }
    rig.closeScreen();
    rig.dropContainer();
    if (runs == 0)
        return;
    state.counters["stall_max_ms"] = worstStallMs;
    state.counters["ui_cpu_ms"] = uiCpuMs / runs;
    state.counters["grab_ms"] = grabMs / runs;
    state.counters["png_kb"] = bytes / 1024;
}

// A whole field report captured on the intake wall's page, as the report
// button does: the picture of the window (as above), then the capture of
// everything else with the traces the wall's 44 panels recorded, a full
// route trail, ten failed requests and a log of 150 lines (the report keeps
// the last 120, each redacted). The total, the UI thread's CPU time and its
// longest stall meanwhile, and the capture alone after the picture.
constexpr int viewerBenchLogLines = 150;

void BM_ViewerReportCapture(benchmark::State &state)
{
    ViewerBenchRig &rig = *viewerBenchRig();
    if (!rig.error().empty()) {
        state.SkipWithError(rig.error().c_str());
        return;
    }
    // What the app sets at start-up and sign-in, which the report reads.
    rig.freshContainer({
        overrideWithValue(appConfigProvider, std::shared_ptr<const AppConfig>(std::make_shared<ProdConfig>())),
        overrideWith(realClaimsProvider, [](Ref &) {
            FlClaims claims;
            claims.roles = {{viewerBenchSlug, FlRole::operatorRole}};
            return std::optional<FlClaims>(claims);
        }),
        overrideWithValue(shellReduceMotionProvider, false),
    });
    if (!rig.open(viewerBenchIntake) || !rig.waitUntilDrawn().ok) {
        state.SkipWithError("the wall did not draw");
        return;
    }
    viewerBenchSettle();
    rig.screen()->setObjectName(u"korvoReportBoundary"_s);
    ProviderContainer &container = rig.container();
    // The places visited before the wall, the wall last: the trail is full.
    const std::shared_ptr<RouteTrail> trail = container.read(routeTrailProvider);
    for (int i = 1; i < RouteTrail::limit; ++i)
        trail->record(i % 2 == 0 ? u"/alerts/a-%1"_s.arg(i) : viewerBenchDistribution + u"?var-line=L%1"_s.arg(i));
    trail->record(viewerBenchIntake);
    const std::shared_ptr<FailureLog> failures = container.read(failureLogProvider);
    for (int i = 0; i < FailureLog::limit; ++i)
        failures->record(u"POST"_s, u"/grafana/north-basin/api/ds/query?token=t%1"_s.arg(i), 502,
                         u"badResponse: Bad Gateway"_s);
    const std::shared_ptr<AppLog> log = container.read(logProvider);
    for (int i = 0; i < viewerBenchLogLines; ++i) {
        LogRecord line;
        line.level = LogLevel::Info;
        line.key = u"http-request"_s;
        line.title = u"http-request"_s;
        line.message = u"GET /grafana/north-basin/api/ds/query?from=now-6h&token=abc%1 "
                       u"Authorization: Bearer eyJhbGciOi.eyJzdWIi.c2lnbmF0dXJl"_s.arg(i);
        log->add(line);
    }
    const std::shared_ptr<ReportCapture> reports = container.read(reportCaptureProvider);
    const AppFrameCapture pictures(u"korvoReportBoundary"_s,
                                   std::shared_ptr<TimerFactory>(&defaultTimerFactory(), [](TimerFactory *) {}));
    const ReportMedia media{QSizeF(viewerBenchWindowSize), rig.window().effectiveDevicePixelRatio(), std::nullopt};
    double worstStallMs = 0;
    double uiCpuMs = 0;
    double reportMs = 0;
    FieldReport last;
    int runs = 0;
    for (auto _ : state) {
        ViewerBenchStallProbe stalls;
        const double uiCpuBefore = viewerBenchThreadCpuMs();
        const Future<std::optional<QByteArray>> picture =
            Future<std::optional<QByteArray>>::fromTask(pictures.capture());
        if (!viewerBenchAwait(picture) || !picture.value()) {
            state.SkipWithError("no picture");
            break;
        }
        const qint64 pictured = stalls.timer.nsecsElapsed();
        const Future<FieldReport> report =
            Future<FieldReport>::fromTask(reports->capture(media, picture.value(), std::nullopt));
        const bool done = viewerBenchAwait(report);
        const double seconds = double(stalls.timer.nsecsElapsed()) / 1e9;
        uiCpuMs += viewerBenchThreadCpuMs() - uiCpuBefore;
        stalls.probe.stop();
        const qint64 worstGap = std::max(stalls.worstGap, stalls.timer.nsecsElapsed() - stalls.lastTick);
        if (!done) {
            state.SkipWithError("the report was not captured in time");
            break;
        }
        state.SetIterationTime(seconds);
        worstStallMs = std::max(worstStallMs, double(worstGap) / 1e6);
        reportMs += double(stalls.timer.nsecsElapsed() - pictured) / 1e6;
        last = report.value();
        ++runs;
    }
    rig.closeScreen();
    rig.dropContainer();
    if (runs == 0)
        return;
    // The panels the report gives from their traces, not as placeholders; a
    // capture note past the 120 lines would tell of a collector that failed.
    const auto traced =
        std::count_if(last.page.panels.cbegin(), last.page.panels.cend(),
                      [](const ReportPanel &panel) { return panel.state != ReportPanelState::loading; });
    if (!last.screenshotPng || traced == 0 || last.logTail.size() != ReportCapture::logTailLimit) {
        state.SkipWithError("the report lacked its picture or traces, or a collector failed");
        return;
    }
    state.counters["stall_max_ms"] = worstStallMs;
    state.counters["ui_cpu_ms"] = uiCpuMs / runs;
    state.counters["report_ms"] = reportMs / runs;
    state.counters["panels"] = double(last.page.panels.size());
    state.counters["traced"] = double(traced);
    state.counters["log_lines"] = double(last.logTail.size());
    state.counters["json_kb"] = double(last.toJson().size()) / 1024;
}

BENCHMARK(BM_ViewerScale)
    ->Arg(40)
    ->Arg(viewerBenchMidWallPanels)
    ->Arg(viewerBenchLargeWallPanels)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ViewerOpen, cold, true)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(BM_ViewerOpen, warm, false)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ViewerSwitch)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ViewerScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ViewerReportCapture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // Private XDG folders (the dev certificates go there) and the offscreen
    // platform, as the tests have them.
    QTemporaryDir home;
    for (const char *var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString dir = home.filePath(QString::fromLatin1(var));
        QDir().mkpath(dir);
        qputenv(var, dir.toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = home.filePath(u"runtime"_s);
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The heap as the app's window program sets it.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    viewerBenchRigInstance.reset();
    viewerBenchSettle();
    benchmark::Shutdown();
    return 0;
}

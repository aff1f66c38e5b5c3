// The history loader and pan feed of a dashboard tile's "timeseries" panel,
// against the site's dashboard service faked on 127.0.0.1 (its batches
// answered by the dev backend's simulated plant unless a test doctors an
// element): which panels get them, what they read when they run, their
// failures, the tile going while a fetch runs, and the full-screen recorder
// over them going offline, seeing a variable change or a push.
#include "demosite.h"
#include "simulatedplant.h"

#include "core/errors/stateerror.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/future.h"
#include "core/network/httpclient.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/source/sitedatasourceprovider.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/timerangenotifier.h"
#include "dashboard_state/tilerecorderfeeds.h"
#include "dashboard_state/ui/dashboardpaneltilemodel.h"
#include "rendering/panels/recorder/recorderfullscreenmodel.h"
#include "rendering/panels/recorder/recordertrendmodel.h"
#include "ui/appearance/appearanceproviders.h"

#include "clock/virtualclock.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using korvo::testing::waitUntil;

namespace {

const QString feedSlug = u"north-basin"_s;
const QString feedUid = u"pumping"_s;
constexpr qint64 feedWeekMs = 604'800'000;

// The pumping dashboard with a variable its trend query names, and a
// smoothed query (a window function) that cannot be panned.
Dashboard feedDashboard()
{
    Dashboard dashboard = Dashboard::fromJson(*dev::demoDashboard(feedUid));
    TemplateVariable unit;
    unit.name = u"unit"_s;
    unit.type = u"custom"_s;
    unit.query = u"m3h,ls"_s;
    unit.current = u"m3h"_s;
    unit.options = {u"m3h"_s, u"ls"_s};
    dashboard.templating.append(unit);
    for (KorvoQuery &query : dashboard.korvo->queries) {
        if (query.id == u"trend"_s)
            query.sql.replace(u" GROUP BY"_s, u" AND unit = '$unit' GROUP BY"_s);
    }
    dashboard.korvo->queries.append(KorvoQuery{
        u"smooth"_s,
        u"SELECT $__timeGroupAlias(ts, $__interval), avg(value) OVER (ORDER BY ts ROWS BETWEEN 5 PRECEDING AND "
        "CURRENT ROW) AS value FROM readings WHERE $__timeFilter(ts) AND tag = 'pumps.header.pressure'"_s,
        u"time_series"_s});
    return dashboard;
}

Panel feedPanelOf(const Dashboard &dashboard, int id)
{
    for (const Panel &panel : dashboard.panels) {
        if (panel.id == id)
            return panel;
    }
    ADD_FAILURE() << "no panel " << id;
    return {};
}

QList<DataFrame> feedFrames()
{
    FieldValues times(true);
    FieldValues values;
    for (int i = 0; i < 12; ++i) {
        times.appendNumber(1'765'540'000'000.0 + i * 60'000);
        values.appendNumber(400 + i);
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"pumps.p1.flow"_s, FieldType::number, values)},
                      u"pumps.p1.flow"_s, u"trend"_s)};
}

// One request object of a batch, as the service saw it.
struct FeedAskedWindow {
    qint64 from = 0;
    qint64 to = 0;
    qint64 intervalMs = 0;
    QString sql;
};

// Each load of a panel's data waits for the test's answer.
QCoro::Task<PanelData> feedDataRun(std::shared_ptr<std::vector<Promise<PanelData>>> answers)
{
    Promise<PanelData> promise;
    answers->push_back(promise);
    const Future<PanelData> answer = promise.future();
    PanelData data = co_await answer;
    co_return data;
}

template<typename T>
Future<T> feedStarted(QCoro::Task<T> task)
{
    return Future<T>::fromTask(std::move(task));
}

QString feedFailureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

class TileRecorderFeedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        server.on("POST", u"/ds/batch"_s, [this](const korvo::testing::RecordedRequest &request) {
            const QJsonArray requests = QJsonDocument::fromJson(request.body)[u"requests"_s].toArray();
            QJsonArray results;
            for (const QJsonValue &item : requests) {
                const QJsonObject asked = item.toObject();
                const QJsonObject query = asked[u"queries"_s].toArray().first().toObject();
                const FeedAskedWindow window{asked[u"from"_s].toString().toLongLong(), asked[u"to"_s].toString().toLongLong(),
                                         query[u"intervalMs"_s].toInteger(), query[u"rawSql"_s].toString()};
                windows.append(window);
                const QJsonObject answer = dev::answerBatchRequest(feedSlug, item);
                results.append(doctor ? doctor(window, answer) : QJsonValue(answer));
            }
            korvo::testing::ScriptedResponse response;
            response.body = QJsonDocument(QJsonObject{{u"results"_s, results}}).toJson(QJsonDocument::Compact);
            return response;
        });
    }

    void TearDown() override
    {
        models.clear();
        container.reset();
        server.setHoldAnswers(false);
        server.releaseHeld();
        korvo::testing::settleUntilQuiet();
    }

    void start(const Dashboard &dashboard, const QList<int> &panelIds)
    {
        const auto client = HttpClient::create(server.baseUrl().toString(), HttpTimeouts{10'000, 10'000, 10'000}, {},
                                               defaultTimerFactory());
        std::vector<Override> overrides{
            overrideClock(clock),
            overrideWithValue(resolvedAppearanceProvider, ds::AppearanceMode::dark),
            overrideWithValue(dashboardProvider(SiteDashboardKey{feedSlug, feedUid}),
                              CachedData<Dashboard>{dashboard, clock->nowUtc(), false}),
            overrideWithValue(siteDataSourceProvider(feedSlug),
                              std::shared_ptr<DataSourceProvider>(std::make_shared<GrafanaDataSourceProvider>(client))),
        };
        for (int id : panelIds) {
            auto answers = std::make_shared<std::vector<Promise<PanelData>>>();
            data[id] = answers;
            overrides.push_back(overrideWith(panelDataProvider(PanelKey{feedUid, id, feedSlug}),
                                             [answers](Ref) { return feedDataRun(answers); }));
        }
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        panels = DashboardPanelList(std::make_shared<const QList<Panel>>(dashboard.panels));
    }

    DashboardPanelTileModel *model(int panelId)
    {
        auto made = std::make_unique<DashboardPanelTileModel>();
        made->setSlug(feedSlug);
        made->setDashboardUid(feedUid);
        made->setPanels(panels);
        for (qsizetype i = 0; i < panels.list->size(); ++i) {
            if (panels.list->at(i).id == panelId)
                made->setPanelIndex(static_cast<int>(i));
        }
        made->attachTo(*container);
        models.push_back(std::move(made));
        return models.back().get();
    }

    // Answers the panel's pending load with frames and lets the tile render.
    void answer(int panelId)
    {
        data[panelId]->back().setValue(PanelData{feedFrames(), clock->nowUtc(), false});
        settle();
    }

    // Runs until nothing is busy and no tile waits its turn for a renderer.
    void settle()
    {
        korvo::testing::settleUntilQuiet();
        korvo::testing::waitUntil(
            [&] {
                return std::none_of(models.cbegin(), models.cend(),
                                    [](const auto &tile) { return tile->holdsPendingContent(); });
            },
            u"the tiles to make their renderers"_s);
        korvo::testing::settleUntilQuiet();
    }

    template<typename... F>
    bool done(const F &...futures)
    {
        return waitUntil([&] { return (futures.isSettled() && ...); }, u"the fetches to end"_s);
    }

    korvo::testing::FakeHttpServer server;
    QList<FeedAskedWindow> windows;
    std::function<QJsonValue(const FeedAskedWindow &, const QJsonObject &)> doctor;
    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>(
        QDateTime::fromMSecsSinceEpoch(1'765'544'800'000, Qt::UTC));
    std::unique_ptr<ProviderContainer> container;
    std::map<int, std::shared_ptr<std::vector<Promise<PanelData>>>> data;
    DashboardPanelList panels;
    std::vector<std::unique_ptr<DashboardPanelTileModel>> models;
};

} // namespace

TEST_F(TileRecorderFeedTest, OnlyAChartOnAConsolidatedQueryGetsFeedsAndOnlyAPannableOneAPanFeed)
{
    Dashboard dashboard = feedDashboard();
    // Panel 48 reads the smoothed query; a copy of the filtration chart has targets of its own.
    for (Panel &panel : dashboard.panels) {
        if (panel.id == 48)
            panel.korvo->query = u"smooth"_s;
    }
    Panel targets = Dashboard::fromJson(*dev::demoDashboard(u"filtration"_s)).panels.value(0);
    for (const Panel &panel : Dashboard::fromJson(*dev::demoDashboard(u"filtration"_s)).panels) {
        for (const Panel &child : panel.panels.value_or(QList<Panel>{panel})) {
            if (child.id == 29)
                targets = child;
        }
    }
    targets.id = 90;
    targets.korvo.reset();
    dashboard.panels.append(targets);
    Panel stat = feedPanelOf(dashboard, 41);
    ASSERT_TRUE(stat.korvo) << "a stat on the consolidated path";
    start(dashboard, {47, 48, 90, 41});

    const struct {
        int id;
        bool loader;
        bool pan;
    } cases[] = {{47, true, true}, {48, true, false}, {90, false, false}, {41, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        DashboardPanelTileModel *tile = model(c.id);
        settle();
        EXPECT_FALSE(tile->historyLoader()) << "nothing before the panel renders";
        answer(c.id);
        ASSERT_EQ(tile->form(), DashboardPanelTileModel::Rendered);
        EXPECT_EQ(tile->historyLoader() != nullptr, c.loader);
        EXPECT_EQ(tile->panFeed() != nullptr, c.pan);
        EXPECT_EQ(tile->input()->build().historyLoader.data(), tile->historyLoader());
        EXPECT_EQ(tile->input()->build().panFeed.data(), tile->panFeed());
    }
    // The tile is their parent.
    EXPECT_EQ(models[0]->panFeed()->parent(), models[0].get());
}

TEST_F(TileRecorderFeedTest, FeedsReadTheWindowAndVariablesWhenTheyRunWhileTheEndStaysThatOfTheBuild)
{
    start(feedDashboard(), {47});
    DashboardPanelTileModel *tile = model(47);
    settle();
    answer(47);
    TilePanFeed *feed = tile->panFeed();
    TileHistoryLoader *loader = tile->historyLoader();
    ASSERT_TRUE(feed);
    ASSERT_TRUE(loader);
    const TimeRange built = container->read(timeRangeProvider);
    EXPECT_EQ(feed->endMs(), built.to.toMSecsSinceEpoch());

    // After the build the window moves and a variable changes.
    clock->advance(5 * 60'000);
    container->read(timeRangeProvider.notifier()).setRelative(6h);
    container->read(variableStateProvider(SiteDashboardKey{feedSlug, feedUid}).notifier())
        .setVariable(u"unit"_s, u"ls"_s);
    const TimeRange moved = container->read(timeRangeProvider);
    ASSERT_GT(moved.to, built.to);

    const qint64 chunkStart = 1'700'000'040'000 / 60'000 * 60'000;
    auto floor = feedStarted(feed->floor());
    auto chunk = feedStarted(feed->fetchChunk(12, chunkStart, chunkStart + 257 * 60'000, 60'000));
    auto history = feedStarted(loader->load());
    EXPECT_EQ(feed->endMs(), built.to.toMSecsSinceEpoch());
    ASSERT_TRUE(done(floor, chunk, history));
    ASSERT_EQ(windows.size(), 5);
    for (const FeedAskedWindow &window : windows)
        EXPECT_TRUE(window.sql.contains(u"unit = 'ls'"_s)) << window.sql.toStdString();

    // The floor: ten years to the current end, in weeks, a week past the first data.
    EXPECT_EQ(windows[0].to, moved.to.toMSecsSinceEpoch());
    EXPECT_EQ(windows[0].to - windows[0].from, 3650 * 86'400'000LL);
    EXPECT_EQ(windows[0].intervalMs, feedWeekMs);
    ASSERT_TRUE(floor.hasValue()) << feedFailureText(floor.error()).toStdString();
    EXPECT_GE(floor.value(), dev::historyStartMs(feedSlug) + feedWeekMs);
    EXPECT_LT(floor.value(), dev::historyStartMs(feedSlug) + 2 * feedWeekMs);

    // The chunk: the asked span at its bucket, sliced to the panel's three pens.
    EXPECT_EQ(windows[1].from, chunkStart);
    EXPECT_EQ(windows[1].to, chunkStart + 257 * 60'000);
    EXPECT_EQ(windows[1].intervalMs, 60'000);
    ASSERT_TRUE(chunk.hasValue());
    ASSERT_EQ(chunk.value().size(), 3);
    EXPECT_EQ(chunk.value()[0].fields()[0].values().size(), 258);

    // The comparison windows: the current window moved back.
    ASSERT_TRUE(history.hasValue());
    QStringList labels;
    for (const RecorderHistoryFrames &track : history.value())
        labels.append(track.label);
    EXPECT_EQ(labels, (QStringList{u"30d"_s, u"6mo"_s, u"1y"_s}));
    EXPECT_EQ(history.value()[0].shift, 30 * 24h);
    EXPECT_EQ(windows[2].from, moved.from.toMSecsSinceEpoch() - 30 * 86'400'000LL);
    EXPECT_EQ(windows[2].to, moved.to.toMSecsSinceEpoch() - 30 * 86'400'000LL);
    EXPECT_EQ(history.value()[0].frames.size(), 3);

    // The next build of the tile fixes the new end on the same objects, which
    // stay through a loading and a failing turn.
    container->invalidate(panelDataProvider(PanelKey{feedUid, 47, feedSlug}));
    settle();
    data[47]->back().setError(std::make_exception_ptr(std::runtime_error("connection reset")));
    settle();
    ASSERT_EQ(tile->form(), DashboardPanelTileModel::Error);
    EXPECT_EQ(tile->panFeed(), feed);
    container->invalidate(panelDataProvider(PanelKey{feedUid, 47, feedSlug}));
    settle();
    answer(47);
    ASSERT_EQ(tile->form(), DashboardPanelTileModel::Rendered);
    EXPECT_EQ(tile->panFeed(), feed);
    EXPECT_EQ(tile->historyLoader(), loader);
    EXPECT_EQ(feed->endMs(), moved.to.toMSecsSinceEpoch());
}

TEST_F(TileRecorderFeedTest, FailuresReachTheCallerAndAMalformedElementFailsOnlyItsChunk)
{
    start(feedDashboard(), {47});
    DashboardPanelTileModel *tile = model(47);
    settle();
    answer(47);
    TilePanFeed *feed = tile->panFeed();
    ASSERT_TRUE(feed);
    const qint64 first = 1'700'000'040'000 / 60'000 * 60'000;
    const qint64 second = first + 256 * 60'000;

    // Two chunks go out in one batch; the first one's element does not read.
    doctor = [first](const FeedAskedWindow &window, const QJsonObject &answer) -> QJsonValue {
        if (window.from != first)
            return answer;
        return QJsonObject{{u"status"_s, 200},
                           {u"response"_s, QJsonObject{{u"results"_s, QJsonObject{{u"trend"_s, QJsonObject{
                                                                {u"frames"_s, QJsonArray{QJsonObject{
                                                                    {u"schema"_s, QJsonObject{{u"fields"_s, u"oops"_s}}}}}}}}}}}}};
    };
    auto broken = feedStarted(feed->fetchChunk(0, first, first + 257 * 60'000, 60'000));
    auto whole = feedStarted(feed->fetchChunk(1, second, second + 257 * 60'000, 60'000));
    ASSERT_TRUE(done(broken, whole));
    ASSERT_TRUE(broken.hasError());
    EXPECT_THROW(std::rethrow_exception(broken.error()), FrameTypeError);
    EXPECT_FALSE(feedFailureText(broken.error()).isEmpty());
    ASSERT_TRUE(whole.hasValue());
    EXPECT_EQ(whole.value().size(), 3);

    // A chunk before the plant's history has nothing; a floor with no data fails.
    doctor = nullptr;
    const qint64 early = dev::historyStartMs(feedSlug) - 300 * 60'000;
    auto empty = feedStarted(feed->fetchChunk(2, early, early + 257 * 60'000 - 1, 60'000));
    ASSERT_TRUE(done(empty));
    ASSERT_TRUE(empty.hasValue());
    EXPECT_TRUE(empty.value().isEmpty());
    doctor = [](const FeedAskedWindow &, const QJsonObject &) -> QJsonValue {
        return QJsonObject{{u"status"_s, 200},
                           {u"response"_s, QJsonObject{{u"results"_s, QJsonObject{{u"trend"_s, QJsonObject{
                                                                {u"frames"_s, QJsonArray{}}}}}}}}};
    };
    auto none = feedStarted(feed->floor());
    ASSERT_TRUE(done(none));
    ASSERT_TRUE(none.hasError());
    EXPECT_EQ(feedFailureText(none.error()), u"no history found for this panel"_s);

    // A time-out of one comparison window fails the history load with it.
    int seen = 0;
    doctor = [&seen](const FeedAskedWindow &, const QJsonObject &answer) -> QJsonValue {
        if (++seen != 2)
            return answer;
        return QJsonObject{{u"status"_s, 200},
                           {u"error"_s, u"upstream_timeout"_s},
                           {u"retryAfterSeconds"_s, 5},
                           {u"message"_s, u"The historian is busy"_s}};
    };
    auto history = feedStarted(tile->historyLoader()->load());
    ASSERT_TRUE(done(history));
    ASSERT_TRUE(history.hasError());
    EXPECT_THROW(std::rethrow_exception(history.error()), QueryTimeoutException);

    // The service failing the whole batch fails the fetch.
    doctor = nullptr;
    korvo::testing::ScriptedResponse failing;
    failing.status = 500;
    failing.body = "{}";
    server.enqueue("POST", u"/ds/batch"_s, failing);
    auto refused = feedStarted(feed->floor());
    ASSERT_TRUE(done(refused));
    EXPECT_TRUE(refused.hasError());
}

TEST_F(TileRecorderFeedTest, ATileGoingWhileAFetchRunsLetsTheFetchEndAndItsHoldersSeeTheFeedGone)
{
    start(feedDashboard(), {47});
    DashboardPanelTileModel *tile = model(47);
    settle();
    answer(47);
    QPointer<RecorderPanFeed> feed = tile->panFeed();
    QPointer<RecorderHistoryLoader> loader = tile->historyLoader();
    ASSERT_TRUE(feed);

    server.setHoldAnswers(true);
    auto floor = feedStarted(feed->floor());
    auto history = feedStarted(loader->load());
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() >= 1; }, u"a fetch held at the server"_s));
    models.clear();
    EXPECT_FALSE(feed);
    EXPECT_FALSE(loader);
    server.releaseHeld();
    ASSERT_TRUE(done(floor, history));
    EXPECT_TRUE(floor.hasValue());
    EXPECT_TRUE(history.hasValue());

    // Another panel in the same tile: the old panel's feeds go with it.
    start(feedDashboard(), {47, 48});
    tile = model(47);
    settle();
    answer(47);
    feed = tile->panFeed();
    ASSERT_TRUE(feed);
    tile->setPanelIndex(7); // panel 48
    EXPECT_FALSE(feed);

    // A feed whose container has gone fails at once, with its reason.
    tile = model(48);
    settle();
    answer(48);
    TilePanFeed *held = tile->panFeed();
    ASSERT_TRUE(held);
    container.reset();
    auto late = feedStarted(held->floor());
    ASSERT_TRUE(done(late));
    ASSERT_TRUE(late.hasError());
    EXPECT_EQ(feedFailureText(late.error()), u"the panel's dashboard is no longer open"_s);
}

// The full-screen recorder opened from the tile, over the tile's live feeds.
class FullscreenOverTileTest : public TileRecorderFeedTest {
protected:
    // Renders panel 47 and opens its full-screen view as a tap would.
    RecorderFullscreenState *openScreen()
    {
        start(feedDashboard(), {47});
        tile = model(47);
        settle();
        answer(47);
        trend = std::make_unique<RecorderTrendModel>();
        trend->setInput(tile->input());
        screen = std::make_unique<RecorderFullscreenModel>();
        if (!screen->openFrom(trend.get()))
            return nullptr;
        RecorderFullscreenState *state = screen->state();
        // The floor and the comparison windows come back from the simulated plant.
        if (!waitUntil([&] { return state->floorMs() && !state->historyLoading(); }, u"the floor and the history"_s))
            return nullptr;
        return state;
    }
    // Reports a window and waits until its fetches have ended.
    void view(qint64 startMs, qint64 endMs)
    {
        screen->viewWindow(double(startMs), double(endMs));
        korvo::testing::settleUntilQuiet();
        waitUntil([&] { return screen->state()->inFlight().isEmpty(); }, u"the window's fetches to end"_s);
    }
    [[nodiscard]] static qint64 firstTime(const QList<RecorderSeries> &pens)
    {
        return pens.isEmpty() || pens[0].points.empty() ? 0 : pens[0].points.front().timeMs;
    }

    void TearDown() override
    {
        screen.reset();
        trend.reset();
        TileRecorderFeedTest::TearDown();
    }

    DashboardPanelTileModel *tile = nullptr;
    std::unique_ptr<RecorderTrendModel> trend;
    std::unique_ptr<RecorderFullscreenModel> screen;
    static constexpr qint64 chunkMs = 256 * 60'000;
};

// The backend stops answering while the screen holds chunks: the held ones
// stay drawn, the ones asked meanwhile are marked not fetched (no message),
// and they are not asked again during the visit.
TEST_F(FullscreenOverTileTest, GoingOfflineKeepsTheHeldChunksAndLeavesTheRestNotFetched)
{
    RecorderFullscreenState *state = openScreen();
    ASSERT_TRUE(state);
    const QString note = screen->historyNote();
    const qint64 end = state->config().panSource->endMs;
    view(end - 6 * 3'600'000, end);
    const std::size_t held = state->buffer()->chunks().size();
    ASSERT_GE(held, 2u);
    ASSERT_TRUE(state->failed().isEmpty());
    ASSERT_TRUE(state->materialised());
    const qint64 earliestHeld = state->buffer()->coverage().startMs().value();

    server.close();
    view(end - 6 * 3'600'000 - chunkMs, end - chunkMs);
    EXPECT_FALSE(state->failed().isEmpty());
    EXPECT_EQ(state->buffer()->chunks().size(), held) << "nothing held is lost";
    for (const std::int64_t index : state->failed())
        EXPECT_FALSE(state->buffer()->coverage().containsInstant(state->config().panSource->geometry.canonical(index).startMs));
    ASSERT_TRUE(state->materialised());
    EXPECT_EQ(firstTime(*state->materialised()), earliestHeld) << "the held chunks are still drawn";
    EXPECT_EQ(screen->historyNote(), note) << "no message";

    // Panned away and back, the failed chunks are not asked again.
    const QSet<std::int64_t> failed = state->failed();
    const qsizetype asked = windows.size();
    view(end - 6 * 3'600'000, end);
    view(end - 6 * 3'600'000 - chunkMs, end - chunkMs);
    EXPECT_EQ(windows.size(), asked);
    EXPECT_EQ(state->failed(), failed);
}

// A dashboard variable changes while the screen shows comparison tracks:
// it keeps what it holds (pens, chunks, tracks of the old value) and fetches
// nothing more, so no chunk of the new value is stitched to the old ones; an
// answer still out when the value changed is dropped.
TEST_F(FullscreenOverTileTest, AVariableChangeStopsFetchingAndKeepsTheTracksOfWhatIsShown)
{
    RecorderFullscreenState *state = openScreen();
    ASSERT_TRUE(state);
    ASSERT_FALSE(state->history().isEmpty());
    const QString note = screen->historyNote();
    const qint64 end = state->config().panSource->endMs;
    view(end - 6 * 3'600'000, end);
    ASSERT_TRUE(state->materialised());
    const std::size_t held = state->buffer()->chunks().size();

    // A chunk goes out; the value changes before it answers.
    server.setHoldAnswers(true);
    screen->viewWindow(double(end - 6 * 3'600'000 - chunkMs), double(end - chunkMs));
    ASSERT_TRUE(waitUntil([&] { return server.heldCount() >= 1; }, u"a fetch held at the server"_s));
    container->read(variableStateProvider(SiteDashboardKey{feedSlug, feedUid}).notifier())
        .setVariable(u"unit"_s, u"ls"_s);
    settle();
    server.setHoldAnswers(false);
    server.releaseHeld();
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(state->buffer()->chunks().size(), held) << "the answer still out is dropped";

    // Panning on asks nothing, of either value.
    const qsizetype asked = windows.size();
    view(end - 30 * 3'600'000, end - 24 * 3'600'000);
    view(end - 6 * 3'600'000, end);
    EXPECT_EQ(windows.size(), asked);
    for (const FeedAskedWindow &window : windows)
        EXPECT_FALSE(window.sql.contains(u"unit = 'ls'"_s)) << window.sql.toStdString();
    EXPECT_EQ(state->buffer()->chunks().size(), held);
    EXPECT_FALSE(state->history().isEmpty()) << "the tracks of the value shown stay";
    EXPECT_EQ(screen->historyNote(), note);
    ASSERT_TRUE(state->materialised());
}

// A push reaches the tile while the screen is panned back a day: the screen
// keeps its window and its stitched pens, and goes on fetching as it pans.
TEST_F(FullscreenOverTileTest, APushWhilePannedBackLeavesTheScreenAsItIs)
{
    RecorderFullscreenState *state = openScreen();
    ASSERT_TRUE(state);
    const qint64 end = state->config().panSource->endMs;
    const qint64 back = end - 24 * 3'600'000;
    view(back - 6 * 3'600'000, back);
    ASSERT_TRUE(state->materialised());
    const qint64 shownFrom = firstTime(*state->materialised());
    const QList<RecorderSeries> snapshot = state->config().series;

    container->invalidate(panelDataProvider(PanelKey{feedUid, 47, feedSlug}));
    settle();
    data[47]->back().setValue(PanelData{feedFrames(), clock->nowUtc().addSecs(60), false});
    settle();
    ASSERT_EQ(tile->form(), DashboardPanelTileModel::Rendered);

    EXPECT_FALSE(state->fetchingStopped()) << "the same query: nothing to stop";
    ASSERT_TRUE(state->lastWindow());
    EXPECT_EQ(state->lastWindow()->endMs, double(back));
    ASSERT_TRUE(state->materialised());
    EXPECT_EQ(firstTime(*state->materialised()), shownFrom);
    EXPECT_EQ(state->config().series[0].points.span().data(), snapshot[0].points.span().data());

    const qsizetype asked = windows.size();
    view(back - 6 * 3'600'000 - chunkMs, back - chunkMs);
    EXPECT_GT(windows.size(), asked) << "panning on still fetches";
    EXPECT_LT(firstTime(*state->materialised()), shownFrom);
}

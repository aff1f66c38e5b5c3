// The dashboard panel tile against overridden providers: each panel's data
// comes from a feed the test answers, the clock is virtual. Rows and text
// panels load nothing; data panels go from the loading placeholder to their
// renderer or the error card; titles follow the dashboard's variables; the
// loading placeholder notes a long range after 30 s.
#include "demosite.h"

#include "core/kernel/clockprovider.h"
#include "core/kernel/future.h"
#include "data/sitedata/pipeline/paneldata.h"
#include "data/sitedata/pipeline/querypins.h"
#include "data/sitedata/repository/repositoryproviders.h"
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/variables/variablestate.h"
#include "data/timewindow/timerangenotifier.h"
#include "design_system/theme/fernlo.h"
#include "dashboard_state/interpolatedpanel.h"
#include "dashboard_state/paneltilecontent.h"
#include "dashboard_state/summarypanels.h"
#include "dashboard_state/ui/dashboardpaneltilemodel.h"
#include "dashboard_state/ui/loadingtilemodel.h"
#include "dashboard_state/panelkinds.h"
#include "ui/appearance/appearanceproviders.h"

#include "clock/virtualclock.h"
#include "http/spin.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "qml/reportrecorder.h"
#include "settle/settle.h"
#include "ui/viewmodel/containerscope.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::spinUntil;

namespace {

const QString tileSlug = u"north-basin"_s;
const QString tileUid = u"filtration"_s;

// Answers the loads of one panel: each run waits for the test's answer.
struct TileFeed {
    int fetches = 0;
    std::vector<Promise<PanelData>> pending;

    void answer(PanelData data) { pending.back().setValue(std::move(data)); }
    void fail(std::exception_ptr error) { pending.back().setError(std::move(error)); }
};

QCoro::Task<PanelData> tileFeedRun(std::shared_ptr<TileFeed> feed)
{
    ++feed->fetches;
    Promise<PanelData> promise;
    feed->pending.push_back(promise);
    const Future<PanelData> answer = promise.future();
    PanelData data = co_await answer;
    co_return data;
}

QList<DataFrame> tileFrames(double last)
{
    FieldValues times(true);
    FieldValues values;
    const qint64 end = QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC).toMSecsSinceEpoch();
    for (int i = 0; i < 12; ++i) {
        times.appendNumber(static_cast<double>(end - (12 - i) * 60'000));
        values.appendNumber(i == 11 ? last : last * (0.8 + 0.02 * i));
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"value"_s, FieldType::number, values)},
                      std::nullopt, u"A"_s)};
}

PanelData tileData(double last)
{
    return PanelData{tileFrames(last), QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC), false};
}

Dashboard tileDemoDashboard()
{
    for (const QJsonObject &json : dev::demoDashboards()) {
        const Dashboard dashboard = Dashboard::fromJson(json);
        if (dashboard.uid == tileUid)
            return dashboard;
    }
    ADD_FAILURE() << "no filtration dashboard";
    return {};
}

// The top-level panels of the dashboard with each row's folded panels after it.
QList<Panel> tileFlatPanels(const Dashboard &dashboard)
{
    QList<Panel> out;
    for (const Panel &panel : dashboard.panels) {
        out.append(panel);
        for (const Panel &child : panel.panels.value_or(QList<Panel>()))
            out.append(child);
    }
    return out;
}

Panel tilePanelOf(const Dashboard &dashboard, int id)
{
    for (const Panel &panel : tileFlatPanels(dashboard)) {
        if (panel.id == id)
            return panel;
    }
    ADD_FAILURE() << "no panel " << id;
    return {};
}

constexpr const char *tileDocument = R"(
import QtQuick
import Korvo.DashboardViewer
import Korvo.DashboardState

DashboardPanelTile {
    width: 320
    height: 200
}
)";

// The tile inside a routed page that is kept while hidden.
constexpr const char *keptPageDocument = R"(
import QtQuick
import Korvo.DashboardViewer
import Korvo.DashboardState
import Korvo.ViewModel

Item {
    width: 320
    height: 200
    property alias slug: tile.slug
    property alias dashboardUid: tile.dashboardUid
    property alias panels: tile.panels
    property alias panelIndex: tile.panelIndex
    PageScope {}
    DashboardPanelTile {
        id: tile
        objectName: "kept-tile"
        anchors.fill: parent
    }
}
)";

class PanelTileTest : public ::testing::Test {
protected:
    PanelTileTest() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }
    void TearDown() override
    {
        qml.clear();
        models.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        korvo::testing::settleUntilQuiet();
        feeds.clear();
    }

    // The container with the dashboard and a feed for each of `panelIds`.
    void start(const Dashboard &dashboard, const QList<int> &panelIds,
               ds::AppearanceMode mode = ds::AppearanceMode::dark)
    {
        std::vector<Override> overrides{
            overrideClock(clock),
            overrideWithValue(resolvedAppearanceProvider, mode),
            overrideWithValue(dashboardProvider(SiteDashboardKey{tileSlug, dashboard.uid}),
                              CachedData<Dashboard>{dashboard, clock->nowUtc(), false}),
            reports.override(),
        };
        for (int id : panelIds) {
            auto feed = std::make_shared<TileFeed>();
            feeds[id] = feed;
            // The real panel data reloads when the window moves; these feeds may too.
            overrides.push_back(overrideWith(panelDataProvider(PanelKey{dashboard.uid, id, tileSlug}),
                                             [feed, watchWindow = feedsWatchWindow](Ref ref) {
                                                 if (watchWindow)
                                                     (void)ref.watch(timeRangeProvider);
                                                 return tileFeedRun(feed);
                                             }));
        }
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        attachContainer(&qml.engine, container.get());
        panels = DashboardPanelList(std::make_shared<const QList<Panel>>(tileFlatPanels(dashboard)));
        uid = dashboard.uid;
    }

    int indexOf(int panelId) const
    {
        for (qsizetype i = 0; i < panels.list->size(); ++i) {
            if (panels.list->at(i).id == panelId)
                return static_cast<int>(i);
        }
        return -1;
    }

    // A tile view model made in C++.
    DashboardPanelTileModel *model(int panelId)
    {
        auto made = std::make_unique<DashboardPanelTileModel>();
        made->setSlug(tileSlug);
        made->setDashboardUid(uid);
        made->setPanels(panels);
        made->setPanelIndex(indexOf(panelId));
        made->attachTo(*container);
        models.push_back(std::move(made));
        return models.back().get();
    }

    // The tile shown in a window (`document` places it).
    QQuickItem *show(int panelId, const char *document = tileDocument, QSize size = QSize(320, 200))
    {
        QQuickItem *tile = qml.showSource(document, size,
                                          {{u"slug"_s, tileSlug},
                                           {u"dashboardUid"_s, uid},
                                           {u"panels"_s, QVariant::fromValue(panels)},
                                           {u"panelIndex"_s, indexOf(panelId)}});
        settle();
        return tile;
    }

    static DashboardPanelTileModel *modelOf(QQuickItem *tile)
    {
        return tile ? tile->findChild<DashboardPanelTileModel *>(u"korvo-panel-tile-model"_s) : nullptr;
    }

    static QQuickItem *rendererItem(QQuickItem *tile)
    {
        QQuickItem *loader = korvo::testing::QmlFixture::itemIn(tile, u"korvo-panel-tile-renderer"_s);
        return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
    }

    // The tile models made here and those of the tiles the window shows
    // (not those of hidden items, which hold their content).
    [[nodiscard]] QList<const DashboardPanelTileModel *> tileModels() const
    {
        QList<const DashboardPanelTileModel *> out;
        for (const auto &made : models)
            out.append(made.get());
        if (qml.window && qml.window->isVisible()) {
            const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
                if (!item->isVisible())
                    return;
                for (QObject *child : item->children()) {
                    if (const auto *model = qobject_cast<const DashboardPanelTileModel *>(child))
                        out.append(model);
                }
                for (QQuickItem *child : item->childItems())
                    collect(child);
            };
            collect(qml.window->contentItem());
        }
        return out;
    }

    // Runs until nothing is busy and no tile that can be seen waits its
    // turn for a renderer (a hidden window's tiles hold their content).
    void settle()
    {
        korvo::testing::settleUntilQuiet();
        korvo::testing::waitUntil(
            [&] {
                const QList<const DashboardPanelTileModel *> tiles = tileModels();
                return std::none_of(tiles.cbegin(), tiles.cend(),
                                    [](const DashboardPanelTileModel *tile) { return tile->holdsPendingContent(); });
            },
            u"the tiles to make their renderers"_s);
        korvo::testing::settleUntilQuiet();
    }

    bool exists(const detail::ProviderBase &provider) const { return container->exists(provider); }

    std::shared_ptr<korvo::testing::VirtualClock> clock = std::make_shared<korvo::testing::VirtualClock>(
        QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC));
    korvo::testing::QmlFixture qml{{.appFonts = true, .reduceMotion = true}};
    std::unique_ptr<ProviderContainer> container;
    std::map<int, std::shared_ptr<TileFeed>> feeds;
    bool feedsWatchWindow = false;
    DashboardPanelList panels;
    QString uid;
    std::vector<std::unique_ptr<DashboardPanelTileModel>> models;
    // Reporting is off until a test switches it on.
    korvo::testing::ReportRecorder reports;
};

} // namespace

TEST(PanelTileData, ReducesTheLoadToWhatTheTileShows)
{
    const PanelData held = tileData(0.2);
    const auto timeout = std::make_exception_ptr(QueryTimeoutException(u"Too long"_s, std::chrono::seconds(30)));
    const auto wrapped = asDependencyFailure(u"korvoQueryDataProvider"_s, timeout);
    const auto other = std::make_exception_ptr(std::runtime_error("boom"));
    const AsyncValue<PanelData> data = AsyncValue<PanelData>::data(held);

    struct Case {
        const char *name;
        AsyncValue<PanelData> state;
        bool hasError, showLoading, timedOut, hasValue;
    };
    const Case cases[] = {
        {"first load", AsyncValue<PanelData>::loading(), false, true, false, false},
        {"data", data, false, false, false, true},
        {"refresh after invalidation keeps the data shown", data.asLoading(false), false, false, false, true},
        {"reload after an input changed", data.asLoading(true), false, true, false, true},
        {"failure keeps the data", AsyncValue<PanelData>::errorAfter(data, other), true, false, false, true},
        {"time-out", AsyncValue<PanelData>::error(timeout), true, false, true, false},
        {"time-out through a watched provider", AsyncValue<PanelData>::error(wrapped), true, false, true, false},
        {"time-out refreshing", AsyncValue<PanelData>::error(timeout).asLoading(false), true, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PanelTileDataState state = reducePanelData(c.state);
        EXPECT_EQ(state.hasError, c.hasError);
        EXPECT_EQ(state.showLoading, c.showLoading);
        EXPECT_EQ(state.timeout != nullptr, c.timedOut);
        EXPECT_EQ(state.timeoutMessage(), c.timedOut ? std::optional<QString>(u"Too long"_s) : std::nullopt);
        EXPECT_EQ(state.value.has_value(), c.hasValue);
    }
    // The same frames give an equal state, so the tile does not rebuild.
    EXPECT_EQ(reducePanelData(data), reducePanelData(AsyncValue<PanelData>::data(held)));
    EXPECT_FALSE(reducePanelData(data) == reducePanelData(AsyncValue<PanelData>::data(tileData(0.3))));
}

TEST_F(PanelTileTest, ARowNeverFetchesAndShowsItsInterpolatedTitleWithZeroCounts)
{
    const Dashboard dashboard = tileDemoDashboard();
    start(dashboard, {200});
    DashboardPanelTileModel *row = model(200);
    settle();

    EXPECT_EQ(row->form(), DashboardPanelTileModel::Row);
    EXPECT_EQ(row->title(), u"Filter f2"_s);
    EXPECT_EQ(feeds[200]->fetches, 0);
    EXPECT_FALSE(exists(panelDataProvider(PanelKey{tileUid, 200, tileSlug})));
    EXPECT_EQ(row->input()->build().renderer, PanelRenderer::row);
    EXPECT_EQ(row->input()->build().sectionCounts, std::optional<SectionCounts>(SectionCounts{}));
    EXPECT_EQ(row->rendererSource(), panelKindComponents().componentFor(PanelRenderer::row));
}

TEST_F(PanelTileTest, ATextPanelIsNeverLoadingNorFailingAndFetchesNothing)
{
    start(tileDemoDashboard(), {28});
    QQuickItem *tile = show(28);
    ASSERT_TRUE(tile);
    DashboardPanelTileModel *text = modelOf(tile);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->form(), DashboardPanelTileModel::Text);
    EXPECT_EQ(feeds[28]->fetches, 0);
    EXPECT_FALSE(exists(panelDataProvider(PanelKey{tileUid, 28, tileSlug})));
    EXPECT_EQ(text->rendererSource(), panelKindComponents().componentFor(PanelRenderer::text));
    EXPECT_TRUE(rendererItem(tile));
    EXPECT_FALSE(qml.visibleItem(u"korvo-loading-tile"_s));
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-tile-error-card"_s));
}

TEST_F(PanelTileTest, AStatGoesFromLoadingToItsRendererAndNewFramesReachTheSameRenderer)
{
    start(tileDemoDashboard(), {21});
    QQuickItem *tile = show(21);
    ASSERT_TRUE(tile);
    DashboardPanelTileModel *stat = modelOf(tile);
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->form(), DashboardPanelTileModel::Loading);
    EXPECT_EQ(feeds[21]->fetches, 1);
    ASSERT_TRUE(qml.visibleItem(u"korvo-loading-tile"_s));
    EXPECT_EQ(qml.visibleItem(u"korvo-loading-tile"_s)->property("title").toString(), u"Differential pressure"_s);
    EXPECT_FALSE(rendererItem(tile));

    feeds[21]->answer(tileData(0.18));
    settle();
    EXPECT_EQ(stat->form(), DashboardPanelTileModel::Rendered);
    EXPECT_FALSE(qml.visibleItem(u"korvo-loading-tile"_s));
    QQuickItem *renderer = rendererItem(tile);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(stat->rendererSource(), panelKindComponents().componentFor(PanelRenderer::stat));
    EXPECT_TRUE(renderer->findChild<QObject *>(u"korvo-stat-model"_s));
    EXPECT_EQ(renderer->property("input").value<PanelInput *>(), stat->input());
    EXPECT_EQ(stat->input()->build().frames, tileFrames(0.18));
    EXPECT_EQ(stat->input()->build().renderer, PanelRenderer::stat);
    ASSERT_TRUE(stat->input()->build().theme);

    // A refresh keeps the renderer on screen and hands it the new frames.
    container->invalidate(panelDataProvider(PanelKey{tileUid, 21, tileSlug}));
    settle();
    EXPECT_EQ(feeds[21]->fetches, 2);
    EXPECT_EQ(stat->form(), DashboardPanelTileModel::Rendered);
    feeds[21]->answer(tileData(0.27));
    settle();
    EXPECT_EQ(rendererItem(tile), renderer);
    EXPECT_EQ(stat->input()->build().frames, tileFrames(0.27));
}

TEST_F(PanelTileTest, FirstAnswersWaitTheirTurnForARendererAndATileOrContainerGoneMeanwhileIsSkipped)
{
    const Dashboard dashboard = tileDemoDashboard();
    start(dashboard, {21, 22, 23});
    std::vector<DashboardPanelTileModel *> tiles{model(21), model(22), model(23)};
    settle();
    // Turns until every tile holds its answer, before the renderers' turn.
    const auto answerAll = [&](double value) {
        for (int id : {21, 22, 23})
            feeds[id]->answer(tileData(value));
        for (int turn = 0; turn < 50; ++turn) {
            if (std::all_of(tiles.begin(), tiles.end(), [](auto *t) { return t->holdsPendingContent(); }))
                return true;
            QCoreApplication::sendPostedEvents();
        }
        return false;
    };
    ASSERT_TRUE(answerAll(0.18));
    for (auto *t : tiles)
        EXPECT_EQ(t->form(), DashboardPanelTileModel::Loading);

    // One tile goes while it waits; the others draw.
    models.erase(models.begin() + 1);
    settle();
    EXPECT_EQ(tiles[0]->form(), DashboardPanelTileModel::Rendered);
    EXPECT_EQ(tiles[2]->form(), DashboardPanelTileModel::Rendered);
    EXPECT_FALSE(tiles[0]->holdsPendingContent());
    EXPECT_EQ(tiles[0]->input()->build().frames, tileFrames(0.18));

    // A tile made once its answer is known draws at once.
    DashboardPanelTileModel *late = model(21);
    EXPECT_EQ(late->form(), DashboardPanelTileModel::Rendered);
    EXPECT_FALSE(late->holdsPendingContent());

    // The container goes while new tiles wait: their turn passes them by.
    models.clear();
    start(dashboard, {21, 22, 23});
    tiles = {model(21), model(22), model(23)};
    settle();
    ASSERT_TRUE(answerAll(0.3));
    attachContainer(&qml.engine, nullptr);
    container.reset();
    settle();
    for (auto *t : tiles) {
        EXPECT_EQ(t->form(), DashboardPanelTileModel::Loading);
        EXPECT_FALSE(t->holdsPendingContent());
    }
}

// The data keeps coming while the tile cannot be seen (its window hidden, or
// its page: a shell branch not shown keeps its last page); the tile holds the
// latest and takes it once it can be seen, with the same renderer.
TEST_F(PanelTileTest, AnswersWhileTheTileCannotBeSeenWaitAndTheLatestShowsWhenItCanAgain)
{
    for (const bool pageHidden : {false, true}) {
        SCOPED_TRACE(pageHidden ? "page hidden" : "window hidden");
        start(tileDemoDashboard(), {21});
        QQuickItem *page = pageHidden ? show(21, keptPageDocument) : nullptr;
        QQuickItem *tile = pageHidden ? korvo::testing::QmlFixture::itemIn(page, u"kept-tile"_s) : show(21);
        DashboardPanelTileModel *stat = modelOf(tile);
        ASSERT_TRUE(stat);
        feeds[21]->answer(tileData(0.18));
        settle();
        ASSERT_EQ(stat->form(), DashboardPanelTileModel::Rendered);
        QQuickItem *renderer = rendererItem(tile);

        pageHidden ? page->setVisible(false) : qml.window->hide();
        for (double value : {0.21, 0.27}) {
            container->invalidate(panelDataProvider(PanelKey{tileUid, 21, tileSlug}));
            settle();
            feeds[21]->answer(tileData(value));
            settle();
        }
        EXPECT_EQ(feeds[21]->fetches, 3); // the data path ran
        EXPECT_TRUE(stat->holdsPendingContent());
        EXPECT_EQ(stat->input()->build().frames, tileFrames(0.18));

        pageHidden ? page->setVisible(true) : qml.window->show();
        ASSERT_TRUE(korvo::testing::waitUntil([&] { return !stat->holdsPendingContent(); }, u"the shown tile to take its content"_s));
        EXPECT_EQ(stat->input()->build().frames, tileFrames(0.27));
        EXPECT_EQ(rendererItem(tile), renderer);
    }
}

TEST_F(PanelTileTest, AFailedQueryShowsTheErrorCardWhoseRetryLoadsAgain)
{
    start(tileDemoDashboard(), {22});
    QQuickItem *tile = show(22);
    ASSERT_TRUE(tile);
    DashboardPanelTileModel *gauge = modelOf(tile);
    feeds[22]->fail(std::make_exception_ptr(std::runtime_error("connection reset")));
    settle();

    EXPECT_EQ(gauge->form(), DashboardPanelTileModel::Error);
    QQuickItem *card = qml.visibleItem(u"korvo-panel-tile-error-card"_s);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("title").toString(), u"Filtered turbidity"_s);
    EXPECT_FALSE(card->property("dense").toBool());
    EXPECT_TRUE(card->property("showTitle").toBool());
    QQuickItem *message = qml.visibleItem(u"korvo-panel-error-message"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(), u"Data unavailable"_s);
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-report"_s));
    QQuickItem *retry = qml.visibleItem(u"korvo-panel-retry"_s);
    ASSERT_TRUE(retry);

    qml.click(retry);
    settle();
    EXPECT_EQ(feeds[22]->fetches, 2);
    feeds[22]->answer(tileData(0.12));
    settle();
    EXPECT_EQ(gauge->form(), DashboardPanelTileModel::Rendered);
    EXPECT_EQ(gauge->rendererSource(), panelKindComponents().componentFor(PanelRenderer::gauge));
}

// A panel the reader refused draws its error card, naming what could not
// be read, in its place; it loads nothing and offers no retry. The panels
// beside it draw as usual.
TEST_F(PanelTileTest, ARefusedPanelShowsWhatCouldNotBeReadAndLoadsNothing)
{
    Dashboard dashboard = tileDemoDashboard();
    QJsonObject broken = tilePanelOf(dashboard, 22).toJson();
    QJsonObject grid = broken[u"gridPos"_s].toObject();
    grid[u"w"_s] = u"wide"_s;
    broken[u"gridPos"_s] = grid;
    const Panel refused = Panel::fromListElement(broken, nullptr);
    ASSERT_TRUE(refused.refused.has_value());
    bool replaced = false;
    for (Panel &panel : dashboard.panels) {
        if (panel.id == 22) {
            panel = refused;
            replaced = true;
        }
        if (panel.panels) {
            for (Panel &child : *panel.panels) {
                if (child.id == 22) {
                    child = refused;
                    replaced = true;
                }
            }
        }
    }
    ASSERT_TRUE(replaced);
    start(dashboard, {22});
    QQuickItem *tile = show(22);
    ASSERT_TRUE(tile);
    DashboardPanelTileModel *model = modelOf(tile);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->form(), DashboardPanelTileModel::Error);
    EXPECT_FALSE(model->canRetry());
    EXPECT_EQ(model->title(), u"Filtered turbidity"_s);
    QQuickItem *message = qml.visibleItem(u"korvo-panel-error-message"_s);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->property("text").toString(),
              u"This panel's settings can't be read; ask whoever keeps this dashboard to check them"_s);
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-retry"_s));
    EXPECT_EQ(feeds[22]->fetches, 0);
    EXPECT_FALSE(exists(panelDataProvider(PanelKey{tileUid, 22, tileSlug})));
}

// A table whose one override does not read draws without it, and leaving the
// page with it on screen is safe.
TEST_F(PanelTileTest, ATableWithAnUnreadableOverrideDrawsAndLeavesSafely)
{
    const Dashboard dashboard = Dashboard::fromJson(QJsonDocument::fromJson(R"({"uid": "tables", "title": "Tables",
      "panels": [{"type": "table", "id": 5, "title": "Filter dp", "gridPos": {"h": 8, "w": 12, "x": 0, "y": 0},
        "targets": [{"refId": "A", "rawSql": "SELECT 1"}],
        "fieldConfig": {"defaults": {"unit": "bar"},
          "overrides": [{"matcher": {"id": "byName", "options": "value"},
                         "properties": [{"id": "color", "value": {"fixedColor": "red"}}]}]}}]})")
                                                        .object());
    ASSERT_EQ(dashboard.panels.size(), 1);
    start(dashboard, {5});
    QQuickItem *tile = show(5);
    ASSERT_TRUE(tile);
    feeds[5]->answer(tileData(0.2));
    settle();
    DashboardPanelTileModel *table = modelOf(tile);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->form(), DashboardPanelTileModel::Rendered);
    EXPECT_EQ(table->input()->build().renderer, PanelRenderer::table);
    EXPECT_TRUE(table->input()->build().panel.fieldConfig->overrides.isEmpty());
    ASSERT_TRUE(rendererItem(tile));
    EXPECT_TRUE(qml.visibleItem(u"korvo-panel-surface"_s));
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-error"_s));

    // New frames, then the page goes.
    container->invalidate(panelDataProvider(PanelKey{u"tables"_s, 5, tileSlug}));
    settle();
    feeds[5]->answer(tileData(0.3));
    settle();
    qml.clear();
    settle();
}

TEST_F(PanelTileTest, APinnedTimeOutKeepsTheErrorCardWithItsMessageWhileReloading)
{
    for (const bool pinned : {true, false}) {
        SCOPED_TRACE(pinned ? "pinned" : "not pinned");
        feedsWatchWindow = true;
        start(tileDemoDashboard(), {21});
        const PanelKey key{tileUid, 21, tileSlug};
        const std::shared_ptr<TileFeed> feed = feeds[21];
        DashboardPanelTileModel *stat = model(21);
        settle();
        feed->fail(std::make_exception_ptr(
            QueryTimeoutException(u"This range took too long to load. Try again shortly."_s, std::chrono::seconds(30))));
        settle();
        ASSERT_EQ(stat->form(), DashboardPanelTileModel::Error);
        EXPECT_EQ(stat->errorMessage().toString(), u"This range took too long to load. Try again shortly."_s);

        if (pinned) {
            const TimeRange window = container->read(timeRangeProvider);
            container->read(queryPinsProvider)->pin(LoadKey(key), window, std::chrono::seconds(30));
        }
        container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(6));
        settle();
        EXPECT_EQ(feed->fetches, 2);
        EXPECT_EQ(stat->form(), pinned ? DashboardPanelTileModel::Error : DashboardPanelTileModel::Loading);
        if (pinned) {
            EXPECT_EQ(stat->errorMessage().toString(), u"This range took too long to load. Try again shortly."_s);
        }
        models.clear();
        container.reset();
    }
}

TEST_F(PanelTileTest, TitlesFollowTheDashboardVariablesOnlyWhenItHasAny)
{
    Dashboard dashboard = tileDemoDashboard();
    Dashboard plain = dashboard;
    plain.templating.clear();
    // Without variables a dollar sign stays as written and the selections are
    // not watched. The row's tallies load every single-value panel: feed them all.
    QList<int> singleValue;
    for (const SummaryPanel &entry : summaryPanels(plain))
        singleValue.append(entry.panel.id);
    start(plain, singleValue);
    DashboardPanelTileModel *row = model(200);
    settle();
    EXPECT_EQ(row->title(), u"Filter $filter"_s);
    EXPECT_FALSE(exists(variableStateProvider(SiteDashboardKey{tileSlug, tileUid})));
    models.clear();
    container.reset();

    start(dashboard, {21});
    row = model(200);
    settle();
    EXPECT_EQ(row->title(), u"Filter f2"_s);
    container->read(variableStateProvider(SiteDashboardKey{tileSlug, tileUid}).notifier())
        .setVariable(u"filter"_s, u"f3"_s);
    settle();
    EXPECT_EQ(row->title(), u"Filter f3"_s);

    // The description goes through the variables too; every other field stays.
    Panel described = tilePanelOf(dashboard, 21);
    described.title = u"dP $filter ($agg)"_s;
    described.description = u"Across $filter"_s;
    const PanelTileContent content = container->read(
        panelTileContentProvider(PanelTileKey{tileSlug, tileUid, described}));
    Panel expected = described;
    expected.title = u"dP f3 (avg)"_s;
    expected.description = u"Across f3"_s;
    EXPECT_EQ(content.panel, expected);
}

TEST_F(PanelTileTest, TitlesAndDescriptionsReadChoicesAsPlainText)
{
    Dashboard dashboard = tileDemoDashboard();
    TemplateVariable pumps;
    pumps.name = u"pumps"_s;
    pumps.type = u"query"_s;
    pumps.query = u"SELECT name FROM pumps"_s;
    pumps.multi = true;
    pumps.includeAll = true;
    pumps.current = u"$__all"_s;
    dashboard.templating.append(pumps);
    start(dashboard, {21});
    // A shown tile keeps the selections alive.
    (void)model(21);
    settle();

    Panel described = tilePanelOf(dashboard, 21);
    described.title = u"Flow $pumps"_s;
    described.description = u"Across ${pumps}"_s;
    const auto read = [&] {
        return container->read(panelTileContentProvider(PanelTileKey{tileSlug, tileUid, described})).panel;
    };
    EXPECT_EQ(read().title, u"Flow All"_s);
    EXPECT_EQ(read().description, u"Across All"_s);

    container->read(variableStateProvider(SiteDashboardKey{tileSlug, tileUid}).notifier())
        .setVariable(u"pumps"_s, u"Pump 1,Pump 2"_s);
    settle();
    EXPECT_EQ(read().title, u"Flow Pump 1, Pump 2"_s);
    EXPECT_EQ(read().description, u"Across Pump 1, Pump 2"_s);
}

TEST_F(PanelTileTest, OnlyAStateTimelineFollowsTheMovingWindow)
{
    start(tileDemoDashboard(), {21, 25});
    DashboardPanelTileModel *stat = model(21);
    DashboardPanelTileModel *timeline = model(25);
    settle();
    feeds[21]->answer(tileData(0.2));
    feeds[25]->answer(tileData(1));
    settle();
    const TimeRange before = container->read(timeRangeProvider);
    ASSERT_EQ(timeline->input()->build().timeRange, std::optional<TimeRange>(before));

    container->read(timeRangeProvider.notifier()).setRelative(std::chrono::hours(6));
    settle();
    const TimeRange after = container->read(timeRangeProvider);
    ASSERT_FALSE(after == before);
    EXPECT_EQ(timeline->input()->build().timeRange, std::optional<TimeRange>(after));
    EXPECT_EQ(stat->form(), DashboardPanelTileModel::Rendered);
    EXPECT_EQ(feeds[21]->fetches, 1);
    EXPECT_EQ(container->read(panelTileContentProvider(PanelTileKey{tileSlug, tileUid, tilePanelOf(tileDemoDashboard(), 21)}))
                  .timeRange,
              before);
}

TEST_F(PanelTileTest, TheLoadingTileNotesALongRangeAfterThirtySecondsOnly)
{
    start(tileDemoDashboard(), {21});
    QQuickItem *tile = show(21);
    ASSERT_TRUE(tile);
    auto *loading = tile->findChild<LoadingTileModel *>(u"korvo-loading-tile-model"_s);
    ASSERT_TRUE(loading);
    QQuickItem *chrome = qml.visibleItem(u"korvo-loading-tile"_s);
    ASSERT_TRUE(chrome);
    EXPECT_TRUE(chrome->property("isLoading").toBool());
    EXPECT_FALSE(chrome->property("hasError").toBool());
    EXPECT_FALSE(chrome->property("dense").toBool());
    EXPECT_TRUE(chrome->property("showTitle").toBool());
    EXPECT_FALSE(chrome->property("loadingLabel").isValid());

    clock->advance(LoadingTileModel::slowAfterMs - 1);
    qml.settle();
    EXPECT_FALSE(loading->slow());
    EXPECT_FALSE(chrome->property("loadingLabel").isValid());
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-loading-label"_s));

    clock->advance(1);
    qml.settle();
    EXPECT_TRUE(loading->slow());
    EXPECT_EQ(chrome->property("loadingLabel").toString(), u"Still loading \u2014 this is a long range\u2026"_s);
    QQuickItem *label = qml.visibleItem(u"korvo-panel-loading-label"_s);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("text").toString(), u"Still loading \u2014 this is a long range\u2026"_s);

    // Going away stops the timer of a tile that has not fired yet.
    const int before = clock->pendingTimers();
    auto fresh = std::make_unique<LoadingTileModel>();
    fresh->attachTo(*container);
    EXPECT_TRUE(fresh->timerActive());
    EXPECT_EQ(clock->pendingTimers(), before + 1);
    fresh.reset();
    EXPECT_EQ(clock->pendingTimers(), before);
}

namespace {

constexpr const char *tileRowDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering
import Korvo.DashboardViewer
import Korvo.DashboardState

Rectangle {
    id: root
    property string slug
    property string dashboardUid
    property dashboardPanelList panels
    property var indices: []
    readonly property real tileWidth: (width - 24 - 36) / 4
    color: Fernlo.colors.background

    InstrumentPresentationScope {
        anchors.fill: parent
        Column {
            x: 12
            y: 12
            spacing: 12
            DashboardPanelTile {
                width: root.width - 24
                height: 44
                slug: root.slug
                dashboardUid: root.dashboardUid
                panels: root.panels
                panelIndex: root.indices[0]
            }
            Row {
                spacing: 12
                Repeater {
                    model: 4
                    DashboardPanelTile {
                        required property int index
                        width: root.tileWidth
                        height: 190
                        slug: root.slug
                        dashboardUid: root.dashboardUid
                        panels: root.panels
                        panelIndex: root.indices[index + 1]
                    }
                }
            }
        }
    }
}
)";

} // namespace

// Pictures of a row of the filtration dashboard: loading, a server time-out,
// rendered tiles, the long-range note, and every tile rendered.
TEST_F(PanelTileTest, PicturesOfAFiltrationRowInEachForm)
{
    for (const auto mode : {ds::AppearanceMode::dark, ds::AppearanceMode::light}) {
        const QString suffix = mode == ds::AppearanceMode::dark ? u"dark"_s : u"light"_s;
        start(tileDemoDashboard(), {21, 22, 23, 24}, mode);
        const QVariantList indices{indexOf(200), indexOf(21), indexOf(22), indexOf(23), indexOf(24)};
        QQuickItem *root = qml.showSource(tileRowDocument, QSize(1100, 290),
                                          {{u"slug"_s, tileSlug},
                                           {u"dashboardUid"_s, uid},
                                           {u"panels"_s, QVariant::fromValue(panels)},
                                           {u"indices"_s, indices}});
        ASSERT_TRUE(root);
        ds::Fernlo::of(root)->setAppearance(mode);
        settle();
        feeds[22]->fail(std::make_exception_ptr(
            QueryTimeoutException(u"This range took too long to load. Try again shortly."_s, std::chrono::seconds(30))));
        feeds[23]->answer(tileData(50.5));
        feeds[24]->answer(tileData(8.2));
        settle();
        qml.picture(u"png-tile"_s, u"filtration-mixed-"_s + suffix);

        clock->advance(LoadingTileModel::slowAfterMs);
        settle();
        EXPECT_TRUE(qml.visibleItem(u"korvo-panel-loading-label"_s));
        qml.picture(u"png-tile"_s, u"filtration-slow-"_s + suffix);

        feeds[21]->answer(tileData(0.31));
        container->invalidate(panelDataProvider(PanelKey{tileUid, 22, tileSlug}));
        settle();
        feeds[22]->answer(tileData(0.12));
        settle();
        EXPECT_FALSE(qml.visibleItem(u"korvo-loading-tile"_s));
        EXPECT_FALSE(qml.visibleItem(u"korvo-panel-tile-error-card"_s));
        qml.picture(u"png-tile"_s, u"filtration-rendered-"_s + suffix);

        qml.clear();
        attachContainer(&qml.engine, nullptr);
        container.reset();
        feeds.clear();
    }
}

namespace {

// A tile too small for any sentence (the error face's tight form), with room
// around it for the pointer to leave.
constexpr const char *smallTileDocument = R"(
import QtQuick
import Korvo.DashboardViewer
import Korvo.DashboardState

Item {
    property alias slug: small.slug
    property alias dashboardUid: small.dashboardUid
    property alias panels: small.panels
    property alias panelIndex: small.panelIndex
    DashboardPanelTile {
        id: small
        width: 150
        height: 64
    }
}
)";

Dashboard tileRefusedAndUnmappedDashboard()
{
    return Dashboard::fromJson(QJsonDocument::fromJson(R"({"uid": "odd", "title": "Odd", "panels": [
        {"type": "stat", "id": 1, "title": "Drum level", "gridPos": {"h": 2, "w": 4, "x": 0, "y": 0},
         "targets": [{"refId": "A", "expr": "drum_level"}]},
        {"type": "stat", "id": 2, "title": "Pump state", "gridPos": {"h": 4, "w": 6, "x": 4, "y": 0},
         "targets": [{"refId": "A", "rawSql": "SELECT 1"}],
         "fieldConfig": {"defaults": {"mappings": [{"id": 0, "type": 1, "value": "1", "text": "Running"}]},
                         "overrides": []}}]})").object());
}

} // namespace

// A failed tile too small for its sentence still shows the error glyph, and
// gives its reason as a person reaches for it: on hover, and on a press.
TEST_F(PanelTileTest, ASmallFailedTileGivesItsReasonOnHoverAndPress)
{
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};
    const Dashboard dashboard = tileRefusedAndUnmappedDashboard();
    start(dashboard, {});
    QQuickItem *tile = qml.showSource(smallTileDocument, QSize(300, 160),
                                      {{u"slug"_s, tileSlug},
                                       {u"dashboardUid"_s, uid},
                                       {u"panels"_s, QVariant::fromValue(panels)},
                                       {u"panelIndex"_s, indexOf(1)}});
    settle();
    ASSERT_TRUE(tile);
    ASSERT_EQ(modelOf(tile)->form(), DashboardPanelTileModel::Error);
    const QString reason = u"This panel's query isn't one this site can run"_s;
    // No room for the sentence: the glyph shows instead of an empty line.
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-error-message"_s));
    QQuickItem *glyph = qml.visibleItem(u"korvo-panel-error-glyph-tight"_s);
    ASSERT_TRUE(glyph);
    EXPECT_GT(glyph->width(), 0);
    qml.picture(u"png-panel-tile"_s, u"tile-refused-small-dark"_s);

    qml.hover(glyph);
    EXPECT_TRUE(qml.tooltipTexts().isEmpty());
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return qml.tooltipTexts().contains(reason); }, u"the reason on hover"_s));

    // The pointer leaves (the tooltip goes), then a press on the tile.
    qml.hover(QPointF(290, 150));
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return qml.tooltipTexts().isEmpty(); }, u"the tooltip to go"_s));
    qml.click(glyph);
    QQuickItem *pressed = nullptr;
    EXPECT_TRUE(korvo::testing::waitUntil(
        [&] { return (pressed = qml.visibleItem(u"korvo-panel-error-reason-text"_s)) != nullptr; },
        u"the reason on press"_s));
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->property("text").toString(), reason);
    // A refused panel has nothing to try again.
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-error-reason-retry"_s));
}

// A panel whose mapping list does not read is drawn without it, and its
// corner says so: on hover, and on a press.
TEST_F(PanelTileTest, APanelDrawnWithoutItsMappingsSaysSo)
{
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};
    const Dashboard dashboard = tileRefusedAndUnmappedDashboard();
    start(dashboard, {2});
    QQuickItem *tile = show(2);
    ASSERT_TRUE(tile);
    feeds[2]->answer(tileData(1));
    settle();
    DashboardPanelTileModel *model = modelOf(tile);
    ASSERT_EQ(model->form(), DashboardPanelTileModel::Rendered);
    const QString reason =
        u"This panel is drawn without its value mappings: they can't be read, so values show unmapped"_s;
    EXPECT_EQ(model->drawnWithout(), reason);
    QQuickItem *mark = qml.visibleItem(u"korvo-panel-tile-without"_s);
    ASSERT_TRUE(mark);
    qml.picture(u"png-panel-tile"_s, u"tile-without-mappings-dark"_s);

    qml.hover(mark);
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return qml.tooltipTexts().contains(reason); }, u"the reason on hover"_s));
    qml.hover(QPointF(10, 190));
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return qml.tooltipTexts().isEmpty(); }, u"the tooltip to go"_s));
    qml.click(mark);
    EXPECT_TRUE(korvo::testing::waitUntil(
        [&] { return qml.visibleItem(u"korvo-panel-tile-without-text"_s) != nullptr; }, u"the reason on press"_s));

    // A panel drawn whole has no mark.
    qml.clear();
    start(tileDemoDashboard(), {21});
    QQuickItem *whole = show(21);
    feeds[21]->answer(tileData(0.18));
    settle();
    ASSERT_EQ(modelOf(whole)->form(), DashboardPanelTileModel::Rendered);
    EXPECT_TRUE(modelOf(whole)->drawnWithout().isEmpty());
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-tile-without"_s));
}

// One long press on a data tile files one report on its panel, and the
// press is not also the tile's tap: the small failed tile, whose tap opens
// its reason, stays closed. A tap afterwards still opens the reason and
// reports nothing.
TEST_F(PanelTileTest, ALongPressReportsThePanelOnceAndIsNotAlsoTheTilesTap)
{
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};
    start(tileRefusedAndUnmappedDashboard(), {});
    reports.setSuppressed(*container, false);
    QQuickItem *tile = show(1, smallTileDocument, QSize(300, 160));
    ASSERT_TRUE(tile);
    QQuickItem *glyph = qml.visibleItem(u"korvo-panel-error-glyph-tight"_s);
    ASSERT_TRUE(glyph);
    const QPoint at = glyph->mapToScene(QPointF(glyph->width() / 2, glyph->height() / 2)).toPoint();
    const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval();

    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, at);
    delays.advance(hold - 1);
    qml.settle();
    EXPECT_TRUE(reports.opened().empty()) << "not held long enough yet";
    delays.advance(1);
    qml.settle();
    ASSERT_EQ(reports.panels(), (std::vector<std::optional<qint64>>{1}));
    EXPECT_EQ(reports.opened().front().context.data(), qml.item(u"korvo-panel-tile-long-press"_s));
    // QTest stamps the release a moment after the press, so Qt's own
    // handlers would count it a tap.
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, at);
    delays.advance(hold);
    qml.settle();
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-error-reason-text"_s)) << "the long press is not also a tap";
    EXPECT_EQ(reports.opened().size(), 1u);

    qml.click(glyph);
    EXPECT_TRUE(korvo::testing::waitUntil(
        [&] { return qml.visibleItem(u"korvo-panel-error-reason-text"_s) != nullptr; }, u"the reason on a tap"_s));
    EXPECT_EQ(reports.opened().size(), 1u);

    // Reporting goes off halfway through a hold (a demo session starts):
    // the hold comes to nothing.
    QTest::keyClick(qml.window.get(), Qt::Key_Escape);
    qml.settle();
    QTest::mousePress(qml.window.get(), Qt::LeftButton, {}, at);
    delays.advance(hold / 2);
    reports.setSuppressed(*container, true);
    qml.settle();
    delays.advance(hold);
    qml.settle();
    QTest::mouseRelease(qml.window.get(), Qt::LeftButton, {}, at);
    qml.settle();
    EXPECT_EQ(reports.opened().size(), 1u);
}

// While reporting is off a long press does what the tile does and nothing
// more; rows and text panels never take a long press; the error card's
// report action follows the switch and reports its panel.
TEST_F(PanelTileTest, ReportingOffRowsAndTextPanelsTakeNoLongPressAndTheErrorCardReports)
{
    korvo::testing::VirtualClock delays;
    korvo::testing::DelayTimersOn delayTimers{delays};
    const auto longPress = [&](QQuickItem *item) {
        korvo::testing::longPress(qml.window.get(), item, delays, [&] { qml.settle(); });
    };

    start(tileRefusedAndUnmappedDashboard(), {});
    QQuickItem *tile = show(1, smallTileDocument, QSize(300, 160));
    ASSERT_TRUE(tile);
    EXPECT_FALSE(qml.visibleItem(u"long-press-recogniser"_s)) << "no recogniser while reporting is off";
    longPress(qml.visibleItem(u"korvo-panel-error-glyph-tight"_s));
    EXPECT_TRUE(reports.opened().empty());
    EXPECT_TRUE(korvo::testing::waitUntil(
        [&] { return qml.visibleItem(u"korvo-panel-error-reason-text"_s) != nullptr; }, u"the tile's own reason"_s));

    // Rows and text panels, with reporting on.
    qml.clear();
    start(tileDemoDashboard(), {28});
    reports.setSuppressed(*container, false);
    for (int id : {28, 200}) {
        QQuickItem *shown = show(id);
        ASSERT_TRUE(shown);
        QQuickItem *wrap = qml.item(u"korvo-panel-tile-long-press"_s);
        ASSERT_TRUE(wrap);
        EXPECT_FALSE(wrap->property("active").toBool()) << "panel " << id;
        EXPECT_FALSE(qml.visibleItem(u"long-press-recogniser"_s)) << "panel " << id;
        longPress(shown);
        EXPECT_TRUE(reports.opened().empty()) << "panel " << id;
    }

    // The error card of a refused panel (nothing to try again, so room for
    // the report action): a report action while reporting is on.
    qml.clear();
    start(tileRefusedAndUnmappedDashboard(), {});
    reports.setSuppressed(*container, true);
    QQuickItem *refused = show(1);
    ASSERT_TRUE(refused);
    ASSERT_EQ(modelOf(refused)->form(), DashboardPanelTileModel::Error);
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-report"_s));
    reports.setSuppressed(*container, false);
    settle();
    QQuickItem *report = qml.visibleItem(u"korvo-panel-report"_s);
    ASSERT_TRUE(report);
    qml.click(report);
    EXPECT_EQ(reports.panels(), (std::vector<std::optional<qint64>>{1}));
    EXPECT_TRUE(qml.visibleItem(u"long-press-recogniser"_s)) << "a failed data panel takes the long press";
    reports.setSuppressed(*container, true);
    settle();
    EXPECT_FALSE(qml.visibleItem(u"korvo-panel-report"_s));
    EXPECT_FALSE(qml.visibleItem(u"long-press-recogniser"_s));
}

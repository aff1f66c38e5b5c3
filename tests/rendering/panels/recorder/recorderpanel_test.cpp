// The recorder tile: its legend rules, the seed bucket it pans in, the
// "No data" face, the instrument only inside a dashboard grid, a person
// tapping it (the full-screen request with its loaders) and the legend row
// scrolled and hovered.
#include "design_system/theme/fernlo.h"
#include "rendering/panels/panelinput.h"
#include "rendering/panels/recorder/recorderfullscreenmodel.h"
#include "rendering/panels/recorder/recordertrendmodel.h"
#include "rendering/recorder/recorderchartstate.h"
#include "rendering/panels/recorder/recordertrendrules.h"
#include "rendering/recorder/recordermapping.h"

#include "http/spin.h"
#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <array>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

constexpr qint64 t0 = 1'765'000'000'000;

RecorderSeries penAt(std::initializer_list<qint64> times, bool setpoint = false)
{
    std::vector<RecorderPoint> points;
    for (const qint64 t : times)
        points.push_back(RecorderPoint{t, 1.0});
    RecorderSeries pen;
    pen.points = RecorderPoints(std::move(points));
    pen.isSetpoint = setpoint;
    return pen;
}

Panel panelWithOptions(const char *optionsJson)
{
    Panel panel;
    panel.type = u"timeseries"_s;
    panel.options = QJsonDocument::fromJson(optionsJson).object();
    return panel;
}

TEST(RecorderTrendRules, TheLegendShowsForMoreThanOnePenUnlessTheOptionHidesIt)
{
    const QList<RecorderSeries> one{penAt({t0})};
    const QList<RecorderSeries> penAndSetpoint{penAt({t0}), penAt({t0}, true)};
    const struct {
        const char *options;
        const QList<RecorderSeries> &pens;
        bool shown;
    } cases[] = {
        {R"({"legend": {"showLegend": true, "displayMode": "list"}})", one, false},
        {R"({"legend": {"showLegend": true, "displayMode": "list"}})", penAndSetpoint, true},
        {R"({})", penAndSetpoint, true},
        {R"({"legend": "list"})", penAndSetpoint, true},
        {R"({"legend": {"showLegend": false}})", penAndSetpoint, false},
        {R"({"legend": {"displayMode": "hidden"}})", penAndSetpoint, false},
        {R"({"legend": {"showLegend": "false"}})", penAndSetpoint, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recorderLegendVisible(panelWithOptions(c.options), c.pens), c.shown) << c.options;
}

TEST(RecorderTrendRules, TheLegendShowsLastValuesOnlyForALastCalc)
{
    const struct {
        const char *options;
        bool showsLast;
    } cases[] = {
        {R"({"legend": {"calcs": ["mean", "lastNotNull"]}})", true},
        {R"({"legend": {"calcs": ["last"]}})", true},
        {R"({"legend": {"calcs": ["mean", "max"]}})", false},
        {R"({"legend": {"calcs": "lastNotNull"}})", false},
        {R"({"legend": ["lastNotNull"]})", false},
        {R"({})", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(recorderLegendShowsLast(panelWithOptions(c.options)), c.showsLast) << c.options;
}

TEST(RecorderTrendRules, TheSeedBucketIsTheCommonestSpacingSeenThreeTimes)
{
    const qint64 m = 60'000;
    const struct {
        const char *name;
        QList<RecorderSeries> pens;
        std::optional<std::int64_t> bucket;
    } cases[] = {
        {"five a minute apart, then a gap", {penAt({t0, t0 + m, t0 + 2 * m, t0 + 3 * m, t0 + 4 * m, t0 + 6 * m})}, m},
        {"three samples: the spacing occurs twice", {penAt({t0, t0 + m, t0 + 2 * m})}, std::nullopt},
        {"counted over all pens, setpoints too",
         {penAt({t0, t0 + m, t0 + 2 * m}), penAt({t0, t0 + m}, true)}, m},
        {"a tie goes to the spacing seen first",
         {penAt({t0, t0 + 2 * m, t0 + 4 * m, t0 + 6 * m, t0 + 7 * m, t0 + 8 * m, t0 + 9 * m})}, 2 * m},
        {"a tie goes to the spacing seen first, the other way",
         {penAt({t0, t0 + m, t0 + 2 * m, t0 + 3 * m, t0 + 5 * m, t0 + 7 * m, t0 + 9 * m})}, m},
        {"repeated and backward times count for nothing", {penAt({t0, t0, t0, t0, t0 - m, t0 - 2 * m})}, std::nullopt},
        {"no pens", {}, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(seedBucketMs(c.pens), c.bucket) << c.name;
}

// A tile's feeds, recording what they are asked.
class ScriptedHistoryLoader : public RecorderHistoryLoader {
public:
    QList<RecorderHistoryFrames> windows;
    QCoro::Task<QList<RecorderHistoryFrames>> load() override
    {
        QList<RecorderHistoryFrames> result = windows;
        co_return result;
    }
};

class ScriptedPanFeed : public RecorderPanFeed {
public:
    QList<DataFrame> chunk;
    std::vector<std::array<qint64, 4>> asked;
    // The floor's answer; every chunk fails (offline) when set.
    qint64 floorMs = t0 - 86'400'000;
    bool offline = false;
    [[nodiscard]] qint64 endMs() const override { return t0 + 3'600'000; }
    QCoro::Task<qint64> floor() override
    {
        const qint64 answer = floorMs;
        co_return answer;
    }
    QCoro::Task<QList<DataFrame>> fetchChunk(qint64 index, qint64 startMs, qint64 endMs, qint64 bucketMs) override
    {
        asked.push_back({index, startMs, endMs, bucketMs});
        if (offline)
            throw std::runtime_error("offline");
        QList<DataFrame> result = chunk;
        co_return result;
    }
};

// Two flow meters and a setpoint series, a minute apart; `values` false
// leaves every number null.
QList<DataFrame> flowFrames(int samples = 8, bool values = true, qint64 start = t0)
{
    FieldValues times(true);
    FieldValues a;
    FieldValues b;
    FieldValues sp;
    for (int i = 0; i < samples; ++i) {
        times.appendNumber(double(start + i * 60'000));
        if (values) {
            a.appendNumber(40 + i);
            b.appendNumber(20 - i * 0.5);
            sp.appendNumber(45);
        } else {
            a.appendNull();
            b.appendNull();
            sp.appendNull();
        }
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(u"inlet.flow"_s, FieldType::number, a),
                       Field(u"outlet.flow"_s, FieldType::number, b),
                       Field(u"inlet.flow_sp"_s, FieldType::number, sp)},
                      u"A"_s, u"A"_s)};
}

constexpr auto flowPanelJson = R"({"type": "timeseries", "id": 47, "title": "Inlet and outlet flow",
  "gridPos": {"h": 8, "w": 12, "x": 0, "y": 0},
  "fieldConfig": {"defaults": {"unit": "suffix: m³/h", "decimals": 1},
    "overrides": [{"matcher": {"id": "byName", "options": "inlet.flow_sp"},
                   "properties": [{"id": "custom.setpoint", "value": true}]}]},
  "options": {"legend": {"showLegend": true, "displayMode": "list", "calcs": ["mean", "lastNotNull"]}}})";

QJsonObject flowPanel(const std::function<void(QJsonObject &)> &edit = {})
{
    QJsonObject json = QJsonDocument::fromJson(flowPanelJson).object();
    if (edit)
        edit(json);
    return json;
}

// A panel trend in a grid cell (scope) or alone, as the tile makes it.
constexpr auto trendDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

Rectangle {
    id: root
    required property PanelInput panelInput
    property bool inGrid: false
    color: Fernlo.colors.background
    Loader {
        anchors.fill: parent
        anchors.margins: 8
        sourceComponent: root.inGrid ? inGrid : alone
    }
    Component {
        id: alone
        RecorderPanel { objectName: "panel"; input: root.panelInput }
    }
    Component {
        id: inGrid
        // A scrolling page around the grid cell, as the dashboard has.
        Flickable {
            contentWidth: width
            contentHeight: height * 2
            flickableDirection: Flickable.VerticalFlick
            InstrumentPresentationScope {
                width: parent.width
                height: parent.height / 2
                density: InstrumentDensity.InstrumentDensity.compact
                RecorderPanel { objectName: "panel"; anchors.fill: parent; input: root.panelInput }
            }
        }
    }
}
)";

class RecorderPanelTest : public ::testing::Test {
protected:
    PanelBuild build(const QJsonObject &panelJson, const QList<DataFrame> &frames,
                     ds::AppearanceMode mode = ds::AppearanceMode::dark)
    {
        const TimeRange range{QDateTime::fromMSecsSinceEpoch(t0, Qt::UTC),
                              QDateTime::fromMSecsSinceEpoch(t0 + 3'600'000, Qt::UTC), std::nullopt};
        PanelBuildOptions options;
        options.historyLoader = &loader;
        options.panFeed = &feed;
        return buildPanel(frames, Panel::fromJson(panelJson), KorvoGrafanaTheme::forAppearance(mode), range, options);
    }
    QQuickItem *show(const QJsonObject &panelJson, const QList<DataFrame> &frames, QSize size = {420, 240},
                     bool inGrid = false)
    {
        input = std::make_unique<PanelInput>(build(panelJson, frames));
        root = fixture.showSource(trendDocument, size,
                                  {{u"panelInput"_s, QVariant::fromValue(input.get())}, {u"inGrid"_s, inGrid}});
        return root;
    }
    [[nodiscard]] RecorderTrendModel *model() const
    {
        QQuickItem *panel = fixture.item(u"panel"_s);
        return panel ? panel->property("trendModel").value<RecorderTrendModel *>() : nullptr;
    }
    void tapAt(QPointF scenePos)
    {
        QTest::mouseClick(fixture.window.get(), Qt::LeftButton, {}, scenePos.toPoint());
        fixture.settle();
    }
    // Closes the full-screen recorder a tap opened, so the tile takes the
    // next events again.
    void closeFullscreen()
    {
        QPointer<RecorderFullscreenModel> screen = fixture.window->contentItem()->findChild<RecorderFullscreenModel *>();
        if (!screen)
            return;
        QTest::keyClick(fixture.window.get(), Qt::Key_Escape);
        // Its exit runs on Qt's animation clock: stepped when a test holds it.
        EXPECT_TRUE(korvo::testing::waitUntil(
            [&] {
                if (animations)
                    animations->advance(16);
                return !screen;
            },
            u"the full-screen recorder closed"_s));
        fixture.settle();
    }
    // Waits for the full-screen recorder's fade-in, which runs on Qt's
    // animation clock, stepped here a frame at a time.
    [[nodiscard]] bool fullscreenFadedIn()
    {
        QObject *popup = fixture.window->contentItem()->findChild<QObject *>(u"korvo-recorder-fullscreen"_s);
        if (!popup)
            return false;
        testing::SteppedAnimationDriver stepped;
        return korvo::testing::waitUntil(
            [&] {
                stepped.advance(16);
                return popup->property("opacity").toDouble() == 1.0;
            },
            u"the full-screen recorder faded in"_s);
    }
    // The test's stepped animation clock, if it holds one.
    testing::SteppedAnimationDriver *animations = nullptr;

    // Tooltips show after half a second of hover on this clock.
    testing::VirtualClock delays;
    testing::DelayTimersOn delayTimers{delays};
    testing::QmlFixture fixture{{.appFonts = true}};
    ScriptedHistoryLoader loader;
    ScriptedPanFeed feed;
    std::unique_ptr<PanelInput> input;
    QQuickItem *root = nullptr;
};

TEST_F(RecorderPanelTest, ATileWithOnlyNullValuesShowsNoDataAndIgnoresTaps)
{
    // An empty noValue counts as none: the tile never goes blank.
    const struct {
        std::optional<QString> noValue;
        QString shown;
    } cases[] = {{std::nullopt, u"No data"_s}, {u"Pumps idle"_s, u"Pumps idle"_s}, {u""_s, u"No data"_s}};
    for (const auto &c : cases) {
        const bool withNoValue = c.noValue.has_value();
        const QJsonObject json = flowPanel([&](QJsonObject &p) {
            if (!withNoValue)
                return;
            QJsonObject config = p.value(u"fieldConfig"_s).toObject();
            QJsonObject defaults = config.value(u"defaults"_s).toObject();
            defaults.insert(u"noValue"_s, *c.noValue);
            config.insert(u"defaults"_s, defaults);
            p.insert(u"fieldConfig"_s, config);
        });
        ASSERT_TRUE(show(json, flowFrames(8, false)));
        RecorderTrendModel *trend = model();
        ASSERT_TRUE(trend);
        EXPECT_FALSE(trend->hasData());
        QQuickItem *text = fixture.visibleItem(u"korvo-recorder-nodata"_s);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->property("text").toString(), c.shown);
        EXPECT_FALSE(fixture.visibleItem(u"korvo-recorder-legend"_s));

        QSignalSpy asked(trend, &RecorderTrendModel::fullscreenRequested);
        tapAt(text->mapToScene(QPointF(text->width() / 2, text->height() / 2)));
        EXPECT_EQ(asked.count(), 0);
        EXPECT_FALSE(trend->tap());
        EXPECT_FALSE(trend->fullscreenRequest());
    }
}

// A person taps the chart: the seam fires, and the request carries the
// pens, a history loader that maps each window with the tile's mapping and
// a pan source on the seed bucket's chunk grid over the tile's feed.
TEST_F(RecorderPanelTest, ATapAsksForTheFullScreenRecorderWithTheTilesLoaders)
{
    ASSERT_TRUE(show(flowPanel(), flowFrames()));
    RecorderTrendModel *trend = model();
    ASSERT_TRUE(trend);
    ASSERT_TRUE(trend->hasData());
    QQuickItem *panel = fixture.item(u"panel"_s);
    QSignalSpy asked(trend, &RecorderTrendModel::fullscreenRequested);
    const QMetaObject *meta = panel->metaObject();
    QMetaMethod panelSignal;
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).name() == "fullscreenRequested")
            panelSignal = meta->method(i);
    }
    ASSERT_TRUE(panelSignal.isValid());
    QSignalSpy panelAsked(panel, panelSignal);
    QQuickItem *face = fixture.visibleItem(u"korvo-recorder-face"_s);
    ASSERT_TRUE(face);
    tapAt(face->mapToScene(QPointF(face->width() / 2, face->height() / 3)));
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(panelAsked.count(), 1);

    const std::optional<RecorderFullscreenRequest> request = trend->fullscreenRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->title, u"Inlet and outlet flow"_s);
    ASSERT_EQ(request->series.size(), 3);
    EXPECT_TRUE(request->series[2].isSetpoint);
    EXPECT_FALSE(request->isStale);

    ASSERT_TRUE(request->panSource);
    const RecorderPanSource &source = *request->panSource;
    EXPECT_EQ(source.geometry.bucketMs, 60'000);
    EXPECT_EQ(source.geometry.originMs, 946'857'600'000);
    EXPECT_EQ(source.geometry.bucketsPerChunk, 256);
    EXPECT_EQ(source.geometry.padBuckets, 1);
    EXPECT_EQ(source.endMs, feed.endMs());
    EXPECT_EQ(testing::runTask(source.floor()), t0 - 86'400'000);
    feed.chunk = flowFrames(4, true, t0 - 7'200'000);
    // The screen the tap opened fetches through the same feed.
    const std::size_t before = feed.asked.size();
    const QList<DataFrame> chunk = testing::runTask(source.fetchChunk(3, t0 - 7'200'000, t0 - 3'600'000, 60'000));
    ASSERT_EQ(feed.asked.size(), before + 1);
    EXPECT_EQ(feed.asked.back(), (std::array<qint64, 4>{3, t0 - 7'200'000, t0 - 3'600'000, 60'000}));
    const QList<RecorderSeries> older = source.materialise(chunk);
    ASSERT_EQ(older.size(), 3);
    EXPECT_EQ(older[0].label, request->series[0].label);
    EXPECT_EQ(older[0].color, request->series[0].color);
    EXPECT_EQ(older[0].points.front().timeMs, t0 - 7'200'000);

    ASSERT_TRUE(request->historyLoader);
    loader.windows = {RecorderHistoryFrames{u"30d"_s, std::chrono::days(30), flowFrames(8, true, t0 - 2'592'000'000)},
                      RecorderHistoryFrames{u"1y"_s, std::chrono::days(365), {}}};
    const QList<RecorderHistoryTrack> tracks = testing::runTask(request->historyLoader());
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].label, u"30d"_s);
    EXPECT_EQ(tracks[0].shift, std::chrono::days(30));
    ASSERT_EQ(tracks[0].series.size(), 3);
    EXPECT_EQ(tracks[0].series[1].color, request->series[1].color);
    EXPECT_TRUE(tracks[1].series.isEmpty());
}

// Three samples a minute apart give no seed bucket, so no pan source; a tile
// without feeds hands neither loader; feeds that have gone fail clearly.
TEST_F(RecorderPanelTest, PanningNeedsAFeedAndASeedBucket)
{
    QList<DataFrame> three = flowFrames(3);
    three[0] = DataFrame({three[0].fields()[0], three[0].fields()[1]}, u"A"_s, u"A"_s);
    ASSERT_TRUE(show(flowPanel(), three));
    ASSERT_TRUE(model());
    ASSERT_EQ(model()->mapping().series.size(), 1);
    EXPECT_FALSE(model()->seedBucket());
    std::optional<RecorderFullscreenRequest> request = model()->fullscreenRequest();
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->panSource);
    EXPECT_TRUE(request->historyLoader);

    PanelBuild bare = build(flowPanel(), flowFrames());
    bare.historyLoader = nullptr;
    bare.panFeed = nullptr;
    input->setBuild(bare);
    fixture.settle();
    request = model()->fullscreenRequest();
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->panSource);
    EXPECT_FALSE(request->historyLoader);

    auto gone = std::make_unique<ScriptedPanFeed>();
    RecorderPanSource source =
        recorderTilePanSource(gone.get(), 60'000, RecorderPenMaker{Panel{}, KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark), {}, Qt::white});
    gone.reset();
    EXPECT_THROW(testing::runTask(source.floor()), std::exception);
    EXPECT_THROW(testing::runTask(source.fetchChunk(0, t0, t0 + 1, 1)), std::exception);
}

// Outside a dashboard grid there is no band shading and no endpoint family;
// inside one (compact) the instrument is there and the title bar is dense.
TEST_F(RecorderPanelTest, TheInstrumentExistsOnlyInsideADashboardGrid)
{
    const QJsonObject json = flowPanel([](QJsonObject &p) {
        QJsonObject config = p.value(u"fieldConfig"_s).toObject();
        QJsonObject defaults = config.value(u"defaults"_s).toObject();
        defaults.insert(u"thresholds"_s, QJsonDocument::fromJson(R"({"mode": "absolute", "steps": [
            {"color": "green", "value": null}, {"color": "orange", "value": 45}, {"color": "red", "value": 50}]})")
                                               .object());
        config.insert(u"defaults"_s, defaults);
        p.insert(u"fieldConfig"_s, config);
    });
    ASSERT_TRUE(show(json, flowFrames()));
    ASSERT_TRUE(model());
    EXPECT_FALSE(model()->instrument());
    EXPECT_FALSE(model()->dense());

    ASSERT_TRUE(show(json, flowFrames(), {420, 240}, true));
    ASSERT_TRUE(model());
    ASSERT_TRUE(model()->instrument());
    EXPECT_TRUE(model()->instrument()->shading);
    EXPECT_TRUE(model()->dense());
    EXPECT_TRUE(fixture.item(u"panel"_s)->property("dense").toBool());
}

// The legend row: a dot a pen and a bar for the setpoint series, the last
// values in their pill colours; it scrolls with the wheel and stops at its
// ends, a vertical wheel over it is left to the page, hovering it changes
// nothing, and a tap on it still opens the view.
TEST_F(RecorderPanelTest, TheLegendRowScrollsStopsAtItsEndsAndStillTakesTaps)
{
    ASSERT_TRUE(show(flowPanel(), flowFrames(), {200, 220}));
    RecorderTrendModel *trend = model();
    ASSERT_TRUE(trend);
    ASSERT_TRUE(trend->legendShown());
    ASSERT_TRUE(trend->legendShowsLast());
    const QList<RecorderLegendEntry> &entries = trend->legendModel().entries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_FALSE(entries[0].swatchBar);
    EXPECT_TRUE(entries[2].swatchBar);
    EXPECT_EQ(entries[0].lastText, trend->mapping().series[0].lastText);
    EXPECT_FALSE(entries[0].lastText.isEmpty());

    QQuickItem *legend = fixture.visibleItem(u"korvo-recorder-legend"_s);
    ASSERT_TRUE(legend);
    for (const char *name : {"korvo-recorder-legend-swatch", "korvo-recorder-legend-last"})
        EXPECT_TRUE(fixture.visibleItem(QString::fromLatin1(name))) << name;
    QQuickItem *list = fixture.item(u"korvo-recorder-legend-list"_s);
    ASSERT_TRUE(list);
    const auto number = [&](const char *name) { return list->property(name).toDouble(); };
    const double overflow = number("contentWidth") + number("leftMargin") + number("rightMargin") - list->width();
    ASSERT_GT(overflow, 10) << "the three entries overflow a 200 px tile";

    const QPointF middle = legend->mapToScene(QPointF(legend->width() / 2, legend->height() / 2));
    fixture.hover(middle);
    // The row's flicks run on Qt's animation clock, which the test moves.
    testing::SteppedAnimationDriver stepped;
    const double start = number("contentX");
    // A vertical wheel is the page's: the row stays.
    const auto wheel = [&](QPoint pixels) {
        QWheelEvent event(middle, middle, pixels, pixels * 2, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(fixture.window.get(), &event);
    };
    wheel(QPoint(0, -120));
    stepped.advance(200);
    korvo::testing::settleUntilQuiet();
    EXPECT_EQ(number("contentX"), start);
    // The row flicks to its end and stops there.
    list->setProperty("contentX", start + 10 * overflow);
    list->metaObject()->invokeMethod(list, "returnToBounds");
    EXPECT_TRUE(korvo::testing::waitUntil(
        [&] {
            stepped.advance(16);
            return !list->property("moving").toBool();
        },
        u"the legend row at rest"_s));
    fixture.settle();
    EXPECT_LE(number("contentX") - start, overflow + 1.0);

    QSignalSpy asked(trend, &RecorderTrendModel::fullscreenRequested);
    tapAt(middle);
    EXPECT_EQ(asked.count(), 1);
}

// In a dashboard page, a sideways wheel over an overflowing legend row
// scrolls it, after a tap as well: a mouse's tilt wheel, then a touchpad's
// swipe in phases that ends at the row's end. A drag that scrolls the row
// back is no tap; a tap on the row still asks for the full-screen view.
TEST_F(RecorderPanelTest, ASidewaysWheelScrollsTheOverflowingLegendAndADragIsNoTap)
{
    ASSERT_TRUE(show(flowPanel(), flowFrames(), {200, 220}, true));
    RecorderTrendModel *trend = model();
    ASSERT_TRUE(trend);
    QQuickItem *legend = fixture.visibleItem(u"korvo-recorder-legend"_s);
    QQuickItem *list = fixture.item(u"korvo-recorder-legend-list"_s);
    ASSERT_TRUE(legend && list);
    const auto number = [&](const char *name) { return list->property(name).toDouble(); };
    // The row's flicks run on Qt's animation clock, which the test moves a
    // frame at a time until the row rests.
    testing::SteppedAnimationDriver stepped;
    animations = &stepped;
    const auto still = [&] {
        return korvo::testing::waitUntil(
            [&] {
                stepped.advance(16);
                return !list->property("moving").toBool();
            },
            u"the legend row at rest"_s);
    };
    const double overflow = number("contentWidth") + number("leftMargin") + number("rightMargin") - list->width();
    ASSERT_GT(overflow, 10);
    const QPointF middle = legend->mapToScene(QPointF(legend->width() / 2, legend->height() / 2));
    QSignalSpy asked(trend, &RecorderTrendModel::fullscreenRequested);
    QTest::mouseMove(fixture.window.get(), middle.toPoint());
    tapAt(middle);
    EXPECT_EQ(asked.count(), 1);
    closeFullscreen();

    // A drag that scrolls the row is no tap.
    const double start = number("contentX");
    QPoint at = middle.toPoint();
    QTest::mousePress(fixture.window.get(), Qt::LeftButton, {}, at);
    for (int i = 0; i < 8; ++i) {
        at -= QPoint(10, 0);
        QTest::mouseMove(fixture.window.get(), at, 16);
    }
    QTest::mouseRelease(fixture.window.get(), Qt::LeftButton, {}, at, 16);
    ASSERT_TRUE(still());
    EXPECT_GT(number("contentX"), start + 20) << "the drag scrolls the row";
    EXPECT_EQ(asked.count(), 1) << "a drag is no tap";
    list->setProperty("contentX", start);

    // Wheel events stamped after the mouse's, as a window system sends them.
    ulong stamp = 1'000'000;
    const auto wheel = [&](QPoint angle, Qt::ScrollPhase phase, QPoint pixels = {}) {
        QWheelEvent event(middle, middle, pixels, angle, Qt::NoButton, Qt::NoModifier, phase, false,
                          pixels.isNull() ? Qt::MouseEventNotSynthesized : Qt::MouseEventSynthesizedBySystem);
        event.setTimestamp(stamp += 16);
        QCoreApplication::sendEvent(fixture.window.get(), &event);
        stepped.advance(16);
    };
    wheel(QPoint(-120, 0), Qt::NoScrollPhase);
    ASSERT_TRUE(still());
    EXPECT_GT(number("contentX"), start + 10) << "the tilt wheel scrolls the row";
    wheel({}, Qt::ScrollBegin);
    for (int i = 0; i < 30; ++i)
        wheel(QPoint(-40, 0), Qt::ScrollUpdate, QPoint(-20, 0));
    wheel({}, Qt::ScrollEnd);
    ASSERT_TRUE(still());
    fixture.settle();
    EXPECT_NEAR(number("contentX") - start, overflow, 1.0) << "the swipe scrolls to the end and stops";

    tapAt(middle);
    EXPECT_EQ(asked.count(), 2);
    closeFullscreen();

    // A row that fits: a tap beside its last entry is still the tile's.
    ASSERT_TRUE(show(flowPanel(), flowFrames(), {900, 240}, true));
    QQuickItem *wide = fixture.visibleItem(u"korvo-recorder-legend"_s);
    ASSERT_TRUE(wide && model());
    QSignalSpy wideAsked(model(), &RecorderTrendModel::fullscreenRequested);
    tapAt(wide->mapToScene(QPointF(wide->width() - 3, wide->height() / 2)));
    EXPECT_EQ(wideAsked.count(), 1);
}

// The legend stays away with one pen, with the option off, and in a trend
// made without the tile legend (the overview's chart tiles).
TEST_F(RecorderPanelTest, TheLegendRuleHidesTheRowAndGivesTheChartItsHeight)
{
    const QJsonObject off = flowPanel([](QJsonObject &p) {
        p.insert(u"options"_s, QJsonObject{{u"legend"_s, QJsonObject{{u"showLegend"_s, false}}}});
    });
    ASSERT_TRUE(show(off, flowFrames()));
    ASSERT_TRUE(model());
    EXPECT_FALSE(model()->legendShown());
    EXPECT_FALSE(fixture.visibleItem(u"korvo-recorder-legend"_s));
    QQuickItem *chart = fixture.item(u"korvo-recorder-chart"_s);
    QQuickItem *face = fixture.item(u"korvo-recorder-face"_s);
    ASSERT_TRUE(chart && face);
    EXPECT_EQ(chart->height(), face->height());

    input->setBuild(build(flowPanel(), flowFrames()));
    fixture.settle();
    EXPECT_TRUE(model()->legendShown());
    model()->setTileLegend(false);
    EXPECT_FALSE(model()->legendShown());
    EXPECT_EQ(model()->legendModel().rowCount(), 0);
}

// Four flow meters and a setpoint series, a minute apart.
QList<DataFrame> fourMeterFrames()
{
    FieldValues times(true);
    std::array<FieldValues, 5> columns;
    for (int i = 0; i < 8; ++i) {
        times.appendNumber(double(t0 + i * 60'000));
        for (int c = 0; c < 5; ++c)
            columns[c].appendNumber(c == 4 ? 45 : 10 * c + i);
    }
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    for (int c = 0; c < 4; ++c)
        fields.append(Field(u"filter%1.flow"_s.arg(c + 1), FieldType::number, columns[c]));
    fields.append(Field(u"inlet.flow_sp"_s, FieldType::number, columns[4]));
    return {DataFrame(fields, u"A"_s, u"A"_s)};
}

// The appearance turns while the screen is open (dusk, or the settings):
// the nameplate's value, the chips and the pens, the tile's and those built
// from panned chunks, take the new appearance's colours, and the hidden
// pens, fetched chunks, comparison tracks and view window stay.
TEST_F(RecorderPanelTest, TheFullScreenRecorderFollowsAChangeOfAppearance)
{
    loader.windows = {RecorderHistoryFrames{u"30d"_s, std::chrono::days(30), flowFrames(8, true, t0 - 2'592'000'000)}};
    feed.chunk = fourMeterFrames();
    ASSERT_TRUE(show(flowPanel(), fourMeterFrames(), {900, 640}));
    QQuickItem *face = fixture.visibleItem(u"korvo-recorder-face"_s);
    ASSERT_TRUE(face);
    tapAt(face->mapToScene(QPointF(face->width() / 2, face->height() / 2)));
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return fixture.visibleItem(u"korvo-recorder-fullscreen-card"_s) != nullptr; }, u"fixture.visibleItem('korvo-recorder-fullscreen-card') != nullptr"_s));
    QPointer<RecorderFullscreenModel> screen = fixture.window->contentItem()->findChild<RecorderFullscreenModel *>();
    ASSERT_TRUE(screen);
    RecorderFullscreenState *state = screen->state();
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return screen->historyNote() == u"vs 30d"_s && state->materialised(); }, u"screen->historyNote() == 'vs 30d' && state->materialised()"_s))
        << "the chart's window fetched chunks around it";
    ASSERT_TRUE(screen->toggle(state->penIndices().at(1)));
    ASSERT_TRUE(fullscreenFadedIn()) << "faded in, for the pictures";

    const QSet<int> hidden = state->hidden();
    const std::shared_ptr<const PanBuffer> buffer = state->buffer();
    const std::optional<RecorderViewWindow> window = state->lastWindow();
    const std::size_t fetched = feed.asked.size();
    const QList<RecorderHistoryTrack> history = state->history();
    const Panel panel = Panel::fromJson(flowPanel());
    QQuickItem *current = fixture.visibleItem(u"korvo-recorder-current"_s);
    ASSERT_TRUE(current);
    const auto chipsShown = [&] {
        QList<QQuickItem *> chips;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == u"korvo-recorder-chip"_s && item->isVisible())
                chips.append(item);
            for (QQuickItem *child : item->childItems())
                collect(child);
        };
        collect(fixture.window->contentItem());
        return chips;
    };

    for (const ds::AppearanceMode mode :
         {ds::AppearanceMode::light, ds::AppearanceMode::highContrast, ds::AppearanceMode::dark}) {
        const ds::FernloColors &colors = ds::FernloColors::forAppearance(mode);
        const QList<RecorderSeries> expected =
            RecorderMapping::fromPanel(panel, fourMeterFrames(), KorvoGrafanaTheme::forAppearance(mode),
                                       recorderPenRamp(mode), colors.textPrimary)
                .series;
        const QColor valueBefore = current->property("color").value<QColor>();
        ds::Fernlo::of(root)->setAppearance(mode);
        fixture.settle();
        const std::string name = QMetaEnum::fromType<ds::AppearanceMode>().valueToKey(int(mode));
        SCOPED_TRACE(name);

        const RecorderSeries &currentPen = expected.at(state->penIndices().front());
        EXPECT_EQ(current->property("color").value<QColor>(), currentPen.lastColor);
        EXPECT_NE(current->property("color").value<QColor>(), valueBefore);
        const QList<QQuickItem *> chips = chipsShown();
        ASSERT_EQ(chips.size(), 4);
        for (QQuickItem *chip : chips) {
            const RecorderSeries &pen = expected.at(chip->property("penIndex").toInt());
            EXPECT_EQ(chip->property("lastColor").value<QColor>(), pen.lastColor) << pen.label.toStdString();
            EXPECT_EQ(chip->property("penColor").value<QColor>(), pen.color) << pen.label.toStdString();
        }
        // The pens the chart draws were built from the fetched chunks.
        ASSERT_TRUE(state->materialised());
        for (const RecorderSeries &pen : screen->pens().series) {
            const auto same = std::find_if(expected.cbegin(), expected.cend(),
                                           [&](const RecorderSeries &e) { return e.label == pen.label; });
            ASSERT_NE(same, expected.cend()) << pen.label.toStdString();
            EXPECT_EQ(pen.color, same->color) << pen.label.toStdString();
            ASSERT_TRUE(pen.last());
            EXPECT_EQ(pen.lastColor, recorderPillColor(pen.thresholds, colors.textPrimary, pen.last()->value))
                << pen.label.toStdString();
        }

        EXPECT_EQ(state->hidden(), hidden);
        EXPECT_EQ(state->buffer(), buffer) << "the fetched chunks stay";
        EXPECT_EQ(state->lastWindow(), window);
        EXPECT_EQ(feed.asked.size(), fetched) << "nothing is fetched again";
        EXPECT_EQ(state->history(), history);
        EXPECT_EQ(screen->historyNote(), u"vs 30d"_s);
        fixture.picture(u"recorder"_s, u"fullscreen-"_s + QString::fromStdString(name));
    }
}

// A person taps a tile: the full-screen recorder opens over the window with
// the tile's title, its current value and the comparison labels; the close
// button shows its tooltip on hover and closes on a press, Escape closes a
// reopened one, the chips hover, press and refuse to hide the last pen, and
// the wheel zooms the full-screen chart.
TEST_F(RecorderPanelTest, TappingATileOpensTheFullScreenRecorderWhoseControlsAnswer)
{
    loader.windows = {RecorderHistoryFrames{u"30d"_s, std::chrono::days(30), flowFrames(8, true, t0 - 2'592'000'000)}};
    ASSERT_TRUE(show(flowPanel(), fourMeterFrames(), {900, 640}));
    ASSERT_TRUE(model());
    QQuickItem *face = fixture.visibleItem(u"korvo-recorder-face"_s);
    ASSERT_TRUE(face);
    const QPointF tileCentre = face->mapToScene(QPointF(face->width() / 2, face->height() / 2));
    const auto open = [&]() -> RecorderFullscreenModel * {
        tapAt(tileCentre);
        if (!korvo::testing::waitUntil([&] { return fixture.visibleItem(u"korvo-recorder-fullscreen-card"_s) != nullptr; }, u"fixture.visibleItem('korvo-recorder-fullscreen-card') != nullptr"_s))
            return nullptr;
        return fixture.window->contentItem()->findChild<RecorderFullscreenModel *>();
    };
    QPointer<RecorderFullscreenModel> screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return screen->historyNote() == u"vs 30d"_s; }, u"screen->historyNote() == 'vs 30d'"_s));
    QQuickItem *title = fixture.visibleItem(u"korvo-recorder-fullscreen-title"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), u"Inlet and outlet flow"_s);
    EXPECT_EQ(fixture.visibleItem(u"korvo-recorder-history-note"_s)->property("text").toString(), u"vs 30d"_s);
    EXPECT_EQ(fixture.visibleItem(u"korvo-recorder-current"_s)->property("text").toString(),
              model()->mapping().series[0].lastText);
    QQuickItem *card = fixture.visibleItem(u"korvo-recorder-fullscreen-card"_s);
    EXPECT_GT(card->width(), 800) << "the screen fills the window";

    // The chips: hover, press, and the last shown pen refuses.
    QList<QQuickItem *> chips;
    const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
        if (item->objectName() == u"korvo-recorder-chip"_s && item->isVisible())
            chips.append(item);
        for (QQuickItem *child : item->childItems())
            collect(child);
    };
    collect(fixture.window->contentItem());
    ASSERT_EQ(chips.size(), 4);
    std::sort(chips.begin(), chips.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->property("penIndex").toInt() < b->property("penIndex").toInt();
    });
    fixture.hover(chips[0]);
    EXPECT_GT(chips[0]->property("color").value<QColor>().alphaF(), 0.0);
    for (QQuickItem *chip : chips)
        fixture.click(chip);
    QList<double> opacities;
    for (QQuickItem *chip : chips)
        opacities.append(chip->opacity());
    EXPECT_EQ(opacities, (QList<double>{0.4, 0.4, 0.4, 1.0}));
    EXPECT_EQ(screen->state()->hidden().size(), 3);

    // The wheel zooms the full-screen chart in.
    QQuickItem *chart = fixture.visibleItem(u"korvo-recorder-fullscreen-chart"_s);
    ASSERT_TRUE(chart);
    auto *chartState = chart->property("chartState").value<RecorderChartState *>();
    ASSERT_TRUE(chartState);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return chartState->hasLayout(); }, u"chartState->hasLayout()"_s));
    const double width = chartState->viewEndMs() - chartState->viewStartMs();
    const QPointF middle = chart->mapToScene(QPointF(chart->width() / 2, chart->height() / 3));
    fixture.hover(middle);
    QWheelEvent wheel(middle, middle, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(fixture.window.get(), &wheel);
    fixture.settle();
    EXPECT_LT(chartState->viewEndMs() - chartState->viewStartMs(), width);

    // The close button: its tooltip on hover, and a press closes the screen.
    QQuickItem *close = fixture.visibleItem(u"korvo-recorder-close"_s);
    ASSERT_TRUE(close);
    fixture.hover(close);
    delays.advance(500);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return fixture.tooltipTexts().contains(u"Close"_s); }, u"fixture.tooltipTexts().contains('Close')"_s));
    fixture.click(close);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return !screen; }, u"!screen"_s)) << "closing drops the screen and all it fetched";
    EXPECT_FALSE(fixture.visibleItem(u"korvo-recorder-fullscreen-card"_s));

    // Reopened, the hidden pens were the last visit's. The tile going (a
    // rebuilt grid) leaves the screen open and working; Escape closes it.
    screen = open();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->state()->hidden().isEmpty());
    fixture.clear();
    fixture.settle();
    ASSERT_TRUE(screen);
    chart = fixture.visibleItem(u"korvo-recorder-fullscreen-chart"_s);
    ASSERT_TRUE(chart);
    chartState = chart->property("chartState").value<RecorderChartState *>();
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return chartState->hasLayout(); }, u"chartState->hasLayout()"_s));
    const double before = chartState->viewEndMs() - chartState->viewStartMs();
    fixture.hover(middle);
    QWheelEvent again(middle, middle, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QCoreApplication::sendEvent(fixture.window.get(), &again);
    fixture.settle();
    EXPECT_LT(chartState->viewEndMs() - chartState->viewStartMs(), before);
    QTest::keyClick(fixture.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return !screen; }, u"!screen"_s));
}

// Opened offline, on a panel whose floor (a week past its earliest weekly
// bucket) lies after the tile's first sample and even after the range's end:
// the tile's own line stays whole (its window is ground the chart has), the
// view still reaches the tile's first sample, and a drag on the plot pans
// rather than measures. A change of page or site then closes the screen.
TEST_F(RecorderPanelTest, ScenarioOfflineWithALateFloorTheFullScreenKeepsTheTilesLineAndPans)
{
    feed.floorMs = t0 + 2 * 3'600'000;
    feed.offline = true;
    ASSERT_TRUE(show(flowPanel(), flowFrames(30), {900, 640}));
    QQuickItem *face = fixture.visibleItem(u"korvo-recorder-face"_s);
    ASSERT_TRUE(face);
    tapAt(face->mapToScene(QPointF(face->width() / 2, face->height() / 2)));
    ASSERT_TRUE(korvo::testing::waitUntil(
        [&] { return fixture.visibleItem(u"korvo-recorder-fullscreen-chart"_s) != nullptr; },
        u"the full-screen chart shows"_s));
    QPointer<RecorderFullscreenModel> screen = fixture.window->contentItem()->findChild<RecorderFullscreenModel *>();
    ASSERT_TRUE(screen);
    QQuickItem *chart = fixture.visibleItem(u"korvo-recorder-fullscreen-chart"_s);
    auto *chartState = chart->property("chartState").value<RecorderChartState *>();
    ASSERT_TRUE(chartState);
    ASSERT_TRUE(korvo::testing::waitUntil(
        [&] { return screen->state()->floorMs().has_value() && chartState->hasLayout(); },
        u"the floor resolved and the chart laid out"_s));
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !feed.asked.empty() && screen->state()->inFlight().isEmpty(); },
                                          u"the chunk fetches failed"_s));
    EXPECT_FALSE(screen->state()->failed().isEmpty());
    EXPECT_FALSE(screen->state()->materialised()) << "nothing was fetched";

    // The view reaches the tile's first sample: the floor is the earlier of the two.
    ASSERT_TRUE(chartState->hasDomain()) << "a floor past the range's end leaves the chart a domain";
    const std::optional<PanDomain> &domain = chartState->layout()->domain();
    ASSERT_TRUE(domain);
    EXPECT_LE(domain->floorMs, double(t0));

    // The tile's line is whole: every neighbouring pair of its samples lies on
    // covered ground and every sample reads as a value, not as unfetched.
    const RecorderSeries &inlet = screen->pens().series.front();
    ASSERT_EQ(inlet.points.size(), 30u);
    for (std::size_t i = 1; i < inlet.points.size(); ++i) {
        EXPECT_TRUE(domain->covers(double(inlet.points[i - 1].timeMs), double(inlet.points[i].timeMs))) << i;
        EXPECT_EQ(chartState->layout()->stateAt(double(inlet.points[i].timeMs)), TimeState::value) << i;
    }

    ASSERT_TRUE(fullscreenFadedIn());
    fixture.hover(chart->mapToScene(QPointF(chart->width() - 2, 2)));
    fixture.picture(u"recorder"_s, u"fullscreen-offline-late-floor"_s);

    // Zoomed in, a drag on the plot pans to earlier times; no caliper.
    const QPointF middle = chart->mapToScene(QPointF(chart->width() / 2, chart->height() / 3));
    fixture.hover(middle);
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(middle, middle, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(fixture.window.get(), &wheel);
    }
    fixture.settle();
    const double startBefore = chartState->viewStartMs();
    const QPointF from = middle;
    const QPointF to = middle + QPointF(200, 0);
    QTest::mousePress(fixture.window.get(), Qt::LeftButton, {}, from.toPoint());
    for (int i = 1; i <= 5; ++i)
        QTest::mouseMove(fixture.window.get(), (from + (to - from) * i / 5).toPoint(), 20);
    QTest::mouseRelease(fixture.window.get(), Qt::LeftButton, {}, to.toPoint());
    fixture.settle();
    EXPECT_FALSE(chartState->caliperPinned()) << "a drag pans, it does not measure";
    EXPECT_LT(chartState->viewStartMs(), startBefore);
    fixture.picture(u"recorder"_s, u"fullscreen-offline-panned"_s);

    // The page or the site changed under it (a tapped notification): it closes.
    EXPECT_EQ(RecorderFullscreenHost::closeAllIn(qmlEngine(chart)), 1);
    EXPECT_TRUE(korvo::testing::waitUntil([&] { return !screen; }, u"the full-screen recorder closed"_s));
    EXPECT_FALSE(fixture.visibleItem(u"korvo-recorder-fullscreen-card"_s));
    EXPECT_EQ(RecorderFullscreenHost::closeAllIn(qmlEngine(root)), 0);
}


// A tile of a million samples (a second apart, a slow wave with gaps) opens
// full screen at the size of a wall display: the chart keeps every sample,
// lays out over all of them and draws the trace across the whole plot.
TEST_F(RecorderPanelTest, AMillionSampleTileOpensFullScreenAndDrawsAcrossThePlot)
{
    constexpr int samples = 1'000'000;
    FieldValues times(true);
    FieldValues values;
    std::uint32_t noise = 0x9e3779b9u;
    for (int i = 0; i < samples; ++i) {
        times.appendNumber(double(t0 + qint64(i) * 1000));
        if (i % 20'000 < 50) {
            values.appendNull();
            continue;
        }
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        values.appendNumber(50 + 30 * std::sin(i / 5000.0) + 3 * (double(noise) / 4294967296.0 - 0.5));
    }
    const QList<DataFrame> frames{DataFrame(
        {Field(u"time"_s, FieldType::time, times), Field(u"inlet.flow"_s, FieldType::number, values)}, u"A"_s, u"A"_s)};
    input = std::make_unique<PanelInput>([&] {
        const TimeRange range{QDateTime::fromMSecsSinceEpoch(t0, Qt::UTC),
                              QDateTime::fromMSecsSinceEpoch(t0 + qint64(samples) * 1000, Qt::UTC), std::nullopt};
        return buildPanel(frames, Panel::fromJson(flowPanel()),
                          KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark), range, PanelBuildOptions{});
    }());
    root = fixture.showSource(trendDocument, {1920, 1080}, {{u"panelInput"_s, QVariant::fromValue(input.get())}});
    ASSERT_TRUE(root);
    ASSERT_TRUE(model());
    ASSERT_EQ(model()->mapping().series.size(), 1);
    EXPECT_EQ(model()->mapping().series[0].points.size(), std::size_t(samples));

    QQuickItem *face = fixture.visibleItem(u"korvo-recorder-face"_s);
    ASSERT_TRUE(face);
    tapAt(face->mapToScene(QPointF(face->width() / 2, face->height() / 2)));
    ASSERT_TRUE(korvo::testing::waitUntil(
        [&] { return fixture.visibleItem(u"korvo-recorder-fullscreen-chart"_s) != nullptr; },
        u"the full-screen chart shown"_s));
    QQuickItem *chart = fixture.visibleItem(u"korvo-recorder-fullscreen-chart"_s);
    auto *chartState = chart->property("chartState").value<RecorderChartState *>();
    ASSERT_TRUE(chartState);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return chartState->hasLayout(); }, u"chartState->hasLayout()"_s));
    ASSERT_EQ(chartState->pens().series.size(), 1);
    EXPECT_EQ(chartState->pens().series[0].points.size(), std::size_t(samples)) << "nothing dropped on the way";
    ASSERT_TRUE(fullscreenFadedIn());
    fixture.settle();

    // Every pixel column of the plot shows the pen's line (its colour, not
    // the grey of the grid) but those of the gaps (50 s of each 20,000 s: a
    // fraction of a column here).
    const QImage image = fixture.window->grabWindow();
    const QRect plot = chart->mapRectToScene(chartState->plotRect()).toAlignedRect() & image.rect();
    ASSERT_GT(plot.width(), 1500);
    const QColor pen = chartState->pens().series[0].color;
    const auto isPen = [&](QRgb rgb) {
        return std::abs(qRed(rgb) - pen.red()) < 24 && std::abs(qGreen(rgb) - pen.green()) < 24 &&
               std::abs(qBlue(rgb) - pen.blue()) < 24;
    };
    int drawn = 0;
    for (int x = plot.left() + 2; x < plot.right() - 2; ++x) {
        for (int y = plot.top() + 2; y < plot.bottom() - 2; ++y) {
            if (isPen(image.pixel(x, y))) {
                ++drawn;
                break;
            }
        }
    }
    EXPECT_GE(drawn, plot.width() - 12);
    fixture.picture(u"recorder"_s, u"fullscreen-million"_s);
}

} // namespace
} // namespace korvo

/*
 * Loads the bar gauge panel's QML in a test window and checks what it shows and paints. A constant
 * with panel JSON goes through bgpBuild, which pairs it with matching frames and resolves both
 * into a PanelBuild; the fixture's show wraps that in a PanelInput, loads one of two small QML
 * documents around it and finds the resulting BargaugeModel. Tests then read the model, look up
 * visible items by name, or compare pixels of a grabbed window with the colours the model gives.
 * Because show replaces the shared input and model pointers, they refer to the latest document
 * only.
 */
#include "rendering/panels/bargauge/bargaugeitems.h"
#include "rendering/panels/bargauge/bargaugemodel.h"
#include "rendering/panels/bargauge/lineargaugeitem.h"
#include "rendering/panels/panelinput.h"
#include "dashboard_state/panelkinds.h"

#include "design_system/theme/fernlo.h"
#include "qml/qmlfixture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// The demo site's three bar-gauge panels.
constexpr const char *kBgpFilterDp = R"({"type": "bargauge", "id": 7, "title": "Filter differential pressure",
  "gridPos": {"h": 4, "w": 8, "x": 16, "y": 6},
  "fieldConfig": {"defaults": {"unit": "suffix:bar", "decimals": 2, "min": 0, "max": 0.5,
    "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "orange", "value": 0.25}, {"color": "red", "value": 0.35}]}},
    "overrides": [{"matcher": {"id": "byName", "options": "filter.f1.dp"}, "properties": [{"id": "displayName", "value": "Filter 1"}]},
      {"matcher": {"id": "byName", "options": "filter.f2.dp"}, "properties": [{"id": "displayName", "value": "Filter 2"}]},
      {"matcher": {"id": "byName", "options": "filter.f3.dp"}, "properties": [{"id": "displayName", "value": "Filter 3"}]},
      {"matcher": {"id": "byName", "options": "filter.f4.dp"}, "properties": [{"id": "displayName", "value": "Filter 4"}]}]},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}, "orientation": "horizontal", "displayMode": "gradient"}})";

// Percentage thresholds are relative to the 0 to 12 scale, so green starts at 30 % of 12, which is
// 3.6, and orange at 85 %, which is 10.2.
constexpr const char *kBgpFiltrationRate = R"({"type": "bargauge", "id": 24, "title": "Filtration rate",
  "gridPos": {"h": 4, "w": 6, "x": 18, "y": 1},
  "fieldConfig": {"defaults": {"unit": "suffix:m/h", "decimals": 1, "min": 0, "max": 12,
    "thresholds": {"mode": "percentage", "steps": [{"color": "blue", "value": null}, {"color": "green", "value": 30}, {"color": "orange", "value": 85}]}},
    "overrides": []},
  "options": {"reduceOptions": {"calcs": ["mean"]}, "orientation": "horizontal", "displayMode": "lcd"}})";

// The override gives Pump 3 its own maximum of 400 while the other pumps keep 600, so bars in this
// panel don't share one scale. It is also the panel here that draws upright bars.
constexpr const char *kBgpPumpFlows = R"({"type": "bargauge", "id": 46, "title": "Pump flows",
  "gridPos": {"h": 6, "w": 8, "x": 0, "y": 4},
  "fieldConfig": {"defaults": {"unit": "suffix:m³/h", "decimals": 0, "min": 0, "max": 600,
    "thresholds": {"mode": "absolute", "steps": [{"color": "blue", "value": null}, {"color": "green", "value": 150}, {"color": "orange", "value": 520}]}},
    "overrides": [{"matcher": {"id": "byName", "options": "Pump 3"}, "properties": [{"id": "max", "value": 400}]}]},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}, "orientation": "vertical", "displayMode": "basic"}})";

// The panel is inset by 12 on each side, so it is 24 smaller than the window in both directions.
// Window sizes in the tests are therefore larger than the room the bars get.
constexpr const char *kBgpDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

Rectangle {
    id: root
    required property PanelInput panelInput
    color: Fernlo.colors.background
    BargaugePanel {
        objectName: "panel"
        x: 12
        y: 12
        width: root.width - 24
        height: root.height - 24
        input: root.panelInput
    }
}
)";

// Differs from the plain document only by the InstrumentPresentationScope around the panel, so a
// difference in what is shown comes from the scope and not from size or input.
constexpr const char *kBgpScopedDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

Rectangle {
    id: root
    required property PanelInput panelInput
    color: Fernlo.colors.background
    InstrumentPresentationScope {
        anchors.fill: parent
        BargaugePanel {
            objectName: "panel"
            x: 12
            y: 12
            width: root.width - 24
            height: root.height - 24
            input: root.panelInput
        }
    }
}
)";

// Makes a number field without any field config of its own; units, limits and names come from the
// panel JSON, matched by the field name given here.
Field bgpSeries(const QString &name, QList<double> values)
{
    FieldValues cells;
    for (const double v : values)
        cells.appendNumber(v);
    return Field(name, FieldType::number, cells);
}

// Frames like the demo backend's: a time column and one column per tag.
QList<DataFrame> bgpFramesFor(int panelId)
{
    FieldValues times(true);
    // Four samples one minute (60000 ms) apart, one for each of the four values in every series
    // below.
    for (int i = 0; i < 4; ++i)
        times.appendNumber(1765785600000.0 + 60000.0 * i);
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    // The last values 0.12 and 0.19 lie below the 0.25 step, 0.29 lies between 0.25 and 0.35, and
    // 0.41 lies above 0.35, so the four bars cover green, orange and red.
    if (panelId == 7) {
        fields.append(bgpSeries(u"filter.f1.dp"_s, {0.10, 0.11, 0.11, 0.12}));
        fields.append(bgpSeries(u"filter.f2.dp"_s, {0.17, 0.18, 0.18, 0.19}));
        fields.append(bgpSeries(u"filter.f3.dp"_s, {0.26, 0.27, 0.28, 0.29}));
        fields.append(bgpSeries(u"filter.f4.dp"_s, {0.36, 0.37, 0.38, 0.41}));
    } else if (panelId == 24) {
        // A single number field, which is what makes this panel show one standalone bar and no
        // list.
        fields.append(bgpSeries(u"filter.A.rate"_s, {7.4, 7.9, 8.1, 7.8}));
    } else {
        // Every id other than 7 and 24 ends here. The last values 418, 552 and 90 fall in the
        // green, orange and blue ranges.
        fields.append(bgpSeries(u"Pump 1"_s, {410, 420, 415, 418}));
        fields.append(bgpSeries(u"Pump 2"_s, {540, 545, 548, 552}));
        fields.append(bgpSeries(u"Pump 3"_s, {120, 110, 96, 90}));
    }
    return {DataFrame(fields, std::nullopt, u"A"_s)};
}

// The id inside the JSON selects the frames, so a new panel constant needs a branch in
// bgpFramesFor or it gets the pump series. The time range follows the clock, while the samples
// carry fixed times.
PanelBuild bgpBuild(const char *json, ds::AppearanceMode mode)
{
    const Panel panel = Panel::fromJson(QJsonDocument::fromJson(json).object());
    return buildPanel(bgpFramesFor(panel.id), panel, KorvoGrafanaTheme::forAppearance(mode),
                      TimeRange{QDateTime::currentDateTimeUtc().addSecs(-3600), QDateTime::currentDateTimeUtc(),
                                std::nullopt});
}

// Holds the window and everything the loaded QML points to. A test may call show several times;
// each call adds an input and leaves the earlier ones alive until the test ends.
class BargaugePanelTest : public ::testing::Test {
protected:
    QQuickItem *show(const char *document, const char *panelJson, QSize size,
                     ds::AppearanceMode mode = ds::AppearanceMode::dark)
    {
        // Each input is a separate heap object, so its address stays valid when the vector grows.
        // The QML document receives that raw pointer.
        inputs.push_back(std::make_unique<PanelInput>(bgpBuild(panelJson, mode)));
        input = inputs.back().get();
        QQuickItem *root = fixture.showSource(document, size, {{u"panelInput"_s, QVariant::fromValue(input)}});
        if (!root)
            return nullptr;
        // The appearance can be set only once a root exists. The same mode already went into the
        // build's theme, so the bar colours and the surrounding QML agree; settling afterwards
        // lets the change take effect before anything is read.
        ds::Fernlo::of(root)->setAppearance(mode);
        fixture.settle();
        // Null when the document created no model, so a test has to check it before use unless an
        // earlier assertion covers it.
        model = root->findChild<BargaugeModel *>();
        return root;
    }

    // The visible gauges of the window.
    QList<LinearGaugeItem *> gauges(QQuickItem *root) const
    {
        QList<LinearGaugeItem *> found;
        // This search follows QObject ownership, which finds the standalone gauge but can miss the
        // delegates; the walk below covers those.
        for (LinearGaugeItem *gauge : root->findChildren<LinearGaugeItem *>()) {
            if (gauge->isVisible() && gauge->width() > 0)
                found.append(gauge);
        }
        // Delegates of a list are not QObject children of the root.
        if (QQuickItem *list = fixture.visibleItem(u"bargauge-list-view"_s)) {
            const QList<QQuickItem *> stack{list};
            QList<QQuickItem *> todo = stack;
            // Depth-first walk over the visual children with an explicit stack. A gauge can be
            // reachable both ways, so the contains check keeps it from being listed twice.
            while (!todo.isEmpty()) {
                QQuickItem *item = todo.takeLast();
                if (auto *gauge = qobject_cast<LinearGaugeItem *>(item); gauge && !found.contains(gauge) &&
                                                                       gauge->isVisible() && gauge->width() > 0)
                    found.append(gauge);
                todo.append(item->childItems());
            }
        }
        return found;
    }

    // Must stay declared before the fixture: members are destroyed in reverse order, so the window
    // and its QML go first and never outlive the inputs they point to.
    std::vector<std::unique_ptr<PanelInput>> inputs;
    testing::QmlFixture fixture{testing::QmlFixtureOptions{.appFonts = true}};
    // Not owned. Points to the newest entry of inputs, so a test can replace its build while the
    // document is showing.
    PanelInput *input = nullptr;
    BargaugeModel *model = nullptr;
};

// Loads the panel through the URL registered for its kind, with no wrapping document, so a renamed
// or unregistered QML file fails here. It also follows title, links and stale state from the build
// to the panel's frame.
TEST_F(BargaugePanelTest, RegisteredComponentLoadsWithItsInput)
{
    const PanelRendererComponents components = panelKindComponents();
    const QUrl url(u"qrc:/qt/qml/Korvo/Rendering/panels/bargauge/BargaugePanel.qml"_s);
    EXPECT_EQ(components.componentFor(PanelRenderer::bargauge), url);
    QJsonObject json = QJsonDocument::fromJson(kBgpFilterDp).object();
    json.insert(u"links"_s, QJsonArray{QJsonObject{{u"title"_s, u"Filters"_s}, {u"url"_s, u"/d/filters"_s}}});
    PanelBuildOptions options;
    options.isStale = true;
    const QDateTime stale = QDateTime(QDate(2026, 12, 15), QTime(5, 0), Qt::UTC);
    options.staleTimestamp = stale;
    PanelInput panelInput(buildPanel(bgpFramesFor(7), Panel::fromJson(json),
                                     KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark),
                                     TimeRange{stale.addSecs(-3600), stale, std::nullopt}, options));
    QQuickItem *root = fixture.show(url, QSize(500, 260), {{u"input"_s, QVariant::fromValue(&panelInput)}});
    ASSERT_NE(root, nullptr);
    QQuickItem *chrome = fixture.visibleItem(u"bargauge-chrome"_s);
    ASSERT_NE(chrome, nullptr);
    EXPECT_EQ(chrome->property("title").toString(), u"Filter differential pressure"_s);
    EXPECT_TRUE(chrome->property("hasLinks").toBool());
    EXPECT_TRUE(chrome->property("isStale").toBool());
    EXPECT_EQ(chrome->property("staleTimestamp").toDateTime(), stale);
    auto *bars = root->findChild<BargaugeModel *>();
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->barCount(), 4);
    // The last sample 0.41 with two decimals and the bar suffix, under the name that the override
    // for filter.f4.dp sets.
    EXPECT_EQ(bars->barList().at(3).accessibleName, u"Filter 4, 0.41 bar"_s);
    // The input is a local of this test while the fixture is a member that lives longer, so the
    // QML has to be torn down before the input goes out of scope.
    fixture.clear();
}

TEST_F(BargaugePanelTest, ChoosesStandaloneListOrEmptyTrack)
{
    ASSERT_NE(show(kBgpDocument, kBgpFiltrationRate, QSize(360, 160)), nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->standalone());
    EXPECT_DOUBLE_EQ(model->gap(), 2);
    EXPECT_NE(fixture.visibleItem(u"bargauge-standalone"_s), nullptr);
    EXPECT_EQ(fixture.visibleItem(u"bargauge-list"_s), nullptr);
    // Mean of the four samples, in a green (30-85 %) range.
    const BargaugeBar bar = model->barList().at(0);
    // The mean is (7.4 + 7.9 + 8.1 + 7.8) / 4 = 31.2 / 4 = 7.8, shown with one decimal.
    EXPECT_EQ(bar.valueText, u"7.8 m/h"_s);
    ASSERT_EQ(bar.ranges.size(), 3);
    EXPECT_TRUE(bar.ranges[1].active);
    // Range starts are in value units, not percent: 30 % of the span 0 to 12 is 3.6.
    EXPECT_DOUBLE_EQ(bar.ranges[1].start, 3.6);

    // New frames without number fields: the empty track.
    PanelBuild build = input->build();
    build.frames = {};
    input->setBuild(build);
    fixture.settle();
    EXPECT_TRUE(model->empty());
    EXPECT_NE(fixture.visibleItem(u"bargauge-empty-track"_s), nullptr);
    // Without a bar to take a scale from, the track still uses the panel's configured maximum.
    EXPECT_DOUBLE_EQ(model->emptyBar().max, 12);

    // Four bars: titles above when tall, on the left when less so, a
    // scrolling list below the minimum row height.
    const struct {
        int height;
        bool scrolling;
        int anatomy;
    } cases[] = {{320, false, BargaugeBarItem::TitleAbove},
                 {260, false, BargaugeBarItem::TitleLeft},
                 {180, true, BargaugeBarItem::TitleLeft}};
    for (const auto &c : cases) {
        // Only the height varies. The panel itself is 24 lower than the window, and its title
        // takes a further share, which is why the messages below print the height the list really
        // got.
        ASSERT_NE(show(kBgpDocument, kBgpFilterDp, QSize(400, c.height)), nullptr);
        auto *list = qobject_cast<BargaugeListLayout *>(fixture.visibleItem(u"bargauge-list"_s));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->scrolling(), c.scrolling) << c.height << " body " << list->height();
        EXPECT_EQ(list->anatomy(), c.anatomy) << c.height << " body " << list->height();
        // A title column has a width exactly when titles stand on the left; with titles above, it
        // must be zero.
        EXPECT_EQ(list->titleWidth() > 0, c.anatomy == BargaugeBarItem::TitleLeft);
    }
}

// New data has to update the existing row item. Recreating rows on every refresh would lose their
// state, so the test compares item pointers as well as values.
TEST_F(BargaugePanelTest, BarsStayAndFollowNewFrames)
{
    ASSERT_NE(show(kBgpDocument, kBgpFilterDp, QSize(520, 300)), nullptr);
    auto *row = qobject_cast<BargaugeBarItem *>(fixture.visibleItem(u"bargauge-row"_s));
    ASSERT_NE(row, nullptr);
    EXPECT_DOUBLE_EQ(row->bar().shown, 0.12);
    PanelBuild build = input->build();
    // Index 0 is the time column, so index 1 is filter.f1.dp, the first bar.
    QList<Field> fields = build.frames[0].fields();
    // One value is enough although the time column keeps four rows, because lastNotNull needs only
    // the last number: 0.3, printed as 0.30 with two decimals.
    fields[1] = bgpSeries(u"filter.f1.dp"_s, {0.3});
    build.frames = {DataFrame(fields, std::nullopt, u"A"_s)};
    input->setBuild(build);
    fixture.settle();
    EXPECT_EQ(fixture.visibleItem(u"bargauge-row"_s), row);
    EXPECT_DOUBLE_EQ(row->bar().shown, 0.3);
    EXPECT_EQ(row->bar().valueText, u"0.30 bar"_s);
}

// Inside a scope the usual chrome gives way to instrument forms: one row shows a single instrument
// panel, several rows show a bank.
TEST_F(BargaugePanelTest, InstrumentFormsInsideAScope)
{
    QQuickItem *root = show(kBgpScopedDocument, kBgpFiltrationRate, QSize(360, 200));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(model->rowCount(), 1);
    EXPECT_NE(fixture.visibleItem(u"bargauge-instrument-panel"_s), nullptr);
    EXPECT_EQ(fixture.visibleItem(u"bargauge-chrome"_s), nullptr);

    root = show(kBgpScopedDocument, kBgpFilterDp, QSize(420, 260));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_NE(fixture.visibleItem(u"bargauge-instrument-bank"_s), nullptr);
    EXPECT_FALSE(model->tooltip().isEmpty());
}

// The demo panels in every appearance at a few sizes; each picture is checked
// at the middle of every drawn bar.
TEST_F(BargaugePanelTest, RendersInEveryAppearance)
{
    // Pictures go below KORVO_TEST_TMP when it is set and below the system's temporary directory
    // otherwise. mkpath also succeeds when the directory already exists.
    const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/bargauge"_s;
    ASSERT_TRUE(QDir().mkpath(dir));
    const QList<std::pair<ds::AppearanceMode, QString>> modes{{ds::AppearanceMode::dark, u"dark"_s},
                                                              {ds::AppearanceMode::light, u"light"_s},
                                                              {ds::AppearanceMode::highContrast, u"highContrast"_s}};
    const QList<std::tuple<const char *, QString, QList<QSize>>> panels{
        {kBgpFilterDp, u"filter-dp"_s, {QSize(520, 300), QSize(400, 200), QSize(320, 140)}},
        {kBgpFiltrationRate, u"filtration-rate"_s, {QSize(400, 160), QSize(260, 110)}},
        {kBgpPumpFlows, u"pump-flows"_s, {QSize(520, 300), QSize(300, 220), QSize(160, 220)}}};
    for (const auto &[json, name, sizes] : panels) {
        for (const auto &[mode, modeName] : modes) {
            for (const QSize size : sizes) {
                QQuickItem *root = show(kBgpDocument, json, size, mode);
                ASSERT_NE(root, nullptr);
                // Scene coordinates are used below as pixel positions in this picture, which
                // requires one image pixel for each scene unit.
                const QImage image = fixture.window->grabWindow();
                const QList<LinearGaugeItem *> drawn = gauges(root);
                ASSERT_FALSE(drawn.isEmpty()) << name.toStdString();
                int checked = 0;
                for (LinearGaugeItem *gauge : drawn) {
                    // The filled part is computed again from the item's own size, direction, value
                    // and scale, with the shared geometry function, so the sample point moves
                    // along with the layout.
                    const BargaugeBar bar = gauge->bar();
                    const LinearGaugeGeometry g = linearGaugeGeometry(gauge->size(), gauge->vertical(), bar.min,
                                                                      bar.max, gauge->value(), bar.ranges,
                                                                      bar.markers);
                    // A fill under 6 units in either direction has no middle clear of its edges.
                    // It counts as a failure and not as a skip, so a layout that squeezes the bars
                    // doesn't pass unnoticed.
                    if (g.bar.width() < 6 || g.bar.height() < 6) {
                        ADD_FAILURE() << "short bar " << gauge->value() << " " << gauge->width() << "x" << gauge->height();
                        continue;
                    }
                    const QPointF centre = gauge->mapToScene(g.bar.center());
                    // Bars scrolled out of a list are not drawn.
                    QRectF clip = fixture.window->contentItem()->boundingRect();
                    // Intersects the window with every clipping item from the gauge up to the
                    // root. What remains is the area where this gauge can appear in the picture.
                    for (QQuickItem *up = gauge; up; up = up->parentItem()) {
                        if (up->clip())
                            clip &= up->mapRectToScene(up->boundingRect());
                    }
                    if (!clip.contains(centre))
                        continue;
                    // The match is exact and ignores alpha, and it has to hold at the middle of
                    // the fill in the gradient, lcd and basic modes alike.
                    EXPECT_EQ(image.pixelColor(centre.toPoint()).rgb(), bar.barColor.rgb())
                        << name.toStdString() << " " << modeName.toStdString();
                    ++checked;
                }
                // Without this count a picture whose bars were all clipped away would pass with
                // nothing compared.
                EXPECT_GT(checked, 0) << name.toStdString();
                EXPECT_TRUE(image.save(u"%1/bargauge-%2-%3-%4x%5.png"_s.arg(dir, name, modeName)
                                           .arg(size.width())
                                           .arg(size.height())));
            }
        }
        // The instrument forms, once per panel.
        ASSERT_NE(show(kBgpScopedDocument, json, sizes[0], ds::AppearanceMode::dark), nullptr);
        // Only checked for being grabbed and saved; the colour comparison above applies to the
        // plain form.
        const QImage image = fixture.window->grabWindow();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(u"%1/bargauge-%2-scoped-dark-%3x%4.png"_s.arg(dir, name)
                                   .arg(sizes[0].width())
                                   .arg(sizes[0].height())));
    }
}

} // namespace
} // namespace korvo

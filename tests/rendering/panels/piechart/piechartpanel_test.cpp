#include "rendering/panels/panelinput.h"
#include "dashboard_state/panelkinds.h"
#include "rendering/panels/piechart/piechartmodel.h"

#include "design_system/theme/fernlo.h"
#include "qml/qmlfixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The demo site's backwash panel, as the dev backend serves it.
constexpr auto piePanelJson = R"({"type": "piechart", "id": 27, "gridPos": {"h": 8, "w": 6, "x": 12, "y": 11}, "title": "Backwash water use, last 24 h",
  "fieldConfig": {"defaults": {"unit": "suffix:m³", "decimals": 0, "color": {"mode": "palette-classic"}},
    "overrides": [
      {"matcher": {"id": "byName", "options": "filter.f1.backwash_volume"}, "properties": [{"id": "displayName", "value": "Filter 1"}]},
      {"matcher": {"id": "byName", "options": "filter.f2.backwash_volume"}, "properties": [{"id": "displayName", "value": "Filter 2"}]},
      {"matcher": {"id": "byName", "options": "filter.f3.backwash_volume"}, "properties": [{"id": "displayName", "value": "Filter 3"}]},
      {"matcher": {"id": "byName", "options": "filter.f4.backwash_volume"}, "properties": [{"id": "displayName", "value": "Filter 4"}]}]},
  "options": {"pieType": "donut", "reduceOptions": {"calcs": ["lastNotNull"]},
    "legend": {"displayMode": "table", "placement": "right", "values": ["value", "percent"]}}})";

constexpr auto pieDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

Rectangle {
    required property PanelInput panelInput
    color: Fernlo.colors.background
    PiechartPanel {
        objectName: "panel"
        anchors.fill: parent
        anchors.margins: 8
        input: panelInput
    }
}
)";

Field piePanelNumbers(const QString &name, std::initializer_list<double> cells)
{
    FieldValues values;
    for (const double v : cells)
        values.appendNumber(v);
    return Field(name, FieldType::number, values);
}

// A wide frame like the dev backend's answer to the panel's query.
QList<DataFrame> piePanelFrames()
{
    FieldValues times(true);
    times.appendNumber(1'765'000'000'000);
    return {DataFrame({Field(u"time"_s, FieldType::time, times),
                       piePanelNumbers(u"filter.f1.backwash_volume"_s, {42}),
                       piePanelNumbers(u"filter.f2.backwash_volume"_s, {38}),
                       piePanelNumbers(u"filter.f3.backwash_volume"_s, {51}),
                       piePanelNumbers(u"filter.f4.backwash_volume"_s, {27})},
                      u"A"_s, u"A"_s)};
}

PanelBuild piePanelBuild(const QJsonObject &panelJson, ds::AppearanceMode mode, const QList<DataFrame> &frames)
{
    const TimeRange range{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(1, Qt::UTC),
                          std::nullopt};
    return buildPanel(frames, Panel::fromJson(panelJson), KorvoGrafanaTheme::forAppearance(mode), range);
}

class PiechartPanelTest : public ::testing::Test {
protected:
    QQuickItem *show(const QJsonObject &panelJson, QSize size, const QList<DataFrame> &frames = piePanelFrames())
    {
        input = std::make_unique<PanelInput>(piePanelBuild(panelJson, ds::AppearanceMode::dark, frames));
        root = fixture.showSource(pieDocument, size, {{u"panelInput"_s, QVariant::fromValue(input.get())}});
        return root;
    }
    PiechartModel *model() const { return root ? root->findChild<PiechartModel *>() : nullptr; }

    // Renders in the three appearances, with the palette of each.
    void pictures(const QString &name, const QJsonObject &panelJson, const QList<DataFrame> &frames)
    {
        for (const auto &[mode, word] : {std::pair{ds::AppearanceMode::dark, "dark"},
                                         std::pair{ds::AppearanceMode::light, "light"},
                                         std::pair{ds::AppearanceMode::highContrast, "highContrast"}}) {
            input->setBuild(piePanelBuild(panelJson, mode, frames));
            fixture.picture(u"piechart"_s, name + u'-' + QString::fromLatin1(word), mode);
        }
    }

    testing::QmlFixture fixture{{.appFonts = true}};
    std::unique_ptr<PanelInput> input;
    QQuickItem *root = nullptr;
};

TEST_F(PiechartPanelTest, DrawsTheDemoPanelWithItsSlicesAndLegend)
{
    const QJsonObject json = QJsonDocument::fromJson(piePanelJson).object();
    ASSERT_TRUE(show(json, QSize(460, 280)));
    PiechartModel *pie = model();
    ASSERT_TRUE(pie);
    EXPECT_EQ(pie->accessibleText(), u"Filter 1: 42 m³, Filter 2: 38 m³, Filter 3: 51 m³, Filter 4: 27 m³"_s);
    EXPECT_TRUE(pie->legendShown());
    EXPECT_GT(pie->legendRect().left(), pie->chartRect().right() - 1);

    // The middle of the first slice's ring shows its colour.
    const PiechartDoughnutGeometry &g = pie->doughnut();
    auto *doughnut = fixture.item(u"korvo-piechart-doughnut"_s);
    ASSERT_TRUE(doughnut);
    const double mid = (g.startAngles[0] + g.spanAngles[0] / 2) * std::numbers::pi / 180;
    const double r = (g.outerRadius + g.innerRadius) / 2;
    const QPointF at = doughnut->mapToScene(g.centre + QPointF(r * std::sin(mid), -r * std::cos(mid)));
    const QImage image = fixture.window->grabWindow();
    const QColor seen = image.pixelColor(at.toPoint() * image.devicePixelRatio());
    EXPECT_EQ(seen.rgb(), pie->slices()[0].color.rgb());
    // The hole shows the card, not a slice.
    const QColor hole = image.pixelColor(doughnut->mapToScene(g.centre).toPoint() * image.devicePixelRatio());
    EXPECT_EQ(hole.rgb(), ds::FernloColors::dark().surface.rgb());

    pictures(u"demo-460x280"_s, json, piePanelFrames());
    input->setBuild(piePanelBuild(json, ds::AppearanceMode::dark, piePanelFrames()));
    root->setSize(QSizeF(300, 200));
    fixture.window->resize(300, 200);
    fixture.settle();
    pictures(u"demo-300x200"_s, json, piePanelFrames());
}

TEST_F(PiechartPanelTest, LabelsAndBottomLegendAndNoData)
{
    QJsonObject json = QJsonDocument::fromJson(piePanelJson).object();
    QJsonObject options = json.value("options"_L1).toObject();
    options.insert(u"displayLabels"_s, QJsonArray{u"value"_s});
    options.insert(u"legend"_s, QJsonObject{{u"placement"_s, u"bottom"_s}});
    json.insert(u"options"_s, options);
    ASSERT_TRUE(show(json, QSize(520, 320)));
    EXPECT_EQ(model()->doughnut().labels.size(), 4);
    EXPECT_TRUE(model()->legendShown());
    EXPECT_GT(model()->legendRect().top(), model()->chartRect().bottom() - 1);
    pictures(u"labels-520x320"_s, json, piePanelFrames());

    input->setBuild(piePanelBuild(json, ds::AppearanceMode::dark, {}));
    fixture.settle();
    EXPECT_FALSE(model()->hasSlices());
    auto *noData = fixture.visibleItem(u"korvo-piechart-nodata"_s);
    ASSERT_TRUE(noData);
    EXPECT_EQ(noData->property("text").toString(), u"No data"_s);
    pictures(u"nodata-520x320"_s, json, {});
}

TEST_F(PiechartPanelTest, ManyCategoriesInASmallPanel)
{
    // A tag/value frame as the dev backend answers a grouped query.
    FieldValues names;
    FieldValues values;
    const char *tags[] = {"intake", "screens", "grit", "primary", "aeration", "secondary", "sludge", "digester",
                          "dewatering", "filters", "uv", "outfall", "odour", "lab"};
    double v = 64;
    for (const char *tag : tags) {
        names.appendString(QString::fromLatin1(tag));
        values.appendNumber(v);
        v *= 0.72;
    }
    const QList<DataFrame> frames{DataFrame({Field(u"tag"_s, FieldType::string, names), Field(u"value"_s, FieldType::number, values)},
                                            u"A"_s, u"A"_s)};
    QJsonObject json = QJsonDocument::fromJson(piePanelJson).object();
    QJsonObject options = json.value("options"_L1).toObject();
    options.insert(u"displayLabels"_s, QJsonArray{u"value"_s});
    json.insert(u"options"_s, options);
    json.insert(u"title"_s, u"Energy by process area"_s);
    ASSERT_TRUE(show(json, QSize(380, 240), frames));
    PiechartModel *pie = model();
    ASSERT_EQ(pie->slices().size(), 14);
    EXPECT_LT(pie->doughnut().labels.size(), 14);
    EXPECT_GT(pie->doughnut().labels.size(), 3);
    pictures(u"many-380x240"_s, json, frames);
}

TEST_F(PiechartPanelTest, RegisteredComponentLoads)
{
    const PanelRendererComponents components = panelKindComponents();
    const QUrl url = components.componentFor(PanelRenderer::piechart);
    EXPECT_EQ(url, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/piechart/PiechartPanel.qml"_s));
    input = std::make_unique<PanelInput>(
        piePanelBuild(QJsonDocument::fromJson(piePanelJson).object(), ds::AppearanceMode::dark, piePanelFrames()));
    QQuickItem *panel = fixture.show(url, QSize(300, 200), {{u"input"_s, QVariant::fromValue(input.get())}});
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->property("title").toString(), u"Backwash water use, last 24 h"_s);
    EXPECT_FALSE(panel->property("isStale").toBool());
    EXPECT_TRUE(panel->property("staleTimestamp").isNull());

    // Stale frames: the frame takes the flag and the time.
    PanelBuildOptions stale;
    stale.isStale = true;
    stale.staleTimestamp = QDateTime::fromMSecsSinceEpoch(1'765'000'000'000, Qt::UTC);
    input->setBuild(buildPanel(piePanelFrames(), input->build().panel, *input->build().theme,
                               TimeRange{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(1, Qt::UTC),
                                         std::nullopt},
                               stale));
    fixture.settle();
    EXPECT_TRUE(panel->property("isStale").toBool());
    EXPECT_EQ(panel->property("staleTimestamp").toDateTime(), *stale.staleTimestamp);
}

} // namespace
} // namespace korvo

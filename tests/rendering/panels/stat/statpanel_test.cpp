/*
 * Shows stat panels in a real QML window and checks them both as a plain card and, inside a
 * presentation scope, as an instrument. statFrames and statBuild turn a JSON panel and a number
 * series into a build; show() wraps that in a PanelInput, loads the document and finds the model
 * of the panel that is visible. From there the tests read the model, the named items or the pixels
 * of the window. Each show() replaces the scene, so the model and the items have to be fetched
 * again after it. The build counters on the model tell whether a change made the card or the
 * instrument be worked out anew.
 */
#include "rendering/panels/panelinput.h"
#include "dashboard_state/panelkinds.h"
#include "rendering/panels/stat/statpanelmodel.h"

#include "design_system/theme/fernlo.h"
#include "qml/qmlfixture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// Demo-site panels: a flow with sparkline and a background-coloured pump
// state (primary reading of its equipment).
constexpr const char *kStatFlowJson = R"({"type": "stat", "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}, "id": 1, "title": "Raw water flow",
  "fieldConfig": {"defaults": {"unit": "suffix:m³/h", "decimals": 0, "thresholds": {"mode": "absolute", "steps": [
    {"color": "red", "value": null}, {"color": "green", "value": 250}, {"color": "orange", "value": 620}]}}, "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"], "fields": "", "values": false}, "colorMode": "value", "graphMode": "area"}})";
// The field maps 0 to 3 to states, so a last value of 3 reads "Tripped". The equipment block gives
// the instrument its name and its primary role; the card takes its label from the field instead.
constexpr const char *kStatPumpJson = R"({"type": "stat", "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}, "id": 3, "title": "Intake pump P1",
  "fieldConfig": {"defaults": {"mappings": [{"type": "value", "options": {"0": {"text": "Stopped", "color": "text", "index": 0},
    "1": {"text": "Running", "color": "green", "index": 1}, "2": {"text": "Standby", "color": "blue", "index": 2},
    "3": {"text": "Tripped", "color": "red", "index": 3}}}],
    "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "red", "value": 3}]}}, "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}, "colorMode": "background",
    "equipment": {"id": "intake-p1", "type": "pump", "name": "Intake pump P1", "role": "primary"}}})";
// No colorMode is given, so the card uses the value mode. The steps at 0.3 and 0.5 are small,
// which is why the series for this panel stays near 0.2.
constexpr const char *kStatTurbidityJson = R"({"type": "stat", "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}, "id": 5, "title": "Filtered water turbidity",
  "fieldConfig": {"defaults": {"unit": "suffix:NTU", "decimals": 2, "thresholds": {"mode": "absolute", "steps": [
    {"color": "green", "value": null}, {"color": "orange", "value": 0.3}, {"color": "red", "value": 0.5}]}}, "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}, "graphMode": "area"}})";

// Both panels exist at once with the same input, and scoped only decides which one is visible.
// Their object names differ so that show() can pick the right model. Both keep a margin of 12,
// which the pixel checks rely on.
constexpr const char *kStatDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

Rectangle {
    id: root
    required property PanelInput panelInput
    property bool scoped: false
    color: Fernlo.colors.background
    InstrumentPresentationScope {
        id: scope
        anchors.fill: parent
        visible: root.scoped
        StatPanel {
            objectName: "scoped-panel"
            x: 12; y: 12; width: root.width - 24; height: root.height - 24
            input: root.panelInput
            visible: root.scoped
        }
    }
    StatPanel {
        objectName: "panel"
        x: 12; y: 12; width: root.width - 24; height: root.height - 24
        input: root.panelInput
        visible: !root.scoped
    }
}
)";

// A fixed moment in UTC keeps series, range and stale time independent of the clock and the time
// zone.
const QDateTime kStatAt = QDateTime(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);

QList<DataFrame> statFrames(const QList<double> &series, const QString &name = u"intake.flow"_s)
{
    FieldValues times(true);
    FieldValues values;
    for (qsizetype i = 0; i < series.size(); ++i) {
        // Counts back from kStatAt, one minute per value, so the last one lies a minute before it.
        // With two values the times are 09:28 and 09:29.
        times.appendNumber(static_cast<double>(kStatAt.addSecs(60 * (i - series.size())).toMSecsSinceEpoch()));
        values.appendNumber(series[i]);
    }
    return {DataFrame({Field(u"time"_s, FieldType::time, times), Field(name, FieldType::number, values)}, std::nullopt,
                      u"A"_s)};
}

QList<double> statWave(double base, double swing, double last)
{
    QList<double> out;
    // A sine plus a small three-step saw, so the line has a visible shape. For base 480 and swing
    // 90 the values stay between 390 and 588, below the orange step at 620.
    for (int i = 0; i < 30; ++i)
        out.append(base + swing * std::sin(i / 4.0) + (i % 3) * swing * 0.1);
    // Both panels that use this series reduce to the last value, so this one alone sets the
    // reading: 655 puts the flow in the orange step, and 0.18 keeps the turbidity in green.
    out.append(last);
    return out;
}

// The mode picks the theme for the build only. The window gets its appearance from show(), so a
// test that compares colours has to pass the same mode to both.
PanelBuild statBuild(const char *json, const QList<DataFrame> &frames, ds::AppearanceMode mode, bool stale = false)
{
    PanelBuildOptions options;
    options.isStale = stale;
    // The time stamp goes along only with the stale flag; a fresh build has none.
    if (stale)
        options.staleTimestamp = kStatAt;
    return buildPanel(frames, Panel::fromJson(QJsonDocument::fromJson(json).object()),
                      KorvoGrafanaTheme::forAppearance(mode), TimeRange{kStatAt.addSecs(-3600), kStatAt, std::nullopt},
                      options);
}

class StatPanelTest : public ::testing::Test {
protected:
    // Takes the build by value, so a test can show the same one several times. A null result means
    // the document did not load; model can be null even when the root is not, so tests assert on
    // both.
    QQuickItem *show(PanelBuild build, QSize size, bool scoped, ds::AppearanceMode mode = ds::AppearanceMode::dark)
    {
        inputs.push_back(std::make_unique<PanelInput>(std::move(build)));
        input = inputs.back().get();
        QQuickItem *root = fixture.showSource(kStatDocument, size,
                                              {{u"panelInput"_s, QVariant::fromValue(input)}, {u"scoped"_s, scoped}});
        if (!root)
            return nullptr;
        ds::Fernlo::of(root)->setAppearance(mode);
        fixture.settle();
        QQuickItem *panel = fixture.itemIn(root, scoped ? u"scoped-panel"_s : u"panel"_s);
        // Searches only below the panel chosen by scoped. The document holds two panels, and a
        // search from the root could return the hidden one's model.
        model = panel ? panel->findChild<StatPanelModel *>() : nullptr;
        return root;
    }

    // Declared before the fixture and so destroyed after it: the scene holds plain pointers to
    // these inputs. Earlier inputs stay in the list while later ones are shown.
    std::vector<std::unique_ptr<PanelInput>> inputs;
    testing::QmlFixture fixture{testing::QmlFixtureOptions{.appFonts = true}};
    PanelInput *input = nullptr;
    // Belongs to the scene of the latest show() and is not valid after the next one.
    StatPanelModel *model = nullptr;
};

TEST_F(StatPanelTest, RegisteredComponentsResolve)
{
    const QList<PanelRenderer> ours{PanelRenderer::stat, PanelRenderer::gauge};
    const PanelRendererComponents components = panelKindComponents();
    const QUrl url = components.componentFor(PanelRenderer::stat);
    EXPECT_EQ(url, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/stat/StatPanel.qml"_s));
    EXPECT_EQ(components.componentFor(PanelRenderer::gauge),
              QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/gauge/GaugePanel.qml"_s));
    // The gauge gets the stat panel's JSON too, since this only asks whether each component loads
    // with an input.
    for (const PanelRenderer r : ours) {
        PanelInput panelInput(statBuild(kStatFlowJson, statFrames({300, 420}), ds::AppearanceMode::dark));
        QQuickItem *root = fixture.show(components.componentFor(r), QSize(300, 160),
                                        {{u"input"_s, QVariant::fromValue(&panelInput)}});
        EXPECT_NE(root, nullptr);
        // The input is local to the loop body, so the scene that uses it has to be cleared before
        // the body ends.
        fixture.clear();
    }
}

TEST_F(StatPanelTest, TheSameInputsShowAnInstrumentInAScopeAndACardOutside)
{
    const PanelBuild build = statBuild(kStatPumpJson, statFrames({1, 1, 3}, u"P1"_s), ds::AppearanceMode::dark);
    ASSERT_NE(show(build, QSize(320, 180), false), nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_NE(fixture.visibleItem(u"korvo-stat-card"_s), nullptr);
    EXPECT_EQ(fixture.visibleItem(u"korvo-stat-instrument"_s), nullptr);
    // The series ends in 3, which the value mapping turns into this text.
    EXPECT_EQ(model->valueText(), u"Tripped"_s);
    EXPECT_EQ(model->colorMode(), static_cast<int>(ds::StatColorMode::background));
    // The card is labelled by the field name "P1", while the instrument below takes the longer
    // equipment name from the same build.
    EXPECT_EQ(fixture.visibleItem(u"korvo-stat-card"_s)->property("semanticLabel").toString(), u"P1"_s);

    ASSERT_NE(show(build, QSize(320, 180), true), nullptr);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(fixture.visibleItem(u"korvo-stat-card"_s), nullptr);
    QQuickItem *instrument = fixture.visibleItem(u"korvo-stat-instrument"_s);
    ASSERT_NE(instrument, nullptr);
    ASSERT_TRUE(model->instrument());
    const ds::InstrumentReading &reading = model->instrument()->reading;
    EXPECT_EQ(reading.label(), u"Intake pump P1"_s);
    EXPECT_TRUE(reading.mapped());
    EXPECT_TRUE(reading.isPrimary());
    const QVariant shown = instrument->property("reading");
    // The cast in the next check works on a raw pointer and is valid only for exactly this type,
    // so a mismatch has to end the test here.
    ASSERT_EQ(shown.metaType(), QMetaType::fromType<ds::InstrumentReading>());
    EXPECT_EQ(*static_cast<const ds::InstrumentReading *>(shown.constData()), reading);

    // A low cell's form reaches the instrument panel itself.
    ASSERT_NE(show(build, QSize(320, 60), true), nullptr);
    // The earlier pointer belonged to the previous scene. At a window height of 60 the margins
    // leave the panel 36, low enough for the ledger form.
    instrument = fixture.visibleItem(u"korvo-stat-instrument"_s);
    ASSERT_NE(instrument, nullptr);
    QQuickItem *tile = korvo::testing::QmlFixture::itemIn(instrument, u"instrumentPanelTile"_s);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->property("form").toInt(), static_cast<int>(ds::InstrumentForm::ledger));
}

TEST_F(StatPanelTest, StaleFlagRebuildsTheInstrumentButNotTheCard)
{
    const QList<DataFrame> frames = statFrames({300, 420});
    const Panel panel = Panel::fromJson(QJsonDocument::fromJson(kStatFlowJson).object());
    // Gives the input of the latest show() a new build, without loading a new scene, so the
    // counters keep running. Its time range has no length, unlike the one from statBuild, and that
    // alone must not cause a rebuild either.
    const auto rebuild = [&](bool stale) {
        PanelBuildOptions options;
        options.isStale = stale;
        options.staleTimestamp = stale ? std::optional(kStatAt) : std::nullopt;
        input->setBuild(buildPanel(frames, panel, KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark),
                                   TimeRange{kStatAt, kStatAt, std::nullopt}, options));
        fixture.settle();
    };
    for (const bool scoped : {false, true}) {
        ASSERT_NE(show(statBuild(kStatFlowJson, frames, ds::AppearanceMode::dark), QSize(320, 180), scoped), nullptr);
        ASSERT_NE(model, nullptr);
        // The counts after loading serve as the baseline, so the test does not depend on how many
        // builds the loading itself takes.
        const int cards = model->cardBuilds();
        const int instruments = model->instrumentBuilds();
        rebuild(false); // a new build with equal inputs: memos hold
        EXPECT_EQ(model->cardBuilds(), cards);
        EXPECT_EQ(model->instrumentBuilds(), instruments);
        rebuild(true);
        EXPECT_EQ(model->cardBuilds(), cards);
        // Being stale is part of the instrument's reading, so it is built once more inside a
        // scope. The card does not use the flag in its content and is left alone, yet the model
        // still reports it.
        EXPECT_EQ(model->instrumentBuilds(), instruments + (scoped ? 1 : 0));
        EXPECT_TRUE(model->isStale());
        if (scoped) {
            EXPECT_TRUE(model->instrument()->reading.stale());
            EXPECT_TRUE(model->tooltip().contains(u"Updated "_s)) << model->tooltip().toStdString();
        }
        ds::Fernlo::of(fixture.shown())->setAppearance(ds::AppearanceMode::light); // new colours: rebuilt
        fixture.settle();
        // Only the visible form is rebuilt. In a scope the instrument was built once for the stale
        // flag and once for the colours, which makes 2; outside it the card was built once for the
        // colours alone.
        EXPECT_EQ(model->cardBuilds() + model->instrumentBuilds(), cards + instruments + (scoped ? 2 : 1));
    }
}

// The demo panels in every appearance, as cards and as instruments; each
// picture is checked where the card's value colour or the panel shows.
TEST_F(StatPanelTest, RendersTheDemoPanelsInEveryAppearance)
{
    // The folder comes from the environment or else is the system's temporary one. Two forms,
    // three appearances, three panels and two sizes give 36 pictures.
    const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/stat"_s;
    ASSERT_TRUE(QDir().mkpath(dir));
    const QList<std::pair<ds::AppearanceMode, QString>> modes{{ds::AppearanceMode::dark, u"dark"_s},
                                                              {ds::AppearanceMode::light, u"light"_s},
                                                              {ds::AppearanceMode::highContrast, u"highContrast"_s}};
    struct Shot {
        QString name;
        const char *json;
        QList<DataFrame> frames;
        bool stale;
    };
    const QList<Shot> shots{{u"flow"_s, kStatFlowJson, statFrames(statWave(480, 90, 655)), false},
                            {u"pump"_s, kStatPumpJson, statFrames({1, 1, 3}, u"P1"_s), false},
                            {u"turbidity-stale"_s, kStatTurbidityJson, statFrames(statWave(0.2, 0.05, 0.18)), true}};
    const QList<QSize> sizes{QSize(360, 200), QSize(240, 120)};
    for (const bool scoped : {false, true}) {
        for (const auto &[mode, modeName] : modes) {
            for (const Shot &shot : shots) {
                for (const QSize size : sizes) {
                    // The mode goes to both the build and the window, as the colour checks below
                    // need one appearance in both.
                    ASSERT_NE(show(statBuild(shot.json, shot.frames, mode, shot.stale), size, scoped, mode), nullptr);
                    const QImage image = fixture.window->grabWindow();
                    const QColor background = ds::FernloColors::forAppearance(mode).background;
                    // The panel paints something other than the page inside its box.
                    int differing = 0;
                    // Starts 16 from the edge, 4 inside the panel's margin, and tests every third
                    // pixel. At 240 x 120 that is 70 x 30 = 2100 points, of which at least 21 must
                    // differ, so an empty panel fails while thin text and lines still pass.
                    for (int y = 16; y < size.height() - 16; y += 3) {
                        for (int x = 16; x < size.width() - 16; x += 3)
                            differing += image.pixelColor(x, y).rgb() != background.rgb() ? 1 : 0;
                    }
                    EXPECT_GT(differing, 20) << shot.name.toStdString() << " " << modeName.toStdString();
                    // Only a card in value mode has a bar in the value's colour to compare. This
                    // covers the flow and the turbidity; the pump floods its background and is
                    // skipped.
                    if (!scoped && model && model->colorMode() == static_cast<int>(ds::StatColorMode::value)) {
                        QQuickItem *bar = fixture.visibleItem(u"korvo-stat-card-bar"_s);
                        ASSERT_NE(bar, nullptr);
                        // The middle of the bar is away from its blended edges, so the colour can
                        // be compared exactly. Scene positions are used as image positions, which
                        // needs one image pixel per scene unit.
                        const QPointF p = bar->mapToScene(QPointF(bar->width() / 2, bar->height() / 2));
                        EXPECT_EQ(image.pixelColor(p.toPoint()).rgb(), model->valueColor().rgb())
                            << shot.name.toStdString() << " " << modeName.toStdString();
                    }
                    // Form, panel, appearance and size all go into the name, such as
                    // stat-scoped-flow-dark-360x200.png, so no picture overwrites another from the
                    // same run.
                    EXPECT_TRUE(image.save(u"%1/stat-%2%3-%4-%5x%6.png"_s
                                               .arg(dir, scoped ? u"scoped-"_s : QString(), shot.name, modeName)
                                               .arg(size.width())
                                               .arg(size.height())));
                }
            }
        }
    }
}

} // namespace
} // namespace korvo

/*
 * Checks the path from a panel's type string to the QML that draws it. panelRendererFor picks a
 * renderer, buildPanel packs the inputs that renderer takes into a PanelBuild, and
 * PanelRendererComponents maps the renderer to a component URL, with the unsupported notice as
 * fallback. The first tests look at these steps as plain values. The later ones create the
 * components in a window and read the items, among them panels whose field overrides cannot be
 * read.
 */
#include "rendering/panels/panelrouter.h"

#include "qml/qmlfixture.h"

#include "dashboard_state/panelkinds.h"
#include "grafana_compat/overrides/fieldoverrides.h"
#include "rendering/panels/panelinput.h"

#include "design_system/theme/fernlo.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlProperty>
#include <QTest>

#include "design_system/components/panels/panelchromefit.h"
#include "settle/windowshown.h"

using namespace Qt::StringLiterals;
using namespace korvo;

namespace {

Panel routerPanel(const QString &type, const QString &title = u"Boiler feed"_s)
{
    Panel p;
    p.type = type;
    p.title = title;
    p.id = 7;
    return p;
}

// A frame without fields; the routing tests count frames and do not look into them.
DataFrame routerFrame()
{
    return DataFrame({}, u"A"_s, u"A"_s);
}

TEST(PanelRouter, ChoosesTheRendererByTheExactType)
{
    // The match is exact in case and spacing: "Stat", "stat " and the empty string all end at
    // unsupported, as does "graph", a type without a renderer of its own.
    const std::pair<const char *, PanelRenderer> table[] = {
        {"stat", PanelRenderer::stat},           {"timeseries", PanelRenderer::recorder},
        {"table", PanelRenderer::table},         {"gauge", PanelRenderer::gauge},
        {"state-timeline", PanelRenderer::stateTimeline}, {"bargauge", PanelRenderer::bargauge},
        {"piechart", PanelRenderer::piechart},   {"text", PanelRenderer::text},
        {"row", PanelRenderer::row},             {"graph", PanelRenderer::unsupported},
        {"Stat", PanelRenderer::unsupported},    {"", PanelRenderer::unsupported},
        {"stat ", PanelRenderer::unsupported},
    };
    for (const auto &[type, renderer] : table)
        EXPECT_EQ(panelRendererFor(QString::fromUtf8(type)), renderer) << type;
    EXPECT_EQ(panelRendererName(PanelRenderer::stateTimeline), u"StateTimelinePanel"_s);
}

// The recorder's feeds as the router sees them: passed through, never called.
class PassedHistoryLoader : public RecorderHistoryLoader {
public:
    QCoro::Task<QList<RecorderHistoryFrames>> load() override { co_return QList<RecorderHistoryFrames>(); }
};

class PassedPanFeed : public RecorderPanFeed {
public:
    [[nodiscard]] qint64 endMs() const override { return 0; }
    QCoro::Task<qint64> floor() override { co_return qint64(0); }
    QCoro::Task<QList<DataFrame>> fetchChunk(qint64, qint64, qint64, qint64) override
    {
        co_return QList<DataFrame>();
    }
};

TEST(PanelRouter, HandsEachRendererOnlyWhatItTakes)
{
    const auto theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const TimeRange range{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC),
                          QDateTime::fromMSecsSinceEpoch(3'600'000, Qt::UTC), std::nullopt};
    const QList<DataFrame> frames{routerFrame()};
    PassedHistoryLoader loader;
    PassedPanFeed feed;
    // Each option is filled for every call below, so a field left empty in a build was dropped by
    // buildPanel and not merely absent from its input.
    PanelBuildOptions options;
    options.historyLoader = &loader;
    options.panFeed = &feed;
    options.isStale = true;
    options.staleTimestamp = QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC);

    const PanelBuild recorder = buildPanel(frames, routerPanel(u"timeseries"_s), theme, range, options);
    EXPECT_EQ(recorder.renderer, PanelRenderer::recorder);
    // The same addresses come back, so a build refers to the caller's loader and feed and does not
    // own copies; both must outlive it.
    EXPECT_EQ(recorder.historyLoader, &loader);
    EXPECT_EQ(recorder.panFeed, &feed);
    // The recorder gets no time range although one was passed, while the state timeline below gets
    // the range but no loader.
    EXPECT_FALSE(recorder.timeRange);
    EXPECT_EQ(recorder.frames.size(), 1);
    EXPECT_TRUE(recorder.isStale);
    EXPECT_EQ(recorder.staleTimestamp, options.staleTimestamp);

    const PanelBuild timeline = buildPanel(frames, routerPanel(u"state-timeline"_s), theme, range, options);
    EXPECT_EQ(timeline.timeRange, range);
    EXPECT_FALSE(timeline.historyLoader);
    EXPECT_EQ(timeline.theme, theme);

    const PanelBuild stat = buildPanel(frames, routerPanel(u"stat"_s), theme, range, options);
    EXPECT_FALSE(stat.timeRange);
    EXPECT_FALSE(stat.panFeed);

    // Text and unsupported panels take the panel alone; a row, zero counts.
    const PanelBuild text = buildPanel(frames, routerPanel(u"text"_s), theme, range, options);
    EXPECT_TRUE(text.frames.isEmpty());
    EXPECT_FALSE(text.theme);
    // The options do say stale here; a text panel does not take that flag over.
    EXPECT_FALSE(text.isStale);
    const PanelBuild row = buildPanel(frames, routerPanel(u"row"_s), theme, range, options);
    // Stops the test when the counts are unset, since the next line dereferences them.
    ASSERT_TRUE(row.sectionCounts);
    EXPECT_EQ(*row.sectionCounts, SectionCounts{});
    const PanelBuild graph = buildPanel(frames, routerPanel(u"graph"_s), theme, range, options);
    EXPECT_EQ(graph.renderer, PanelRenderer::unsupported);
    EXPECT_EQ(graph.panel.title, u"Boiler feed"_s);

    // isStale is false unless the caller passes it.
    EXPECT_FALSE(buildPanel(frames, routerPanel(u"stat"_s), theme, range).isStale);
}

TEST(PanelRouter, RenderersWithoutAComponentShowTheUnsupportedFace)
{
    // Starts with no components set, so each lookup falls back to the unsupported one until set()
    // names a URL.
    PanelRendererComponents components;
    EXPECT_EQ(components.componentFor(PanelRenderer::stat), PanelRendererComponents::unsupportedComponent());
    const QUrl statView(u"qrc:/qt/qml/Korvo/Rendering/panels/StatPanel.qml"_s);
    components.set(PanelRenderer::stat, statView);
    EXPECT_EQ(components.componentFor(PanelRenderer::stat), statView);
    // Setting a component for unsupported has no effect on the lookup: the fallback cannot be
    // replaced from outside. Table, which was not set, still gets it too.
    components.set(PanelRenderer::unsupported, statView);
    EXPECT_EQ(components.componentFor(PanelRenderer::unsupported), PanelRendererComponents::unsupportedComponent());
    EXPECT_EQ(components.componentFor(PanelRenderer::table), PanelRendererComponents::unsupportedComponent());
}

TEST(UnsupportedPanel, NamesTheTypeUnderTheTitle)
{
    korvo::testing::QmlFixture fx;
    fx.window->resize(400, 300);
    fx.window->show();
    ASSERT_TRUE(korvo::testing::exposed(fx.window.get()));
    // Four ways to reach the notice: a type without a renderer, a wrong case, an empty type, and
    // "stat", which has a renderer but no component in a freshly made PanelRendererComponents.
    for (const QString &type : {u"graph"_s, u"Stat"_s, QString(), u"stat"_s}) {
        SCOPED_TRACE(type.toStdString());
        // A type whose renderer has no component yet draws the notice too.
        const QUrl source = PanelRendererComponents().componentFor(panelRendererFor(type));
        EXPECT_EQ(source, PanelRendererComponents::unsupportedComponent());
        QQmlComponent component(&fx.engine, source);
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // The unique_ptr owns the panel. The setParentItem call below only places it in the scene
        // and does not take ownership, so the panel is destroyed at the end of each round.
        std::unique_ptr<QObject> made(component.createWithInitialProperties(
            {{u"panelTitle"_s, u"Boiler feed"_s}, {u"panelType"_s, type}, {u"width"_s, 300}, {u"height"_s, 160}}));
        auto *panel = qobject_cast<QQuickItem *>(made.get());
        ASSERT_TRUE(panel);
        panel->setParentItem(fx.window->contentItem());
        fx.settle();
        QQuickItem *text = korvo::testing::QmlFixture::itemIn(panel, u"korvo-unsupported-panel-text"_s, true);
        ASSERT_TRUE(text);
        // The type is appended unchanged, so for the empty type the text ends after the colon and
        // the space.
        EXPECT_EQ(text->property("text").toString(), u"Unsupported panel type: "_s + type);
        EXPECT_TRUE(text->property("text").toString().endsWith(type));
        // With plain text, markup inside a type string is shown as typed and not interpreted.
        EXPECT_EQ(text->property("textFormat").toInt(), 0); // Text.PlainText
        // QQmlProperty resolves the dotted path into the grouped object; QObject::property would
        // look for one property with that whole name. At 300 by 160 the title bar is expected in
        // its standard form.
        EXPECT_EQ(QQmlProperty::read(panel, u"layout.form"_s).toInt(), int(ds::PanelTitleBarForm::standard));
        EXPECT_FALSE(panel->property("isStale").toBool());
        EXPECT_EQ(panel->property("title").toString(), u"Boiler feed"_s);
        // Pictures are taken for one type only, one for each of the three appearances.
        if (type == u"graph"_s) {
            panel->setPosition({20, 20});
            for (const auto &[mode, name] : {std::pair{ds::AppearanceMode::dark, u"dark"_s},
                                             std::pair{ds::AppearanceMode::light, u"light"_s},
                                             std::pair{ds::AppearanceMode::highContrast, u"highContrast"_s}}) {
                ds::Fernlo::of(panel)->setAppearance(mode);
                // Read after the appearance is set, so that the window behind the panel takes the
                // background of the same mode.
                fx.window->setColor(ds::Fernlo::of(panel)->colors().background);
                fx.settle();
                fx.picture(u"panels"_s, u"unsupported-"_s + name);
            }
        }
        panel->setVisible(false);
    }
}

// A panel of `type` over the field "value" whose one override cannot be read.
Panel unreadableOverridePanel(const QString &type, const char *property)
{
    // The given property joins a readable "decimals" in the same override, so the tests can show
    // that one unreadable property costs the panel its whole override list. The property must be a
    // complete JSON object, and the type goes in without escaping: text that breaks the JSON would
    // parse to an empty object.
    const QByteArray json = R"({"type": ")" + type.toUtf8() + R"(", "id": 9, "title": "Filter dp",
      "gridPos": {"h": 8, "w": 12, "x": 0, "y": 0},
      "fieldConfig": {"defaults": {"unit": "bar"},
        "overrides": [{"matcher": {"id": "byName", "options": "value"},
                       "properties": [{"id": "decimals", "value": 1}, )" + QByteArray(property) + R"(]}]},
      "options": {"content": "Filter dp"}})";
    return Panel::fromJson(QJsonDocument::fromJson(json).object());
}

// Four rows a minute apart, with values 0, 0.2, 0.4 and 0.6 and states that alternate from "shut"
// to "open". The field called "value" is the one the override's matcher names. Time, number and
// string fields together give renderers of either numbers or states something to draw.
DataFrame unreadableOverrideFrame()
{
    FieldValues time(true);
    FieldValues value;
    FieldValues state;
    for (int i = 0; i < 4; ++i) {
        time.appendNumber(1'765'000'000'000.0 + i * 60'000.0);
        value.appendNumber(0.2 * i);
        state.appendString(i % 2 ? u"open"_s : u"shut"_s);
    }
    return DataFrame({Field(u"time"_s, FieldType::time, time), Field(u"value"_s, FieldType::number, value),
                      Field(u"state"_s, FieldType::string, state)},
                     std::nullopt, u"A"_s);
}

// The page loads the panel through setSource with initial properties, so the input is there when
// the panel is created. Binding the Loader's source instead would create the panel first, without
// it.
constexpr auto routedPanelDocument = R"(
import QtQuick
import Korvo.Rendering

Item {
    id: root
    required property PanelInput panelInput
    required property url source
    Loader {
        objectName: "routed"
        anchors.fill: parent
        Component.onCompleted: setSource(root.source, {input: root.panelInput})
    }
}
)";

// An override the reader refuses (a colour without a mode, a mapping of an
// unknown type) leaves every renderer the panel without overrides: it draws
// its frame and title, and leaving it is safe.
TEST(PanelRouter, EveryRendererDrawsAPanelWithUnreadableOverridesWithoutThem)
{
    const PanelRendererComponents components = panelKindComponents();
    korvo::testing::QmlFixture fx{korvo::testing::QmlFixtureOptions{.appFonts = true, .reduceMotion = true}};
    const auto theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    // Starts 1000 seconds before the first row and ends 300 seconds after it, so all four rows,
    // which span 180 seconds, lie inside.
    const TimeRange range{QDateTime::fromMSecsSinceEpoch(1'764'999'000'000, Qt::UTC),
                          QDateTime::fromMSecsSinceEpoch(1'765'000'300'000, Qt::UTC), std::nullopt};
    const char *const unreadable[] = {
        R"({"id": "color", "value": {"fixedColor": "red"}})",
        R"({"id": "mappings", "value": [{"type": "lookup", "options": {}}]})",
    };
    for (const char *property : unreadable) {
        // Ten types with two unreadable properties make 20 rounds; "graph" is checked as a build
        // but not drawn, because it has no component.
        for (const char *type : {"stat", "table", "gauge", "state-timeline", "bargauge", "piechart", "text", "row",
                                 "timeseries", "graph"}) {
            SCOPED_TRACE(std::string(type) + " " + property);
            const Panel panel = unreadableOverridePanel(QString::fromUtf8(type), property);
            ASSERT_TRUE(panel.fieldConfig);
            ASSERT_EQ(panel.fieldConfig->overrides.size(), 1);
            // Confirms the premise: if the reader accepted this override, the checks below would
            // not be about unreadable ones.
            ASSERT_FALSE(overridesReadable(panel.fieldConfig->overrides));

            const PanelBuild build = buildPanel({unreadableOverrideFrame()}, panel, theme, range);
            ASSERT_TRUE(build.panel.fieldConfig);
            // The override list is emptied in the build, while the defaults, here the unit, and
            // the title must come through unchanged.
            EXPECT_TRUE(build.panel.fieldConfig->overrides.isEmpty());
            EXPECT_EQ(build.panel.fieldConfig->defaults, panel.fieldConfig->defaults);
            EXPECT_EQ(build.panel.title, panel.title);

            const QUrl source = components.componentFor(build.renderer);
            if (source == PanelRendererComponents::unsupportedComponent())
                continue;
            // QML gets the bare pointer and the unique_ptr keeps ownership. The input therefore
            // has to outlive the page, which is why fx.clear() runs before the round ends and the
            // input is destroyed.
            auto input = std::make_unique<PanelInput>(build);
            QQuickItem *root = fx.showSource(routedPanelDocument, QSize(480, 320),
                                             {{u"panelInput"_s, QVariant::fromValue(input.get())},
                                              {u"source"_s, source}});
            ASSERT_TRUE(root);
            QQuickItem *loader = fx.item(u"routed"_s);
            ASSERT_TRUE(loader);
            auto *made = loader->property("item").value<QQuickItem *>();
            // A Loader whose component failed to load has a null item, so this is where a QML
            // error in a panel shows up.
            ASSERT_TRUE(made);
            // A row is left out of the surface checks; for it, having been loaded is the proof.
            if (build.renderer != PanelRenderer::row) {
                EXPECT_TRUE(fx.visibleItem(u"korvo-panel-surface"_s));
                EXPECT_FALSE(fx.visibleItem(u"korvo-panel-error"_s));
            }
            // New frames, then leaving the page.
            input->setBuild(buildPanel({unreadableOverrideFrame()}, panel, theme, range));
            fx.settle();
            fx.clear();
        }
    }

    // Readable overrides are kept as they are.
    Panel readable = unreadableOverridePanel(u"stat"_s, R"({"id": "color", "value": {"mode": "fixed"}})");
    EXPECT_TRUE(overridesReadable(readable.fieldConfig->overrides));
    // Compares the whole panel, so neither the overrides nor any other part of it that equality
    // covers may be altered when the overrides can be read.
    EXPECT_EQ(buildPanel({}, readable, theme, range).panel, readable);
}

} // namespace

/*
 * Runs the state timeline from panel JSON and synthetic frames through buildPanel and PanelInput
 * into live QML, then checks the model's lanes and the view's bars. timelineFrames makes the data,
 * timelineBuild pairs it with the parsed panel and a theme, and show() loads a QML document around
 * the result and stores the model and view it finds. The appearance takes two routes, the theme
 * inside the build and the Fernlo object on the QML root, and show() sets both to one mode. The
 * first test skips show() and loads the registered component with a PanelInput of its own.
 */
#include "rendering/panels/panelinput.h"
#include "dashboard_state/panelkinds.h"
#include "rendering/panels/statetimeline/statetimelinemodel.h"
#include "rendering/panels/statetimeline/statetimelineview.h"

#include "design_system/theme/fernlo.h"
#include "qml/qmlfixture.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// The demo site's filter state panel.
constexpr const char *kTimelinePanelJson = R"({"type": "state-timeline", "id": 25, "title": "Filter state",
  "gridPos": {"h": 5, "w": 24, "x": 0, "y": 5},
  "fieldConfig": {"defaults": {
    "mappings": [{"type": "value", "options": {
      "0": {"text": "Standby", "color": "text", "index": 0},
      "1": {"text": "Filtering", "color": "green", "index": 1},
      "2": {"text": "Backwash", "color": "blue", "index": 2},
      "3": {"text": "Fault", "color": "red", "index": 3}}}],
    "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}]},
    "custom": {"fillOpacity": 80, "lineWidth": 0}},
    "overrides": [{"matcher": {"id": "byFrameRefID", "options": "A"}, "properties": [{"id": "displayName", "value": "Filter $filter"}]}]},
  "options": {"showValue": "auto", "mergeValues": true, "rowHeight": 0.9}})";

// The 12-unit offset and the 24 taken off each dimension leave an even margin, so an 800x160
// window holds a 776x136 panel. panelInput is a required property, so it has to be supplied at
// creation, under this exact name.
constexpr const char *kTimelineDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

Rectangle {
    id: root
    required property PanelInput panelInput
    color: Fernlo.colors.background
    StateTimelinePanel {
        objectName: "panel"
        x: 12
        y: 12
        width: root.width - 24
        height: root.height - 24
        input: root.panelInput
    }
}
)";

// The same layout inside an InstrumentPresentationScope, which is what makes the model report
// instrumentPalette().
constexpr const char *kTimelineScopedDocument = R"(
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
        StateTimelinePanel {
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

// UTC keeps the epoch milliseconds the same on machines in different time zones.
const QDateTime kTimelineFrom = QDateTime(QDate(2026, 12, 14), QTime(6, 0), Qt::UTC);
// Six hours, 06:00 to 12:00, matching the 360 one-minute samples built below; change one and the
// loops must follow.
const QDateTime kTimelineTo = kTimelineFrom.addSecs(6 * 3600);

// Like the demo backend's state tags: a state per 20-minute block, sampled
// each minute, with a burst of one-minute flickers in the last hour.
Field timelineStates(const QString &name, quint32 seed)
{
    // The draw depends only on the block number and the seed, so repeated calls give equal fields.
    // The rebuild test relies on that.
    FieldValues values;
    for (int minute = 0; minute < 360; ++minute) {
        // Integer division holds the value steady for 20 minutes, and the + 1 keeps the first
        // block from multiplying to zero. The unsigned product wraps by definition, then is XORed
        // with the seed. Minutes 0 to 19 with seed 11 give 0x9E3779BA, which shifted by 8 and
        // taken modulo 100 is 89, so state 0.
        const quint32 block = (static_cast<quint32>(minute / 20) + 1) * 2654435761u ^ seed;
        const int draw = static_cast<int>((block >> 8) % 100);
        // Draws 0-69 give state 1, 70-87 state 2, 88-96 state 0 and 97-99 state 3.
        int state = draw < 70 ? 1 : draw < 88 ? 2 : draw < 97 ? 0 : 3;
        if (minute >= 300 && minute < 312)
            state = minute % 2 == 0 ? 3 : 1;
        values.appendNumber(state);
    }
    return Field(name, FieldType::number, values);
}

// With withStates false the frame keeps its time field alone, which is the no-data case.
QList<DataFrame> timelineFrames(bool withStates = true)
{
    // Samples run from 06:00 to 11:59, so the last one lies a minute before the window ends.
    FieldValues times(true);
    for (int minute = 0; minute < 360; ++minute)
        times.appendNumber(static_cast<double>(kTimelineFrom.addSecs(60 * minute).toMSecsSinceEpoch()));
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    if (withStates) {
        fields.append(timelineStates(u"filter.f1.state"_s, 11));
        fields.append(timelineStates(u"filter.f2.state"_s, 0x5bd1e995));
    }
    // "A" is the id that the byFrameRefID override in the panel JSON matches on.
    return {DataFrame(fields, std::nullopt, u"A"_s)};
}

// Parses the JSON and generates the frames anew on each call, so two calls with the same arguments
// give separate objects with equal content.
PanelBuild timelineBuild(ds::AppearanceMode mode, bool withStates = true)
{
    const Panel panel = Panel::fromJson(QJsonDocument::fromJson(kTimelinePanelJson).object());
    return buildPanel(timelineFrames(withStates), panel, KorvoGrafanaTheme::forAppearance(mode),
                      TimeRange{kTimelineFrom, kTimelineTo, std::nullopt});
}

class StateTimelinePanelTest : public ::testing::Test {
protected:
    // Returns null when the document fails to load, and then model and view keep their earlier
    // values, so callers assert on the result before using them.
    QQuickItem *show(const char *document, QSize size, ds::AppearanceMode mode = ds::AppearanceMode::dark,
                     bool withStates = true)
    {
        // Earlier inputs stay alive until the fixture drops what they showed.
        inputs.push_back(std::make_unique<PanelInput>(timelineBuild(mode, withStates)));
        // The vector owns the heap object, so this raw pointer stays valid when later calls make
        // the vector grow.
        input = inputs.back().get();
        QQuickItem *root = fixture.showSource(document, size, {{u"panelInput"_s, QVariant::fromValue(input)}});
        if (!root)
            return nullptr;
        // The build already carries the theme for this mode; the QML side has to be switched to
        // match, and settled, before the model and view are read.
        ds::Fernlo::of(root)->setAppearance(mode);
        fixture.settle();
        model = root->findChild<StateTimelineModel *>();
        view = root->findChild<StateTimelineView *>(u"korvo-state-timeline-view"_s);
        return root;
    }

    // Declared before the fixture on purpose of lifetime: members are destroyed in reverse order,
    // so the QML scene goes first while the inputs it points to still exist.
    std::vector<std::unique_ptr<PanelInput>> inputs;
    testing::QmlFixture fixture{testing::QmlFixtureOptions{.appFonts = true}};
    // These three own nothing. The input belongs to the vector above, and the other two to the QML
    // tree of the latest successful show().
    PanelInput *input = nullptr;
    StateTimelineModel *model = nullptr;
    StateTimelineView *view = nullptr;
};

TEST_F(StateTimelinePanelTest, RegisteredComponentLoadsWithItsInput)
{
    const PanelRendererComponents components = panelKindComponents();
    const QUrl url(u"qrc:/qt/qml/Korvo/Rendering/panels/statetimeline/StateTimelinePanel.qml"_s);
    EXPECT_EQ(components.componentFor(PanelRenderer::stateTimeline), url);
    // The demo panel has no links, so one is added here to make hasLinks come out true.
    QJsonObject json = QJsonDocument::fromJson(kTimelinePanelJson).object();
    json.insert(u"links"_s, QJsonArray{QJsonObject{{u"title"_s, u"Filters"_s}, {u"url"_s, u"/d/filters"_s}}});
    PanelBuildOptions options;
    options.isStale = true;
    options.staleTimestamp = kTimelineTo;
    PanelInput panelInput(buildPanel(timelineFrames(), Panel::fromJson(json),
                                     KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark),
                                     TimeRange{kTimelineFrom, kTimelineTo, std::nullopt}, options));
    QQuickItem *root = fixture.show(url, QSize(600, 160), {{u"input"_s, QVariant::fromValue(&panelInput)}});
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->property("title").toString(), u"Filter state"_s);
    EXPECT_TRUE(root->property("hasLinks").toBool());
    EXPECT_TRUE(root->property("isStale").toBool());
    EXPECT_EQ(root->property("staleTimestamp").toDateTime(), kTimelineTo);
    auto *timeline = root->findChild<StateTimelineModel *>();
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->laneCount(), 2);
    // The scene holds a pointer to the local panelInput, and the fixture outlives this function
    // body, so the scene must be dropped before the local goes out of scope.
    fixture.clear();
}

TEST_F(StateTimelinePanelTest, RebuildsLanesOnlyWhenAnInputChanges)
{
    ASSERT_NE(show(kTimelineDocument, QSize(800, 160)), nullptr);
    ASSERT_NE(model, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(model->instrumentPalette());
    EXPECT_DOUBLE_EQ(model->rowHeight(), 0.9);
    EXPECT_DOUBLE_EQ(model->windowStartMs(), static_cast<double>(kTimelineFrom.toMSecsSinceEpoch()));
    ASSERT_EQ(model->laneCount(), 2);
    EXPECT_EQ(model->lanes()->at(0).name, u"filter.f1.state"_s);

    // Baselines rather than fixed counts, since loading and settling may already have caused
    // several builds and repaints.
    const int builds = model->buildCount();
    const int updates = view->updateCount();
    const StateTimelineLanes before = model->lanes();
    ds::Fernlo::of(view)->setAppearance(ds::AppearanceMode::dark); // the same colours
    fixture.settle();
    EXPECT_EQ(model->buildCount(), builds);
    EXPECT_EQ(view->updateCount(), updates);

    input->setBuild(timelineBuild(ds::AppearanceMode::dark)); // new frames, equal content
    fixture.settle();
    EXPECT_EQ(model->buildCount(), builds + 1);
    EXPECT_EQ(model->lanes(), before) << "equal lanes keep their list";
    EXPECT_EQ(view->updateCount(), updates) << "and repaint nothing";

    // The input still holds the dark build, so the appearance change alone must trigger this
    // build. The expected count is cumulative: one for setBuild, one for this.
    ds::Fernlo::of(view)->setAppearance(ds::AppearanceMode::light);
    fixture.settle();
    EXPECT_EQ(model->buildCount(), builds + 2);
}

TEST_F(StateTimelinePanelTest, ShowsNoDataWithoutStateFields)
{
    // The model and view exist even without lanes; the view is merely hidden and the empty text
    // shown instead.
    QQuickItem *root = show(kTimelineDocument, QSize(600, 140), ds::AppearanceMode::dark, false);
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(model->hasLanes());
    EXPECT_FALSE(view->isVisible());
    QQuickItem *empty = fixture.visibleItem(u"korvo-state-timeline-empty"_s);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("text").toString(), u"No data"_s);
}

TEST_F(StateTimelinePanelTest, TakesTheInstrumentPaletteInsideAScope)
{
    ASSERT_NE(show(kTimelineScopedDocument, QSize(800, 160)), nullptr);
    EXPECT_TRUE(model->instrumentPalette());
    const ds::FernloColors &dark = ds::FernloColors::dark();
    // Four fills cover the scoped lanes, so the mapping's own green, blue and red must not come
    // through as they are.
    QList<QColor> allowed{dark.surfaceRaised, neutralRampDarkRung(dark), dark.critical, dark.warning};
    for (const StateTimelineLane &lane : *model->lanes()) {
        for (const StateTimelineSegment &segment : lane.segments)
            EXPECT_TRUE(allowed.contains(segment.color)) << segment.color.name().toStdString();
    }
    // The flickers of the last hour hold the fault state: alarm in the critical fill.
    bool critical = false;
    // Minutes 300 to 310 overwrite the draw with state 3 on even minutes, so lane 0 contains a
    // fault whatever its seed yields.
    for (const StateTimelineSegment &segment : model->lanes()->at(0).segments)
        critical = critical || segment.color == dark.critical;
    EXPECT_TRUE(critical);
}

// Pictures in every appearance at a few sizes, plus the painter alone at
// ratio 2; each is checked at the middle of its widest bar.
TEST_F(StateTimelinePanelTest, RendersInEveryAppearance)
{
    const QString dir = qEnvironmentVariable("KORVO_TEST_TMP", QDir::tempPath()) + u"/statetimeline"_s;
    // mkpath also succeeds when the directory exists, so repeated runs write over the same
    // pictures.
    ASSERT_TRUE(QDir().mkpath(dir));
    const QList<std::pair<ds::AppearanceMode, QString>> modes{{ds::AppearanceMode::dark, u"dark"_s},
                                                              {ds::AppearanceMode::light, u"light"_s},
                                                              {ds::AppearanceMode::highContrast, u"highContrast"_s}};
    // The first entry has a special role: it is the one size used for the scoped document and for
    // the painter pass. That makes 9 plain, 3 scoped and 3 painter pictures.
    const QList<QSize> sizes{QSize(1000, 170), QSize(480, 220), QSize(320, 110)};
    for (const bool scoped : {false, true}) {
        for (const auto &[mode, modeName] : modes) {
            for (const QSize size : sizes) {
                if (scoped && size != sizes[0])
                    continue;
                ASSERT_NE(show(scoped ? kTimelineScopedDocument : kTimelineDocument, size, mode), nullptr);
                ASSERT_NE(view, nullptr);
                const StateTimelineGeometry &g = view->geometry();
                ASSERT_FALSE(g.bars.isEmpty());
                // Points into g.bars and is read until the end of the pass, so g must not change
                // before then. The assertion above guards the access to element 0.
                const StateTimelineFill *widest = &g.bars[0];
                for (const StateTimelineFill &bar : g.bars) {
                    if (bar.rect.width() > widest->rect.width())
                        widest = &bar;
                }
                const QImage image = fixture.window->grabWindow();
                // Bar rectangles are in view coordinates, so the panel's offset has to be added.
                // The result indexes the grabbed image unscaled, which fits a window at device
                // pixel ratio 1.
                const QPointF centre = view->mapToScene(QPointF(widest->rect.center().x(), widest->rect.top() + 2));
                // Exact equality means a bar's stored colour is the one that ends up on screen.
                // rgb() leaves alpha out of the comparison.
                EXPECT_EQ(image.pixelColor(centre.toPoint()).rgb(), widest->color.rgb()) << modeName.toStdString();
                // The first arg call fills %1 to %3 together and the next two fill %4 and %5,
                // giving for example state-timeline-scoped-dark-1000x170.png.
                const QString name = u"%1/state-timeline-%2%3-%4x%5.png"_s.arg(dir, scoped ? u"scoped-"_s : QString(),
                                                                              modeName)
                                         .arg(size.width())
                                         .arg(size.height());
                EXPECT_TRUE(image.save(name));

                if (size != sizes[0] || scoped)
                    continue;
                // The painter alone at ratio 2 on the card colour.
                StateTimelinePainterInputs hiInputs = view->painter()->inputs();
                // Everything else is copied from the view's painter, so the ratio is the only
                // difference.
                hiInputs.devicePixelRatio = 2;
                const StateTimelinePainter painter(hiInputs);
                QImage hi(QSize(qRound(view->width() * 2), qRound(view->height() * 2)), QImage::Format_ARGB32);
                // Must be set before the QPainter is opened, so that it draws in logical units
                // onto twice as many pixels.
                hi.setDevicePixelRatio(2);
                hi.fill(ds::FernloColors::forAppearance(mode).surface);
                QPainter p(&hi);
                const StateTimelineGeometry g2 = painter.geometry(view->size());
                painter.paint(p, g2);
                p.end();
                const QPointF c2(widest->rect.center().x(), widest->rect.top() + 2);
                // Logical positions are doubled to reach pixels: x 100.25 with a bar top of 10
                // reads pixel (200, 24). The position comes from the ratio 1 geometry, so the bar
                // must lie in the same logical place here.
                EXPECT_EQ(hi.pixelColor(qFloor(c2.x() * 2), qFloor(c2.y() * 2)).rgb(), widest->color.rgb());
                EXPECT_TRUE(hi.save(u"%1/state-timeline-painter-%2-dpr2.png"_s.arg(dir, modeName)));
            }
        }
    }
}

} // namespace
} // namespace korvo

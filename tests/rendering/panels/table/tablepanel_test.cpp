/*
 * Drives the QML table panel in a real window, from its data build down to the painted pixels. A
 * panel JSON and generated readings go through buildPanel() into a PanelInput, and show() loads a
 * small QML document around the panel and looks up its two lists, two horizontal strips and model.
 * The lists must scroll vertically as one and the strips sideways as one, so most checks move one
 * item and read its partner. Movement needs the stepped animation clock: tests send input, step
 * until something has moved and wait for rest before they compare positions.
 */
#include "rendering/panels/table/tablepainteditems.h"
#include "rendering/panels/table/tablepanelmodel.h"

#include "design_system/theme/fernlo.h"
#include "qml/qmlfixture.h"
#include "qml/steppeduntil.h"
#include "rendering/panels/panelinput.h"
#include "dashboard_state/panelkinds.h"
#include "rendering/panels/panelrouter.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// The filter table of the demo site's filtration dashboard.
constexpr auto tablePanelJson = R"({"type": "table", "id": 26, "title": "Filter readings",
  "gridPos": {"h": 8, "w": 12, "x": 0, "y": 11},
  "fieldConfig": {"defaults": {"custom": {"align": "auto", "cellOptions": {"type": "auto"}},
     "mappings": [{"type": "regex", "options": {"pattern": "^filter\\.(f\\d)\\.(.+)$",
                                               "result": {"text": "Filter $1, $2", "index": 0}}}],
     "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null},
                                                  {"color": "orange", "value": 0.6},
                                                  {"color": "red", "value": 0.9}]}},
    "overrides": [{"matcher": {"id": "byName", "options": "value"},
                   "properties": [{"id": "decimals", "value": 2},
                                  {"id": "custom.cellOptions", "value": {"type": "color-background"}}]},
                  {"matcher": {"id": "byName", "options": "time"},
                   "properties": [{"id": "unit", "value": "dateTimeAsIso"}, {"id": "custom.width", "value": 180}]}]},
  "options": {"showHeader": true}})";

Panel tablePanelTestPanel()
{
    return Panel::fromJson(QJsonDocument::fromJson(tablePanelJson).object());
}

// tag, value, time columns as the historian answers; `rows` readings.
DataFrame tablePanelTestFrame(int rows)
{
    // Rows step through the four filters first and then through these four names, so row 5 is
    // "filter.f2.turbidity" and the tags repeat after 16 rows. They have the form that the panel's
    // regex mapping expects.
    static const char *const tags[] = {"dp", "turbidity", "flow", "level"};
    FieldValues tag;
    FieldValues value;
    FieldValues time(true);
    for (int i = 0; i < rows; ++i) {
        tag.appendString(u"filter.f%1.%2"_s.arg(i % 4 + 1).arg(QLatin1String(tags[(i / 4) % 4])));
        // Since 37 and 100 share no factor, the values visit each hundredth from 0.10 to 1.09 once
        // in every 100 rows. Row 0 is 0.10 and row 2 is 0.84, so the readings reach all three
        // threshold colours.
        value.appendNumber(0.1 + (i * 37 % 100) / 100.0);
        // One reading a minute, in milliseconds since the epoch.
        time.appendNumber(1'765'000'000'000.0 + i * 60'000.0);
    }
    return DataFrame({Field(u"tag"_s, FieldType::string, tag), Field(u"value"_s, FieldType::number, value),
                      Field(u"time"_s, FieldType::time, time)},
                     std::nullopt, u"A"_s);
}

PanelBuild tablePanelTestBuild(int rows)
{
    // The readings lie far outside this one-millisecond range. The row counts expected by the
    // tests rely on a table showing its rows whatever the range is.
    const TimeRange range{QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(1, Qt::UTC),
                          std::nullopt};
    return buildPanel({tablePanelTestFrame(rows)}, tablePanelTestPanel(),
                      KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark), range);
}

// The Loader picks one of two wrappings by `scoped`, and both give the panel the object name
// "panel". In the plain case the Loader itself sizes the panel to fill the window; inside the
// scope the panel has to anchor itself. `panelInput` is required, so it must be passed when the
// document is created.
constexpr auto tablePanelDocument = R"(
import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

Item {
    id: root
    required property PanelInput panelInput
    property bool scoped: false
    Loader {
        anchors.fill: parent
        sourceComponent: root.scoped ? scopedPanel : plainPanel
    }
    Component {
        id: plainPanel
        TablePanel { objectName: "panel"; input: root.panelInput }
    }
    Component {
        id: scopedPanel
        InstrumentPresentationScope {
            TablePanel { objectName: "panel"; anchors.fill: parent; input: root.panelInput }
        }
    }
}
)";

// Holds one loaded table and the parts of it that the tests act on. The item pointers belong to
// the scene and are only borrowed here, so they are valid for the latest show() and must be
// fetched again after another load. The PanelInput is owned on this side and QML receives a plain
// pointer to it.
class TablePanelTest : public ::testing::Test {
protected:
    // Returns nothing because the ASSERT macros can only be used in a void function.
    void show(int rows, QSize size, bool scoped = false)
    {
        input = std::make_unique<PanelInput>(tablePanelTestBuild(rows));
        root = fixture.showSource(tablePanelDocument, size,
                                  {{u"panelInput"_s, QVariant::fromValue(input.get())}, {u"scoped"_s, scoped}});
        ASSERT_NE(root, nullptr);
        frozen = fixture.item(u"korvo-table-frozen"_s);
        rest = fixture.item(u"korvo-table-rest"_s);
        headerStrip = fixture.item(u"korvo-table-header-strip"_s);
        bodyStrip = fixture.item(u"korvo-table-body-strip"_s);
        model = root->findChild<TablePanelModel *>(u"korvo-table-model"_s);
        ASSERT_TRUE(frozen && rest && headerStrip && bodyStrip && model);
    }

    // The row item of `list` showing `row`, or null when it is not built.
    static QQuickItem *rowItem(QQuickItem *list, int row)
    {
        // A list's built rows are children of its content item, not of the list itself.
        auto *content = list->property("contentItem").value<QQuickItem *>();
        if (!content)
            return nullptr;
        const auto items = content->childItems();
        for (QQuickItem *item : items) {
            auto *made = qobject_cast<TableRowItem *>(item);
            // Both lists may build other children too, so the cast filters for rows. A hidden item
            // does not count, even when it carries the wanted number.
            if (made && made->row() == row && made->isVisible())
                return made;
        }
        return nullptr;
    }

    // Runs the loop, moving Qt's animation clock a frame a pass, until `done`.
    bool animateUntil(const std::function<bool()> &done, const QString &what)
    {
        return korvo::testing::stepUntil(animations, done, what);
    }

    // Waits for a wheel's glide to end.
    void waitUntilStill(QQuickItem *flickable)
    {
        // Reading positions during a glide would compare values that are still changing. The
        // settle afterwards lets the remaining updates run before the caller looks.
        ASSERT_TRUE(animateUntil([&] { return !flickable->property("moving").toBool(); }, u"the glide's end"_s));
        fixture.settle();
    }

    // Sends a wheel event to the centre of an item. The event goes to the window in scene
    // coordinates, so the scene decides which item takes it, as with a real wheel. Negative values
    // move the view down or to the right: QPoint(0, -300) scrolls towards later rows.
    void wheel(QQuickItem *over, QPoint pixels)
    {
        const QPointF pos = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
        // The pixel delta carries the wanted distance and the angle delta is twice that, so a
        // handler that reads either one sees the same direction.
        QWheelEvent event(pos, pos, pixels, pixels * 2, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(fixture.window.get(), &event);
    }

    // Wheel glides and flicks run on this clock, which the test moves.
    testing::SteppedAnimationDriver animations;
    // Reduced motion is requested for these tests, yet wheel glides still have to be waited for.
    testing::QmlFixture fixture{testing::QmlFixtureOptions{.appFonts = true, .reduceMotion = true}};
    std::unique_ptr<PanelInput> input;
    QQuickItem *root = nullptr;
    QQuickItem *frozen = nullptr;
    QQuickItem *rest = nullptr;
    QQuickItem *headerStrip = nullptr;
    QQuickItem *bodyStrip = nullptr;
    TablePanelModel *model = nullptr;
};

TEST_F(TablePanelTest, RegistersTheTableRendererAtAPathThatLoads)
{
    const PanelRendererComponents components = panelKindComponents();
    const QUrl url = components.componentFor(PanelRenderer::table);
    EXPECT_EQ(url, QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/table/TablePanel.qml"_s));
    // Ready means that the file and all its imports compiled; no panel is created here. The error
    // text names the reason on failure.
    QQmlComponent component(&fixture.engine, url);
    EXPECT_EQ(component.status(), QQmlComponent::Ready) << component.errorString().toStdString();
}

TEST_F(TablePanelTest, BuildsOnlyTheRowsInViewOfTenThousand)
{
    // The height is what bounds the work: the row count is chosen so large that building all rows
    // would break the limits below by far.
    show(10'000, QSize(640, 400));
    EXPECT_EQ(model->rowCount(), 10'000);
    // The rows in view with one partly shown at each end, and one more that
    // a list may hold for reuse: per list, not per ten thousand.
    const int perList = static_cast<int>(std::ceil(frozen->height() / 36.0)) + 2;
    EXPECT_GT(TableRowItem::liveCount(), 0);
    // Twice the figure, because each row is drawn by two items, one in the frozen list and one in
    // the scrolling list. A list 350 high, for example, would allow 10 + 2 rows, so 24 items.
    EXPECT_LE(TableRowItem::liveCount(), 2 * perList);
    for (const auto &column : model->columns())
        EXPECT_LE(column->formattedCount(), perList);

    // Far down the table, still only the rows in view exist, and the cells
    // of the rows passed over were never formatted.
    rest->setProperty("contentY", 9'000 * 36.0);
    // Read without running the event loop in between, so the frozen list has to follow at once and
    // not on a later pass.
    EXPECT_DOUBLE_EQ(frozen->property("contentY").toDouble(), 9'000 * 36.0);
    EXPECT_TRUE(animateUntil([&] { return rowItem(frozen, 9'001) && rowItem(rest, 9'001); }, u"rowItem(frozen, 9'001) && rowItem(rest, 9'001)"_s));
    // Items released with deleteLater() still exist until this event is delivered. Without it the
    // live count would include rows that are already given up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LE(TableRowItem::liveCount(), 2 * perList);
    // The limit doubles because formatted cells are kept: one screenful from the top of the table
    // and one from around row 9,000.
    for (const auto &column : model->columns())
        EXPECT_LE(column->formattedCount(), 2 * perList);
}

TEST_F(TablePanelTest, FrozenHeaderAndColumnStayPutWhileTheRestScrolls)
{
    // The width is chosen so that the columns do not fit: two at the default 140 and one at 180
    // need 460, more than the whole window has. Otherwise the sideways part would have nothing to
    // scroll.
    show(200, QSize(420, 360));
    ASSERT_TRUE(model->hasRest());
    auto *frozenHeader = fixture.item(u"korvo-table-header-frozen"_s);
    auto *restHeader = fixture.item(u"korvo-table-header-rest"_s);
    ASSERT_TRUE(frozenHeader && restHeader);
    // Scene positions from before any scrolling; the later checks compare against these.
    const QPointF frozenHeaderAt = frozenHeader->mapToScene({0, 0});
    const QPointF frozenListAt = frozen->mapToScene({0, 0});
    const QPointF restHeaderAt = restHeader->mapToScene({0, 0});

    // Down: the wheel over the scrolling half moves both lists together.
    wheel(rest, QPoint(0, -300));
    // Wait for the first movement before waiting for rest. A list that has not started yet is not
    // moving either, so waiting for rest alone could end too early.
    ASSERT_TRUE(animateUntil([&] { return rest->property("contentY").toDouble() > 0; }, u"rest->property('contentY').toDouble() > 0"_s));
    waitUntilStill(rest);
    const double down = rest->property("contentY").toDouble();
    EXPECT_DOUBLE_EQ(frozen->property("contentY").toDouble(), down);
    // The first row that starts below the top edge. At an offset of 300, for example, 300 / 36
    // gives 8, so row 9, which starts at 324.
    const int row = static_cast<int>(down / 36) + 1;
    ASSERT_TRUE(animateUntil([&] { return rowItem(frozen, row) && rowItem(rest, row); }, u"rowItem(frozen, row) && rowItem(rest, row)"_s));
    QQuickItem *frozenRow = rowItem(frozen, row);
    QQuickItem *restRow = rowItem(rest, row);
    // Only the vertical positions must agree, since the two halves of a row lie side by side.
    EXPECT_DOUBLE_EQ(frozenRow->mapToScene({0, 0}).y(), restRow->mapToScene({0, 0}).y());
    EXPECT_EQ(frozenHeader->mapToScene({0, 0}), frozenHeaderAt);
    EXPECT_EQ(frozen->mapToScene({0, 0}), frozenListAt);
    EXPECT_EQ(restHeader->mapToScene({0, 0}), restHeaderAt);

    // Sideways: the wheel over the body moves the header strip with it; the
    // frozen column does not move.
    wheel(rest, QPoint(-120, 0));
    ASSERT_TRUE(animateUntil([&] { return bodyStrip->property("contentX").toDouble() > 0; }, u"bodyStrip->property('contentX').toDouble() > 0"_s));
    waitUntilStill(bodyStrip);
    const double across = bodyStrip->property("contentX").toDouble();
    EXPECT_DOUBLE_EQ(headerStrip->property("contentX").toDouble(), across);
    // The header starts at its old place and moves left by exactly the scrolled distance; the row
    // below it must land on the same x, or headings and cells would drift apart.
    EXPECT_DOUBLE_EQ(restHeader->mapToScene({0, 0}).x(), restHeaderAt.x() - across);
    EXPECT_DOUBLE_EQ(restRow->mapToScene({0, 0}).x(), restHeaderAt.x() - across);
    EXPECT_EQ(frozenHeader->mapToScene({0, 0}), frozenHeaderAt);
    // The row items found earlier are still the ones on show, because only the sideways offset has
    // changed since.
    EXPECT_DOUBLE_EQ(frozenRow->mapToScene({0, 0}).x(), frozenListAt.x());

    // Up through the frozen column, and the header strip back by hand.
    wheel(frozen, QPoint(0, 600));
    ASSERT_TRUE(animateUntil([&] { return frozen->property("contentY").toDouble() < down; }, u"frozen->property('contentY').toDouble() < down"_s));
    waitUntilStill(frozen);
    // The coupling works both ways: this time the frozen list was moved and the scrolling one had
    // to follow.
    EXPECT_DOUBLE_EQ(rest->property("contentY").toDouble(), frozen->property("contentY").toDouble());
    // Here the header leads and the body follows, the reverse of the wheel test above. As the
    // position is set directly, no glide has to be waited for.
    headerStrip->setProperty("contentX", 0.0);
    EXPECT_DOUBLE_EQ(bodyStrip->property("contentX").toDouble(), 0.0);
}

// A page taller than its 500-pixel window, with the table 100 pixels down, so it can scroll by up
// to 700. StopAtBounds keeps it from overshooting, which the exact comparison with zero at the end
// of the test needs.
constexpr auto tablePageDocument = R"(
import QtQuick
import Korvo.Rendering

Flickable {
    id: page
    objectName: "page"
    required property PanelInput panelInput
    contentWidth: width
    contentHeight: 1200
    boundsBehavior: Flickable.StopAtBounds
    TablePanel { x: 0; y: 100; width: page.width; height: 300; input: page.panelInput }
}
)";

TEST_F(TablePanelTest, DragPastTheLastRowScrollsThePage)
{
    // Thirty rows are 1,080 pixels, well over the table's 300, so the list has a scroll range of
    // its own to use up before the page may move.
    input = std::make_unique<PanelInput>(tablePanelTestBuild(30));
    root = fixture.showSource(tablePageDocument, QSize(500, 500), {{u"panelInput"_s, QVariant::fromValue(input.get())}});
    ASSERT_NE(root, nullptr);
    rest = fixture.item(u"korvo-table-rest"_s);
    ASSERT_NE(rest, nullptr);
    // The largest contentY the list can have with its last row resting on the bottom edge.
    const double end = rest->property("contentHeight").toDouble() - rest->height();
    rest->setProperty("contentY", end - 40);
    fixture.settle();

    // Presses at an item's centre, moves in ten equal steps and lets go. The steps matter because
    // a single jump would not look like a drag; the 200 ms pause before the release lets the
    // motion die out, so no flick carries the view further than the drag itself.
    auto drag = [&](QQuickItem *over, QPointF by) {
        QPointF at = over->mapToScene(QPointF(over->width() / 2, over->height() / 2));
        QTest::mousePress(fixture.window.get(), Qt::LeftButton, {}, at.toPoint());
        for (int i = 0; i < 10; ++i) {
            at += by / 10;
            QTest::mouseMove(fixture.window.get(), at.toPoint(), 16);
        }
        QTest::mouseRelease(fixture.window.get(), Qt::LeftButton, {}, at.toPoint(), 200);
        ASSERT_TRUE(animateUntil([&] { return !root->property("moving").toBool(); }, u"!root->property('moving').toBool()"_s));
        fixture.settle();
    };
    // 40 px of rows left, then the page takes the rest of the drag (less
    // the drag threshold, which moves nothing).
    drag(rest, QPointF(0, -120));
    EXPECT_DOUBLE_EQ(rest->property("contentY").toDouble(), end);
    const double paged = root->property("contentY").toDouble();
    // Of 120 pixels the rows take 40, leaving at most 80 for the page. The lower limit leaves room
    // for the drag threshold, whose exact size the test does not rely on.
    EXPECT_GT(paged, 40);
    EXPECT_LE(paged, 80);

    // Sideways the page does not move.
    drag(rest, QPointF(-150, 0));
    EXPECT_DOUBLE_EQ(root->property("contentY").toDouble(), paged);

    // A drag that starts at the last row moves the page by no more than the drag.
    drag(rest, QPointF(0, -100));
    EXPECT_DOUBLE_EQ(rest->property("contentY").toDouble(), end);
    // The rows are already at their end, so nearly the whole 100 pixels go to the page, again less
    // the threshold.
    EXPECT_GT(root->property("contentY").toDouble(), paged + 50);
    EXPECT_LE(root->property("contentY").toDouble(), paged + 100);

    // Back up past the first row: the page scrolls back, clamped at its top.
    rest->setProperty("contentY", 30.0);
    fixture.settle();
    // The rows need 30 of the 400 pixels. The page has moved 180 at most by now, so the remainder
    // is more than enough to reach its top. The drag starts on the frozen list, which shows that
    // this half hands over to the page as well.
    drag(fixture.item(u"korvo-table-frozen"_s), QPointF(0, 400));
    EXPECT_DOUBLE_EQ(rest->property("contentY").toDouble(), 0);
    EXPECT_DOUBLE_EQ(root->property("contentY").toDouble(), 0);
}

TEST_F(TablePanelTest, UnboundedHeightShowsTenRowsAndScrolls)
{
    input = std::make_unique<PanelInput>(tablePanelTestBuild(25));
    // Only a width is given. With heightBounded off the panel has to work out its own height from
    // the rows.
    root = fixture.showSource(R"(
import QtQuick
import Korvo.Rendering
Item {
    required property PanelInput panelInput
    TablePanel { objectName: "panel"; width: 500; heightBounded: false; input: parent.panelInput }
}
)", QSize(500, 700), {{u"panelInput"_s, QVariant::fromValue(input.get())}});
    ASSERT_NE(root, nullptr);
    QQuickItem *list = fixture.item(u"korvo-table-frozen"_s);
    QQuickItem *panel = fixture.item(u"panel"_s);
    ASSERT_TRUE(list && panel);
    // Ten of the 25 rows at 36 each; the content height below still covers all 25, so the others
    // are reached by scrolling.
    EXPECT_DOUBLE_EQ(list->height(), 360);
    EXPECT_DOUBLE_EQ(list->property("contentHeight").toDouble(), 25 * 36);
    // The panel is as tall as its title bar, the header, ten rows and the padding.
    EXPECT_GT(panel->height(), 36 + 360 + 12);
    // The header, rows and padding are exact, while the title bar is only known to need between 0
    // and 60 pixels.
    EXPECT_LT(panel->height(), 36 + 360 + 12 + 60);
}

TEST_F(TablePanelTest, ShowsTheNoValueTextWithoutColumns)
{
    input = std::make_unique<PanelInput>(tablePanelTestBuild(0));
    // A copy is changed and then handed back, since the panel takes new data through setBuild().
    PanelBuild build = input->build();
    // A frame without rows would still have columns. It takes a frame without fields to reach the
    // empty state.
    build.frames = {DataFrame({}, std::nullopt, u"A"_s)};
    // The fieldConfig can be dereferenced here because the panel JSON above contains one.
    build.panel.fieldConfig->defaults.noValue = u"Nothing measured"_s;
    input->setBuild(build);
    root = fixture.showSource(tablePanelDocument, QSize(400, 200), {{u"panelInput"_s, QVariant::fromValue(input.get())}});
    ASSERT_NE(root, nullptr);
    QQuickItem *empty = fixture.visibleItem(u"korvo-table-empty"_s);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->property("text").toString(), u"Nothing measured"_s);
    // Text and grid exclude each other: visibleItem() gives null for a grid that is not shown.
    EXPECT_EQ(fixture.visibleItem(u"korvo-table-grid"_s), nullptr);

    // New frames rebuild the columns.
    input->setBuild(tablePanelTestBuild(3));
    fixture.settle();
    EXPECT_NE(fixture.visibleItem(u"korvo-table-grid"_s), nullptr);
    // The model is looked up again by name, as this test does not go through show() and has no
    // pointer to it.
    EXPECT_EQ(root->findChild<TablePanelModel *>(u"korvo-table-model"_s)->rowCount(), 3);
}

TEST_F(TablePanelTest, PaintsStripesHeaderAndTintedCells)
{
    show(8, QSize(640, 400));
    // Both rows must exist before the window is grabbed, or the samples would hit bare background.
    ASSERT_TRUE(animateUntil([&] { return rowItem(frozen, 1) && rowItem(rest, 0); }, u"rowItem(frozen, 1) && rowItem(rest, 0)"_s));
    const QImage image = fixture.window->grabWindow();
    ASSERT_FALSE(image.isNull());
    const ds::FernloColors &colors = ds::FernloColors::dark();
    // Item coordinates are logical, while the grabbed image has physical pixels, hence the factor:
    // at a ratio of 2 the point (2, 4) of an item in the window's corner is pixel (4, 8).
    auto pixelAt = [&](QQuickItem *item, QPointF local) {
        const QPointF p = item->mapToScene(local) * image.devicePixelRatio();
        return image.pixelColor(p.toPoint());
    };
    // Row 0 on the card, row 1 on the scaffold, the header on the raised surface.
    EXPECT_EQ(pixelAt(rowItem(frozen, 0), {2, 4}), colors.surface);
    EXPECT_EQ(pixelAt(rowItem(frozen, 1), {2, 4}), colors.background);
    EXPECT_EQ(pixelAt(fixture.item(u"korvo-table-header-frozen"_s), {2, 4}), colors.surfaceRaised);
    // The value column tints its cells: not the plain stripe colour.
    QQuickItem *valueRow = rowItem(rest, 0);
    ASSERT_NE(valueRow, nullptr);
    // "tag" is the frozen column, so the rest of the row begins with the value cell. Row 0 holds
    // 0.10, below the 0.6 step.
    const QColor tint = pixelAt(valueRow, {3, 4});
    EXPECT_NE(tint, colors.surface);
    EXPECT_GT(tint.green(), tint.red()); // the first threshold is green
}

TEST_F(TablePanelTest, PicturesInEachAppearanceAndSize)
{
    // Wide, narrow and scoped: the last one loads the panel inside InstrumentPresentationScope,
    // and the model must report that through inScope().
    const struct {
        QSize size;
        bool scoped;
    } shots[] = {{QSize(640, 400), false}, {QSize(360, 300), false}, {QSize(900, 260), true}};
    const struct {
        ds::AppearanceMode mode;
        const char *name;
    } modes[] = {{ds::AppearanceMode::dark, "dark"},
                 {ds::AppearanceMode::light, "light"},
                 {ds::AppearanceMode::highContrast, "highContrast"}};
    for (const auto &shot : shots) {
        // Each size loads a new scene, and show() refreshes the item pointers used below.
        show(40, shot.size, shot.scoped);
        ASSERT_TRUE(animateUntil([&] { return rowItem(frozen, 1) && rowItem(rest, 0); }, u"rowItem(frozen, 1) && rowItem(rest, 0)"_s));
        EXPECT_EQ(model->inScope(), shot.scoped);
        for (const auto &mode : modes) {
            // Gives names such as "table-640x400-dark", with "-scoped" at the end for the scoped
            // size.
            const QString name = u"table-%1x%2-%3%4"_s.arg(shot.size.width())
                                     .arg(shot.size.height())
                                     .arg(QLatin1String(mode.name), shot.scoped ? u"-scoped"_s : QString());
            fixture.picture(u"table"_s, name, mode.mode);
            // Grabbed after picture(), which leaves the window in the given appearance. Taken
            // earlier, the image would still show the previous mode's colours.
            const QImage image = fixture.window->grabWindow();
            QQuickItem *header = fixture.item(u"korvo-table-header-frozen"_s);
            const QPointF at = header->mapToScene(QPointF(2, 4)) * image.devicePixelRatio();
            EXPECT_EQ(image.pixelColor(at.toPoint()), ds::FernloColors::forAppearance(mode.mode).surfaceRaised)
                << name.toStdString();
        }
    }
}

} // namespace
} // namespace korvo

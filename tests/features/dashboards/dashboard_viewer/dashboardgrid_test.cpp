// DashboardGrid in a window: the rendered rectangles of its panels at 1000
// and 400 px, the zoom, the presentation scope around each panel, and the
// scroll offset after opening at a focus panel and after jump requests.
#include "features/dashboard_viewer/state/dashboardtilewindow.h"
#include "features/dashboard_viewer/ui/dashboardgridlayout.h"

#include "design_system/components/instruments/instrumentpresentationscope.h"
#include "http/spin.h"
#include "qml/qmlfixture.h"
#include "qml/steppedanimationdriver.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QQuickItem>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

constexpr auto gridTestDocument = R"qml(
import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

DashboardGrid {
    delegate: PanelChrome {
        required property int panelId
        required property int panelIndex
        objectName: "panel-" + panelId
        title: "Panel " + panelId + " (#" + panelIndex + ")"
    }
}
)qml";

Panel gridTestPanel(int id, const QString &type, int x, int y, int w, int h)
{
    Panel panel;
    panel.id = id;
    panel.type = type;
    panel.title = u"Panel %1"_s.arg(id);
    panel.gridPos = GridPos{h, w, x, y};
    return panel;
}

// A small plant page: three stats, a chart, a table and a section below.
QList<Panel> gridTestPage()
{
    return {
        gridTestPanel(1, u"stat"_s, 0, 0, 8, 6),        gridTestPanel(2, u"stat"_s, 8, 0, 8, 6),
        gridTestPanel(3, u"gauge"_s, 16, 0, 8, 6),      gridTestPanel(4, u"timeseries"_s, 0, 6, 24, 9),
        gridTestPanel(5, u"table"_s, 0, 15, 12, 10),    gridTestPanel(6, u"text"_s, 12, 15, 12, 10),
        gridTestPanel(7, u"row"_s, 0, 25, 24, 1),       gridTestPanel(8, u"timeseries"_s, 0, 26, 24, 12),
    };
}

class DashboardGridTest : public ::testing::Test {
protected:
    DashboardGridTest() { qml.settler = [] { korvo::testing::settleUntilQuiet(); }; }

    QQuickItem *showGrid(QSize size, QVariantMap properties = {}, QList<Panel> panels = gridTestPage())
    {
        const PanelList page = std::make_shared<const QList<Panel>>(std::move(panels));
        properties.insert(u"panels"_s, QVariant::fromValue(DashboardPanelList(page)));
        properties.insert(u"authoredPanels"_s, QVariant::fromValue(DashboardPanelList(page)));
        QQuickItem *grid = qml.showSource(gridTestDocument, size, properties);
        if (grid)
            layout = grid->property("layout").value<DashboardGridLayout *>();
        // The grid makes its tiles a few at a time.
        EXPECT_TRUE(layout && korvo::testing::waitUntil([&] { return layout->tilesSettled(); }, u"the grid's tiles"_s));
        return grid;
    }

    // A panel's rectangle in window coordinates.
    [[nodiscard]] QRectF rendered(int panelId) const
    {
        QQuickItem *panel = qml.item(u"panel-%1"_s.arg(panelId));
        if (!panel)
            return {};
        return panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
    }

    korvo::testing::QmlFixture qml;
    DashboardGridLayout *layout = nullptr;
};

} // namespace

TEST_F(DashboardGridTest, ProportionalRectsAtWidth1000)
{
    QQuickItem *grid = showGrid(QSize(1000, 700));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->compactFlow());
    // Margin 24, gap 8, column 32, unit 24: stats capped to 4 rows (120 px).
    EXPECT_EQ(rendered(1), QRectF(24, 8, 8 * 32 + 7 * 8, 120));
    EXPECT_EQ(rendered(2), QRectF(24 + 8 * 40, 8, 312, 120));
    EXPECT_EQ(rendered(3), QRectF(24 + 16 * 40, 8, 312, 120));
    EXPECT_EQ(rendered(4), QRectF(24, 8 + 4 * 32, 952, 9 * 24 + 8 * 8));
    EXPECT_EQ(rendered(5), QRectF(24, 8 + 13 * 32, 472, 10 * 24 + 9 * 8));
    // The section header reaches down to the next row.
    EXPECT_EQ(rendered(7), QRectF(24, 8 + 23 * 32, 952, 24 + 8));
    EXPECT_EQ(rendered(8).top(), 8 + 24 * 32);
    EXPECT_EQ(grid->property("contentHeight").toDouble(), 36 * 24 + 35 * 8 + 16);

    // Each panel sits in a presentation scope of the grid's density.
    const std::optional<InstrumentPresentationScope> scope =
        InstrumentPresentationScopeItem::maybeOf(qml.item(u"panel-1"_s));
    ASSERT_TRUE(scope.has_value());
    EXPECT_EQ(scope->density, ds::InstrumentDensity::comfortable);
    EXPECT_FALSE(scope->stackedAllowed);
    qml.picture(u"dashboard_grid"_s, u"proportional-1000"_s);
}

TEST_F(DashboardGridTest, CompactDensityKeepsTallAndShortCellsInTheirSections)
{
    // Filtration: a note that grows beside a stat that shrinks; Dosing: two
    // rows of a stat beside a stat, then a table.
    const QList<Panel> page{
        gridTestPanel(1, u"row"_s, 0, 0, 24, 1),      gridTestPanel(2, u"text"_s, 0, 1, 12, 12),
        gridTestPanel(3, u"stat"_s, 12, 1, 12, 12),   gridTestPanel(4, u"row"_s, 0, 13, 24, 1),
        gridTestPanel(5, u"stat"_s, 0, 14, 12, 4),    gridTestPanel(6, u"stat"_s, 12, 14, 12, 4),
        gridTestPanel(7, u"table"_s, 0, 18, 12, 6),   gridTestPanel(8, u"stat"_s, 12, 18, 12, 4),
    };
    ASSERT_NE(showGrid(QSize(1000, 900), {{u"density"_s, 0}, {u"fill"_s, false}}, page), nullptr);
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->compactFlow());
    const QRectF dosing = rendered(4);
    for (const int id : {2, 3})
        EXPECT_LE(rendered(id).bottom(), dosing.top()) << id;
    for (const int id : {5, 6, 7, 8})
        EXPECT_GE(rendered(id).top(), dosing.bottom() - 4) << id;
    // The lower stat closes the hole beside the table.
    EXPECT_LT(rendered(8).top(), rendered(7).bottom());
    qml.picture(u"dashboard_grid"_s, u"compact-sections-1000"_s);
}

TEST_F(DashboardGridTest, CompactFlowAtWidth400)
{
    QQuickItem *grid = showGrid(QSize(400, 700), {{u"density"_s, 0}});
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(layout->compactFlow());
    // Gap 4; the three single-value panels pair in columns of 194.
    EXPECT_EQ(rendered(1), QRectF(4, 4, 194, 68));
    EXPECT_EQ(rendered(2), QRectF(202, 4, 194, 68));
    EXPECT_EQ(rendered(3), QRectF(4, 76, 194, 68));
    EXPECT_EQ(rendered(4), QRectF(4, 148, 392, 220));
    // table 10 rows -> 16 rows in compact density, 30 × 16 clamped to 400.
    EXPECT_EQ(rendered(5), QRectF(4, 372, 392, 400));
    const std::optional<InstrumentPresentationScope> scope =
        InstrumentPresentationScopeItem::maybeOf(qml.item(u"panel-2"_s));
    ASSERT_TRUE(scope.has_value());
    EXPECT_EQ(scope->density, ds::InstrumentDensity::compact);
    EXPECT_TRUE(scope->stackedAllowed);
    qml.picture(u"dashboard_grid"_s, u"compact-400"_s, ds::AppearanceMode::dark);

    // Widening the window switches to the proportional grid; the panels
    // move, they are not built again.
    QQuickItem *firstPanel = qml.item(u"panel-1"_s);
    qml.window->resize(1000, 700);
    grid->setSize(QSizeF(1000, 700));
    qml.settle();
    EXPECT_FALSE(layout->compactFlow());
    EXPECT_EQ(rendered(1).topLeft(), QPointF(24, 4));
    EXPECT_EQ(qml.item(u"panel-1"_s), firstPanel);
}

TEST_F(DashboardGridTest, WideWindowUsesTheLargeMargin)
{
    QQuickItem *grid = showGrid(QSize(1200, 800));
    ASSERT_NE(grid, nullptr);
    // Margin 32: columns of (1136 - 184) / 24.
    const double column = (1136.0 - 184) / 24;
    EXPECT_EQ(rendered(1), QRectF(32, 8, 8 * column + 56, 4 * std::min(0.75 * column, 30.0) + 24));
    qml.picture(u"dashboard_grid"_s, u"proportional-1200"_s, ds::AppearanceMode::dark);
}

TEST_F(DashboardGridTest, FillZoomScalesThePage)
{
    QList<Panel> shortPage = {gridTestPanel(1, u"text"_s, 0, 0, 12, 4), gridTestPanel(2, u"text"_s, 12, 0, 12, 4)};
    const PanelList page = std::make_shared<const QList<Panel>>(shortPage);
    QQuickItem *grid = qml.showSource(gridTestDocument, QSize(1600, 800),
                                      {{u"density"_s, 0},
                                       {u"panels"_s, QVariant::fromValue(DashboardPanelList(page))},
                                       {u"authoredPanels"_s, QVariant::fromValue(DashboardPanelList(page))}});
    ASSERT_NE(grid, nullptr);
    layout = grid->property("layout").value<DashboardGridLayout *>();
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return layout->tilesSettled(); }, u"the grid's tiles"_s));
    EXPECT_NEAR(layout->zoomFactor(), 1600.0 / 1150, 1e-9);
    // The page of width e / t is scaled back to e: the halves meet the margins.
    const QRectF left = rendered(1);
    const QRectF right = rendered(2);
    EXPECT_NEAR(left.left(), 32, 1e-6);
    EXPECT_NEAR(right.right(), 1600 - 32, 1e-6);
    EXPECT_NEAR(left.height(), (7 * 20 + 6 * 4) * layout->zoomFactor(), 1e-6); // text: 7 rows
    EXPECT_EQ(grid->property("contentHeight").toDouble(), 800);
}

TEST_F(DashboardGridTest, OpensAtTheFocusPanelAndFollowsJumps)
{
    korvo::testing::SteppedAnimationDriver clock;
    QQuickItem *grid = showGrid(QSize(1000, 400), {{u"focusPanel"_s, QVariant::fromValue(DashboardFocusPanel{true, 5})}});
    ASSERT_NE(grid, nullptr);
    const double extent = grid->property("contentHeight").toDouble();
    // Panel 5 starts at row 13: 8 + 13 × 32.
    EXPECT_EQ(grid->property("contentY").toDouble(), 8 + 13 * 32);

    // A jump to the section's chart glides there over 250 ms.
    layout->setJump(DashboardJumpRequest{true, 8, 1});
    qml.settle();
    const double target = std::min(8.0 + 24 * 32, extent - 400);
    clock.advance(100);
    const double midway = grid->property("contentY").toDouble();
    EXPECT_GT(midway, 8 + 13 * 32);
    EXPECT_LT(midway, target);
    clock.advance(150);
    EXPECT_EQ(grid->property("contentY").toDouble(), target);

    // The user scrolls away; the same panel with a new number scrolls again.
    grid->setProperty("contentY", 0);
    layout->setJump(DashboardJumpRequest{true, 8, 2});
    qml.settle();
    clock.advance(250);
    EXPECT_EQ(grid->property("contentY").toDouble(), target);

    // A panel that is not laid out is ignored; with animations off, jumps land at once.
    layout->setJump(DashboardJumpRequest{true, 99, 3});
    qml.settle();
    clock.advance(250);
    EXPECT_EQ(grid->property("contentY").toDouble(), target);
    qml.motion->setReduceMotion(true);
    layout->setJump(DashboardJumpRequest{true, 1, 4});
    qml.settle();
    EXPECT_EQ(grid->property("contentY").toDouble(), 8);
}

// Which cells get a tile: within a screen of the viewport, those in it first
// and then nearest first; one with a tile keeps it within two screens; a
// pinned one wherever it is; nothing but the pinned before the view has a size.
TEST(DashboardTileWindowTest, NearCellsFirstLiveOnesKeptLongerPinnedAlways)
{
    DashboardGridPlan plan;
    plan.pageOrigin = QPointF(0, 10);
    plan.zoom = 1;
    for (int i = 0; i < 20; ++i)
        plan.cells.append(DashboardGridCell{i + 1, i, QRectF(0, i * 100, 100, 90)});
    // Cell i spans 10 + 100 i to 100 + 100 i; the view 1000 to 1200.
    const QSet<int> live{7, 4};   // cells 6 (one screen and a half out) and 3 (three screens out)
    const QSet<int> pinned{20};   // cell 19
    EXPECT_EQ(DashboardTileWindow::wanted(plan, 1000, 200, live, pinned), (QList<qsizetype>{9, 10, 11, 12, 8, 13, 7, 6, 19}));
    EXPECT_EQ(DashboardTileWindow::wanted(plan, 1000, 200, {}, {}), (QList<qsizetype>{9, 10, 11, 12, 8, 13, 7}));
    EXPECT_EQ(DashboardTileWindow::wanted(plan, 0, 0, live, pinned), (QList<qsizetype>{19}));
    // A zoomed page: the spans scale from the page origin.
    plan.zoom = 2;
    EXPECT_EQ(DashboardTileWindow::spanOf(plan, 3), (std::pair<double, double>{610, 790}));
}

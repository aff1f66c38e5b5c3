// The dashboard grid's rules and layout pass: rows per panel, margins, the
// fill zoom, the compact flow, placed rectangles and scroll targets.
#include "features/dashboard_viewer/state/dashboardgridengine.h"
#include "features/dashboard_viewer/state/dashboardgridrules.h"
#include "features/dashboard_viewer/state/dashboardscrolltargets.h"
#include "features/dashboard_viewer/state/panellayout.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Exercises the grid from the bottom up: plain rule functions are fed tables of numbers, then an
// engine turns an input into a plan, and the plan plus focus and jump requests becomes scrolls.
// Small helpers build the panels and look cells up by panel id, so no window is needed. Cell
// rectangles are in page coordinates, before the page origin and the zoom are applied. In the
// proportional grid n rows measure n units plus n - 1 gaps: at 1000 px the unit is 24 and the gap
// 8 in comfortable density, 20 and 4 in compact. The scroll targets remember earlier requests, so
// the order of their calls matters.
constexpr DashboardDensity gridRulesCompact = DashboardDensity::compact;
constexpr DashboardDensity gridRulesComfortable = DashboardDensity::comfortable;

Panel gridRulesPanel(int id, const QString &type, int x, int y, int w, int h)
{
    Panel panel;
    panel.id = id;
    panel.type = type;
    panel.title = u"Panel %1"_s.arg(id);
    // GridPos is filled in the order height, width, x, y, while the helper's arguments run x, y,
    // width, height; swapping them here would still compile, as all four are ints.
    panel.gridPos = GridPos{h, w, x, y};
    return panel;
}

PanelList gridRulesList(QList<Panel> panels)
{
    return std::make_shared<const QList<Panel>>(std::move(panels));
}

// Fill, scale and bank rows keep their defaults. Fill is on by default, so a short compact page in
// a wide window comes back zoomed unless a test turns it off.
DashboardGridInput gridRulesInput(const PanelList &panels, DashboardDensity density, double width, double height)
{
    DashboardGridInput input;
    input.panels = panels;
    // The authored list is what the fill zoom is measured on. Sharing one list models a dashboard
    // whose sections are as saved; a test of opened sections replaces only the shown panels
    // afterwards.
    input.authoredPanels = panels;
    input.density = density;
    input.width = width;
    input.height = height;
    return input;
}

QRectF gridRulesRectOf(const DashboardGridPlan &plan, int panelId)
{
    for (const DashboardGridCell &cell : plan.cells) {
        if (cell.panelId == panelId)
            return cell.rect;
    }
    // A panel without a cell gives a null rectangle, whose edges and sizes are all 0.
    return {};
}

// Each row's panel ids, "-" for the empty half of a paired row.
QStringList gridRulesRows(const QList<CompactFlowRow> &rows)
{
    QStringList out;
    for (const CompactFlowRow &row : rows) {
        QStringList ids;
        for (const GridItem &cell : row.cells)
            ids << cell.i;
        // A row of two reads "stat1,stat2" and a row of one just "stat3", so a test can compare
        // the pairing as plain strings without looking at heights.
        out << ids.join(u',');
    }
    return out;
}

} // namespace

TEST(DashboardGridRulesTest, RowsPerPanel)
{
    struct Case {
        DashboardDensity density;
        const char *type;
        int h;
        bool stacked;
        int rows;
    };
    // Single-value types are capped: 6 rows of stat become 4 in comfortable density and 2 in
    // compact, or 3 for a stacked compact gauge, while a height already below the cap stays. In
    // compact density other types grow instead, because the rows are shorter: a table goes from 8
    // to 13, and a chart of 3 is raised to 8. A row header takes 1 row even when 3 are asked for,
    // and a height of 0 stays 0.
    const Case cases[] = {
        {gridRulesComfortable, "stat", 6, false, 4},      {gridRulesComfortable, "gauge", 3, false, 3},
        {gridRulesComfortable, "bargauge", 9, true, 4},   {gridRulesComfortable, "table", 9, false, 9},
        {gridRulesCompact, "stat", 6, false, 2},          {gridRulesCompact, "gauge", 6, true, 3},
        {gridRulesCompact, "bargauge", 9, false, 4},      {gridRulesCompact, "timeseries", 3, false, 8},
        {gridRulesCompact, "row", 3, false, 1},           {gridRulesCompact, "table", 8, false, 13},
        {gridRulesCompact, "text", 2, false, 3},          {gridRulesCompact, "text", 0, false, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cellRows(QString::fromLatin1(c.type), c.h, c.density, c.stacked), c.rows) << c.type << " h " << c.h;
}

TEST(DashboardGridRulesTest, PageMarginFollowsTheBreakpoints)
{
    const ds::FernloSpacing spacing;
    EXPECT_EQ(dashboardPageMargin(spacing, 1000, 8), 24);
    EXPECT_EQ(dashboardPageMargin(spacing, 1300, 8), 32);
    // The last argument is the gap, and it is also the least margin: a gap of 40 beats the 32 that
    // a wide page would get, and at 599 px the margin is the gap itself.
    EXPECT_EQ(dashboardPageMargin(spacing, 1200, 40), 40);
    EXPECT_EQ(dashboardPageMargin(spacing, 599, 8), 8);
    EXPECT_TRUE(isSingleValue(u"bargauge"_s));
    EXPECT_FALSE(isSingleValue(u"timeseries"_s));
}

TEST(DashboardGridRulesTest, CappingCopiesOnlyWhenAHeightChanges)
{
    const PanelList unchanged = gridRulesList({gridRulesPanel(1, u"stat"_s, 0, 0, 6, 4)});
    // The lists are shared pointers, so this compares identity and not contents: when no height
    // changes, the caller gets its own list back without a copy.
    EXPECT_EQ(capSingleValuePanels(unchanged, gridRulesComfortable, {}, false), unchanged);

    const PanelList panels = gridRulesList(
        {gridRulesPanel(1, u"stat"_s, 0, 0, 6, 6), gridRulesPanel(2, u"bargauge"_s, 6, 0, 6, 6)});
    // The map gives the least rows of a bank by panel id. Panel 2 asks for 7, which wins over the
    // compact cap of 4, while panel 1 is not in the map and drops from 6 rows to 2.
    const PanelList capped = capSingleValuePanels(panels, gridRulesCompact, {{2, 7}}, false);
    ASSERT_NE(capped, panels);
    EXPECT_EQ(capped->at(0).gridPos, (GridPos{2, 6, 0, 0}));
    EXPECT_EQ(capped->at(1).gridPos.h, 7); // the bank's minimum beats 4
    EXPECT_EQ(capped->at(1).title, u"Panel 2"_s);
    // The input list is shared and must stay as it was; the capped heights live in the copy only.
    EXPECT_EQ(panels->at(0).gridPos.h, 6);
}

TEST(DashboardGridRulesTest, NarrowestPanelAndLedgerFloor)
{
    // The table is the narrowest panel here with 2 columns, but only single-value panels count, so
    // the gauge with 4 decides: 4 × 32 + 3 × 8 = 152. The ledger floor runs the other way, from a
    // wanted width of 160 to the grid that gives it: columns of (160 - 12) / 4 = 37, so 23 × 4 +
    // 24 × 37 = 980.
    const QList<Panel> panels = {gridRulesPanel(1, u"stat"_s, 0, 0, 6, 4), gridRulesPanel(2, u"gauge"_s, 6, 0, 4, 4),
                                 gridRulesPanel(3, u"table"_s, 10, 0, 2, 4)};
    EXPECT_DOUBLE_EQ(*narrowestSingleValueWidth(panels, 32, 8), 4 * 32 + 3 * 8);
    // 23 × 4 + (160 - 3 × 4) / 4 × 24
    EXPECT_DOUBLE_EQ(*ledgerFloorGridWidth(panels, 4, 1), 92 + 148.0 / 4 * 24);
    // Without a single-value panel there is no width to report, which an empty optional keeps
    // apart from a real width of 0.
    EXPECT_FALSE(narrowestSingleValueWidth({panels.at(2)}, 32, 8).has_value());
    EXPECT_FALSE(ledgerFloorGridWidth({panels.at(2)}, 4, 1).has_value());
    // A panel of 0 columns never reaches 160 px however wide the grid is, so the floor is
    // infinite. The fill factor turns such a floor into a zoom of 1.
    EXPECT_TRUE(std::isinf(*ledgerFloorGridWidth({gridRulesPanel(4, u"stat"_s, 0, 0, 0, 4)}, 4, 1)));
}

TEST(DashboardGridRulesTest, ContentHeightCountsAHeaderOnTheLastRow)
{
    // The two cells end at row 5, so the rows take 5 × 24 + 4 × 8 = 152 and the padding of one gap
    // above and below makes 168. If the last row holds a header, one more gap is added, 176, since
    // a header reaches down over the gap below it. With no cells only the padding of 16 is left.
    const QList<GridItem> cells = {{u"1"_s, 0, 0, 24, 4}, {u"2"_s, 0, 4, 24, 1}};
    const auto header = [](const GridItem &cell) { return cell.i == u"2"_s; };
    const auto none = [](const GridItem &) { return false; };
    EXPECT_DOUBLE_EQ(gridContentHeight(cells, none, 8, 24), 5 * 24 + 4 * 8 + 16);
    EXPECT_DOUBLE_EQ(gridContentHeight(cells, header, 8, 24), 5 * 24 + 4 * 8 + 24);
    EXPECT_DOUBLE_EQ(gridContentHeight({}, none, 8, 24), 16);
}

TEST(DashboardGridRulesTest, FillFactor)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        DashboardDensity density;
        bool applies;
        double floor, content, viewport, width, factor;
    };
    // The factor is the smallest of viewport / content, width / floor and 1.6, and does not go
    // below 1. In the first case these are 2.02, 1.74 and 1.6; at a width of 1600 the second falls
    // to 1.39 and decides. Comfortable density, a page where fill does not apply, and an infinite,
    // NaN, zero or negative measure all give 1, so a bad number can't shrink the page or spread
    // into its geometry.
    const Case cases[] = {
        {gridRulesCompact, true, 1150, 492, 992, 2000, 1.6},          // 2.02 capped
        {gridRulesCompact, true, 1150, 492, 992, 1600, 1600.0 / 1150}, // about 1.39
        {gridRulesCompact, true, 1150, 800, 700, 2000, 1},            // taller than the view
        {gridRulesComfortable, true, 1150, 492, 992, 2000, 1},
        {gridRulesCompact, false, 1150, 492, 992, 2000, 1},
        {gridRulesCompact, true, 1150, 492, 992, 1000, 1},  // floor above the width
        {gridRulesCompact, true, inf, 492, 992, 2000, 1},
        {gridRulesCompact, true, 1150, nan, 992, 2000, 1},
        {gridRulesCompact, true, 1150, 0, 992, 2000, 1},
        {gridRulesCompact, true, 1150, 492, -10, 2000, 1},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(dashboardFillFactor(c.density, c.applies, c.floor, c.content, c.viewport, c.width), c.factor)
            << c.content << " in " << c.viewport << " at " << c.width;
}

TEST(DashboardGridRulesTest, CompactCellHeights)
{
    struct Case {
        const char *type;
        int h;
        std::optional<double> bank;
        DashboardDensity density;
        double scale;
        double height;
    };
    // In the one-column flow heights are pixels by type and not grid rows. A bank takes its
    // measured height, but not less than the 68 of a compact single value, so 150 stays and 30 is
    // raised. Text takes 30 px per row. A pie chart is held between 120 and 400: 2 rows would give
    // 60 and 20 rows 600. A negative height counts as 0.
    const Case cases[] = {
        {"stat", 2, {}, gridRulesCompact, 1, 68},        {"stat", 2, {}, gridRulesCompact, 1.2, 80},
        {"gauge", 4, {}, gridRulesComfortable, 1, 100}, {"bargauge", 4, 150.0, gridRulesCompact, 1, 150},
        {"bargauge", 4, 30.0, gridRulesCompact, 1, 68}, {"timeseries", 8, {}, gridRulesCompact, 1, 220},
        {"row", 1, {}, gridRulesComfortable, 1, 40},    {"text", 2, {}, gridRulesComfortable, 1, 60},
        {"text", 3, {}, gridRulesCompact, 1, 90},       {"piechart", 2, {}, gridRulesComfortable, 1, 120},
        {"piechart", 20, {}, gridRulesComfortable, 1, 400}, {"text", -2, {}, gridRulesComfortable, 1, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(compactCellHeight(QString::fromLatin1(c.type), c.h, c.bank, c.density, c.scale), c.height)
            << c.type << " h " << c.h;
}

TEST(DashboardGridRulesTest, CompactFlowPairsSingleValuePanels)
{
    const QList<GridItem> cells = {{u"stat1"_s, 0, 0, 24, 2},  {u"stat2"_s, 0, 2, 24, 2},
                                   {u"stat3"_s, 0, 4, 24, 2},  {u"timeseries4"_s, 0, 6, 24, 8},
                                   {u"gauge5"_s, 0, 14, 24, 2}};
    // Each id is its type plus one digit, so cutting the last character gives the type. A
    // two-digit number in an id would break this.
    const auto typeOf = [](const GridItem &cell) { return cell.i.chopped(1); };
    const auto noBank = [](const GridItem &) { return std::optional<double>(); };
    // Pairs are made in reading order from neighbours only: the third stat is followed by a chart
    // and stays alone, and the gauge after the chart does not move up to join it, so the order of
    // the panels is kept.
    const QList<CompactFlowRow> paired = compactFlow(cells, noBank, gridRulesCompact, true, typeOf, 1);
    EXPECT_EQ(gridRulesRows(paired),
              QStringList({u"stat1,stat2"_s, u"stat3"_s, u"timeseries4"_s, u"gauge5"_s}));
    EXPECT_DOUBLE_EQ(paired.at(0).height, 68);
    EXPECT_DOUBLE_EQ(paired.at(2).height, 220);
    // A pair is as tall as its taller cell.
    const auto bankOfStat2 = [](const GridItem &cell) {
        return cell.i == u"stat2"_s ? std::optional<double>(90) : std::nullopt;
    };
    EXPECT_DOUBLE_EQ(compactFlow(cells, bankOfStat2, gridRulesCompact, true, typeOf, 1).at(0).height, 90);

    // With pairing off each cell gets a row of its own, even neighbouring single values.
    EXPECT_EQ(gridRulesRows(compactFlow(cells, noBank, gridRulesCompact, false, typeOf, 1)),
              QStringList({u"stat1"_s, u"stat2"_s, u"stat3"_s, u"timeseries4"_s, u"gauge5"_s}));
}

TEST(DashboardGridEngineTest, ProportionalAtWidth1000)
{
    DashboardGridEngine engine({});
    // The page is 1000 - 2 × 24 = 952 wide, so a column is (952 - 23 × 8) / 24 = 32. The chart is
    // authored at row 6 under a stat of 6 rows; once the stat is capped to 4, the chart rises to
    // row 4 and the page ends at row 12.
    const PanelList panels = gridRulesList({gridRulesPanel(1, u"stat"_s, 0, 0, 6, 6),
                                            gridRulesPanel(2, u"text"_s, 6, 0, 18, 3),
                                            gridRulesPanel(3, u"timeseries"_s, 0, 6, 24, 8)});
    const DashboardGridPlan plan = engine.layout(gridRulesInput(panels, gridRulesComfortable, 1000, 700));
    EXPECT_FALSE(plan.compactFlow);
    EXPECT_FALSE(plan.stacked);
    EXPECT_EQ(plan.gap, 8);
    EXPECT_EQ(plan.pageOrigin, QPointF(24, 8));
    EXPECT_EQ(plan.pageWidth, 952);
    EXPECT_EQ(plan.zoom, 1);
    // Column 32, unit 24: the stat is 4 rows (120 px); the chart moves up.
    EXPECT_EQ(gridRulesRectOf(plan, 1), QRectF(0, 0, 232, 120));
    EXPECT_EQ(gridRulesRectOf(plan, 2), QRectF(240, 0, 18 * 32 + 17 * 8, 3 * 24 + 16));
    EXPECT_EQ(gridRulesRectOf(plan, 3), QRectF(0, 4 * 32, 952, 8 * 24 + 7 * 8));
    // The offset is a scroll position, so it adds the page origin to the cell's top: 8 + 128 =
    // 136.
    EXPECT_EQ(plan.offsetOf(3), std::optional<double>(8 + 4 * 32));
    EXPECT_DOUBLE_EQ(plan.extent, 12 * 24 + 11 * 8 + 16);
    EXPECT_EQ(plan.cells.at(2).panelIndex, 2);

    EXPECT_EQ(engine.layout(gridRulesInput(panels, gridRulesComfortable, 1300, 700)).pageOrigin.x(), 32);
    // The switch to the compact flow lies between 599 and 600 px and goes by the width, not by the
    // density: 600 px in compact density still gets the proportional grid.
    EXPECT_TRUE(engine.layout(gridRulesInput(panels, gridRulesComfortable, 599, 700)).compactFlow);
    EXPECT_FALSE(engine.layout(gridRulesInput(panels, gridRulesCompact, 600, 700)).compactFlow);
}

TEST(DashboardGridEngineTest, CompactDensityRowsAndTheStackedFlag)
{
    DashboardGridEngine engine({});
    // Lays out one stat of the given width above a chart and a table, and returns the plan's
    // stacked flag with the stat's height. The chart and table are checked on both calls, because
    // stacking must not change their rows.
    const auto statHeight = [&](int statWidth) {
        const PanelList panels = gridRulesList({gridRulesPanel(1, u"stat"_s, 0, 0, statWidth, 6),
                                                gridRulesPanel(2, u"timeseries"_s, 0, 6, 24, 3),
                                                gridRulesPanel(3, u"table"_s, 0, 9, 24, 8)});
        DashboardGridInput input = gridRulesInput(panels, gridRulesCompact, 1000, 700);
        input.fill = false;
        const DashboardGridPlan plan = engine.layout(input);
        EXPECT_EQ(plan.gap, 4);
        EXPECT_EQ(gridRulesRectOf(plan, 2).height(), 8 * 20 + 7 * 4);
        EXPECT_EQ(gridRulesRectOf(plan, 3).height(), 13 * 20 + 12 * 4);
        return std::pair(plan.stacked, gridRulesRectOf(plan, 1).height());
    };
    // A column is (952 - 23 × 4) / 24 = 35.83 px, so 6 columns make 235 px and 4 make 155. Below
    // 160 px the single values stack and get 3 rows, 3 × 20 + 2 × 4 = 68, where 2 rows give 44.
    EXPECT_EQ(statHeight(6), std::pair(false, 44.0)); // 235 px wide
    EXPECT_EQ(statHeight(4), std::pair(true, 68.0));  // 155 px: under 160
}

TEST(DashboardGridEngineTest, ABankWithManyBarsGetsItsRows)
{
    QList<std::pair<int, double>> asked;
    // The callback stands in for measuring a bank: it gets the number of bars and the width and
    // answers with a height in pixels. Each call is recorded, so the test can also tell when the
    // engine did not ask.
    DashboardGridEngine engine([&](const Panel &panel, int bars, double width) {
        asked.append({bars, width});
        return 150.0;
    });
    const PanelList panels = gridRulesList({gridRulesPanel(1, u"bargauge"_s, 0, 0, 12, 4)});
    DashboardGridInput input = gridRulesInput(panels, gridRulesCompact, 1000, 700);
    input.fill = false;
    EXPECT_EQ(gridRulesRectOf(engine.layout(input), 1).height(), 4 * 20 + 3 * 4); // no data yet
    // Bank rows map a panel id to its number of bars. One bar, like no data, keeps the usual 4
    // rows without any measuring.
    input.bankRows = {{1, 1}};
    EXPECT_EQ(gridRulesRectOf(engine.layout(input), 1).height(), 4 * 20 + 3 * 4);
    EXPECT_TRUE(asked.isEmpty());
    // Five bars are measured at 150 px. Each row brings 20 px and a gap of 4, so (150 + 4) / 24 is
    // rounded up to 7 rows, or 164 px; 6 rows would give only 140 and cut the bank off.
    input.bankRows = {{1, 5}};
    EXPECT_EQ(gridRulesRectOf(engine.layout(input), 1).height(), 7 * 20 + 6 * 4); // ceil(154 / 24)
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().first, 5);
}

TEST(DashboardGridEngineTest, FillZoomsAShortCompactPage)
{
    DashboardGridEngine engine({});
    // 20 rows: 20 × 20 + 19 × 4 + 8 = 484 px of content.
    const PanelList panels = gridRulesList({gridRulesPanel(1, u"table"_s, 0, 0, 24, 12)}); // 19 rows
    // The list behind the shared pointer is const, so the header is added to a copy. It is
    // authored at row 19, just below the 19 rows the table grows to.
    QList<Panel> twenty = *panels;
    twenty.append(gridRulesPanel(2, u"row"_s, 0, 19, 24, 1));
    const PanelList page = gridRulesList(twenty);

    // The view is about twice as tall as the page and 2000 / 1150 is 1.74, so the cap of 1.6
    // decides. The margins of 32 are taken off before scaling: the page is laid out 1936 / 1.6 =
    // 1210 wide and fills 1936 once zoomed.
    const DashboardGridPlan wide = engine.layout(gridRulesInput(page, gridRulesCompact, 2000, 1000));
    EXPECT_DOUBLE_EQ(wide.zoom, 1.6);
    EXPECT_DOUBLE_EQ(wide.extent, 1000); // exactly the view: no scrolling
    EXPECT_DOUBLE_EQ(wide.pageWidth, (2000 - 64) / 1.6);
    const DashboardGridPlan narrower = engine.layout(gridRulesInput(page, gridRulesCompact, 1600, 1000));
    EXPECT_NEAR(narrower.zoom, 1600.0 / 1150, 1e-12);
    EXPECT_NEAR(narrower.zoom, 1.39, 0.01);

    EXPECT_EQ(engine.layout(gridRulesInput(page, gridRulesComfortable, 2000, 1000)).zoom, 1);
    // At 300 px the view is shorter than the 484 px of content, so the page stays at 1 and
    // scrolls; a zoom would only make it longer.
    EXPECT_EQ(engine.layout(gridRulesInput(page, gridRulesCompact, 2000, 300)).zoom, 1);
    DashboardGridInput off = gridRulesInput(page, gridRulesCompact, 2000, 1000);
    off.fill = false;
    EXPECT_EQ(engine.layout(off).zoom, 1);
}

TEST(DashboardGridEngineTest, FillIsMeasuredOnTheAuthoredLayout)
{
    DashboardGridEngine engine({});
    Panel section = gridRulesPanel(1, u"row"_s, 0, 0, 24, 1);
    section.collapsed = true;
    section.panels = QList<Panel>{gridRulesPanel(2, u"table"_s, 0, 1, 24, 30)};
    Dashboard dashboard;
    dashboard.panels = {section, gridRulesPanel(3, u"text"_s, 0, 1, 24, 2)};
    const PanelList authored = gridRulesList(layoutPanels(dashboard));
    // The map overrides the saved state of sections by panel id: false opens panel 1, so its table
    // of 30 rows joins the list. The dashboard itself still has the section collapsed.
    const PanelList opened = gridRulesList(layoutPanels(dashboard, {{1, false}}));

    DashboardGridInput input = gridRulesInput(authored, gridRulesCompact, 2000, 1000);
    const DashboardGridPlan closedPlan = engine.layout(input);
    // Only the shown panels change and the authored list stays, so the zoom must hold still.
    // Measured on the shown panels it would drop as soon as a section was opened, and the page
    // would change size under the user.
    input.panels = opened;
    const DashboardGridPlan openedPlan = engine.layout(input);
    EXPECT_GT(closedPlan.zoom, 1);
    EXPECT_DOUBLE_EQ(openedPlan.zoom, closedPlan.zoom);
    // The opened section reaches below the view and stays reachable.
    EXPECT_GT(openedPlan.pageHeight * openedPlan.zoom, openedPlan.viewportHeight);
    EXPECT_DOUBLE_EQ(openedPlan.extent, openedPlan.pageHeight * openedPlan.zoom + 8);
}

TEST(DashboardGridEngineTest, CompactFlowAtWidth400And320)
{
    DashboardGridEngine engine({});
    const PanelList panels = gridRulesList(
        {gridRulesPanel(1, u"stat"_s, 0, 0, 8, 4), gridRulesPanel(2, u"stat"_s, 8, 0, 8, 4),
         gridRulesPanel(3, u"stat"_s, 16, 0, 8, 4), gridRulesPanel(4, u"timeseries"_s, 0, 4, 24, 8),
         gridRulesPanel(5, u"gauge"_s, 0, 12, 6, 4)});
    // A row of 68 and its gap make 72, so the third stat starts at 72, the chart at 144 and the
    // gauge at 144 + 220 + 4 = 368. The second column starts at 194 + 4 = 198. The extent counts a
    // gap after the last row too: 368 + 72 = 440, plus 8.
    const DashboardGridPlan plan = engine.layout(gridRulesInput(panels, gridRulesCompact, 400, 700));
    EXPECT_TRUE(plan.compactFlow);
    // In compact density the flow stacks single values although their columns of 194 px are wider
    // than 160; in comfortable density the width decides.
    EXPECT_TRUE(plan.stacked);
    EXPECT_EQ(plan.pageOrigin, QPointF(4, 4));
    // Columns of (400 - 12) / 2 = 194.
    EXPECT_EQ(gridRulesRectOf(plan, 1), QRectF(0, 0, 194, 68));
    EXPECT_EQ(gridRulesRectOf(plan, 2), QRectF(198, 0, 194, 68));
    EXPECT_EQ(gridRulesRectOf(plan, 3), QRectF(0, 72, 194, 68));
    EXPECT_EQ(gridRulesRectOf(plan, 4), QRectF(0, 144, 392, 220));
    EXPECT_EQ(gridRulesRectOf(plan, 5), QRectF(0, 368, 194, 68));
    EXPECT_EQ(plan.offsetOf(4), std::optional<double>(4 + 144));
    EXPECT_DOUBLE_EQ(plan.extent, 8 + 3 * 72 + 224);

    // At 320 px the pairs are dropped and each panel takes the full 320 - 8 = 312, so the second
    // stat goes below the first.
    const DashboardGridPlan single = engine.layout(gridRulesInput(panels, gridRulesCompact, 320, 700));
    EXPECT_EQ(gridRulesRectOf(single, 2), QRectF(0, 72, 312, 68));
    EXPECT_EQ(single.cells.size(), 5);
}

TEST(DashboardGridEngineTest, ComfortableCompactFlowStacksOnlyNarrowSingleValues)
{
    DashboardGridEngine engine({});
    const PanelList panels = gridRulesList({gridRulesPanel(1, u"stat"_s, 0, 0, 8, 4)});
    // The limit of 160 px grows with the scale, and it is the column that is compared: at 400 px a
    // lone stat still gets half the page, (400 - 3 × 8) / 2 = 188. That is enough at scale 1 but
    // not at 1.2, where 192 are needed. At 340 px there is one column again, so the narrower
    // window gives the wider cell.
    const auto stackedAt = [&](double width, double scale) {
        DashboardGridInput input = gridRulesInput(panels, gridRulesComfortable, width, 700);
        input.scale = scale;
        return engine.layout(input).stacked;
    };
    EXPECT_FALSE(stackedAt(400, 1));  // paired columns of 188
    EXPECT_TRUE(stackedAt(400, 1.2)); // 188 < 192
    EXPECT_FALSE(stackedAt(340, 1));  // one column of 324
    EXPECT_TRUE(stackedAt(170, 1));   // one column of 154
    const PanelList noSingle = gridRulesList({gridRulesPanel(1, u"text"_s, 0, 0, 8, 4)});
    // The column is just as narrow here, but without a single-value panel there is nothing to
    // stack.
    EXPECT_FALSE(engine.layout(gridRulesInput(noSingle, gridRulesComfortable, 170, 700)).stacked);
}

TEST(DashboardGridScrollTest, FocusAndJumps)
{
    DashboardGridEngine engine({});
    QList<Panel> list;
    for (int i = 0; i < 10; ++i)
        list.append(gridRulesPanel(i + 1, u"text"_s, 0, i * 8, 24, 8));
    const DashboardGridPlan plan = engine.layout(gridRulesInput(gridRulesList(list), gridRulesComfortable, 1000, 700));
    // Rows of 8 × 24 + 7 × 8 = 248 plus a gap: panel k starts at 8 + (k - 1) × 256.
    const double limit = plan.extent - 700;

    // One object is kept through the calls below, as each answer depends on the focus panel and
    // jump number seen before. A scroll is an offset and whether to animate it: a focus panel is
    // shown at once, a jump glides.
    DashboardScrollTargets targets;
    EXPECT_EQ(targets.decide(plan, 3, std::nullopt, false), QList<DashboardScroll>({{8 + 2 * 256, false}}));
    // Unchanged inputs ask for nothing.
    EXPECT_TRUE(targets.decide(plan, 3, std::nullopt, false).isEmpty());
    // The last panel clamps to the end of the page.
    EXPECT_EQ(targets.decide(plan, 3, DashboardJump{10, 1}, false), QList<DashboardScroll>({{limit, true}}));
    EXPECT_TRUE(targets.decide(plan, 3, DashboardJump{10, 1}, false).isEmpty());
    // The same panel again, with a new number, scrolls again; at once when
    // animations are off.
    EXPECT_EQ(targets.decide(plan, 3, DashboardJump{10, 2}, true), QList<DashboardScroll>({{limit, false}}));
    // A panel without a cell is not consumed.
    EXPECT_TRUE(targets.decide(plan, 3, DashboardJump{99, 3}, false).isEmpty());
    // Asked twice, since the first answer alone would not show how the unanswered request is
    // treated the next time.
    EXPECT_TRUE(targets.decide(plan, 3, DashboardJump{99, 3}, false).isEmpty());
    // A new focus panel.
    EXPECT_EQ(targets.decide(plan, 2, std::nullopt, false), QList<DashboardScroll>({{8 + 256, false}}));

    // With neither a focus panel nor a jump, the first decision still places the view, at the top
    // and without animation.
    DashboardScrollTargets fresh;
    EXPECT_EQ(fresh.decide(plan, std::nullopt, std::nullopt, false), QList<DashboardScroll>({{0, false}}));
}

TEST(DashboardGridEngineTest, CompactDensityKeepsEveryPanelInItsSection)
{
    // A text panel grows (12 rows to 19) beside a stat that shrinks (12 to
    // 2), so the next header is pushed far below the hole beside the text
    // panel; the next section's second row of stats must not rise into it.
    const PanelList panels = gridRulesList({
        gridRulesPanel(1, u"row"_s, 0, 0, 24, 1),         gridRulesPanel(2, u"text"_s, 0, 1, 12, 12),
        gridRulesPanel(3, u"stat"_s, 12, 1, 12, 12),      gridRulesPanel(4, u"row"_s, 0, 13, 24, 1),
        gridRulesPanel(5, u"stat"_s, 0, 14, 12, 4),       gridRulesPanel(6, u"stat"_s, 12, 14, 12, 4),
        gridRulesPanel(7, u"table"_s, 0, 18, 12, 6),      gridRulesPanel(8, u"stat"_s, 12, 18, 12, 4),
    });
    // The section rule must hold in both densities and in both the grid and the one-column flow,
    // so all four combinations run the same bounds. They compare edges and not exact places,
    // because the heights differ between them.
    for (const DashboardDensity density : {gridRulesCompact, gridRulesComfortable}) {
        for (const double width : {1000.0, 400.0}) {
            DashboardGridEngine engine({});
            DashboardGridInput input = gridRulesInput(panels, density, width, 700);
            input.fill = false;
            const DashboardGridPlan plan = engine.layout(input);
            const QRectF second = gridRulesRectOf(plan, 4);
            for (const int id : {2, 3})
                EXPECT_LE(gridRulesRectOf(plan, id).bottom(), second.top()) << id << " at " << width;
            for (const int id : {5, 6, 7, 8})
                EXPECT_GE(gridRulesRectOf(plan, id).top(), second.bottom() - plan.gap) << id << " at " << width;
        }
    }
    // Within a section holes still close: the lower stat rises beside the
    // table to just below the stat above it.
    const QList<GridItem> cells = compactPanelCells(*capSingleValuePanels(panels, gridRulesCompact, {}, false), false);
    // The id must be among the cells, as the result of the search is dereferenced without a check.
    const auto cellOf = [&](const QString &id) {
        return *std::find_if(cells.begin(), cells.end(), [&](const GridItem &c) { return c.i == id; });
    };
    // The first header takes row 0 and the text panel rows 1 to 19, so the second header lands on
    // 20. The stats below it start at 21 with 2 rows each, which puts the next pair on 23.
    EXPECT_EQ(cellOf(u"4"_s).y, 20); // below the 19-row text panel
    EXPECT_EQ(cellOf(u"6"_s), (GridItem{u"6"_s, 12, 21, 12, 2}));
    EXPECT_EQ(cellOf(u"8"_s), (GridItem{u"8"_s, 12, 23, 12, 2}));
    EXPECT_EQ(cellOf(u"7"_s).y, 23);
}

TEST(DashboardGridEngineTest, GridValuesNearTheIntegerLimitsNeitherOverflowNorMisplace)
{
    constexpr int top = std::numeric_limits<int>::max();
    constexpr int bottom = std::numeric_limits<int>::min();
    // Read clamped to what the grid can place.
    const struct {
        int x, y, w, h;
        GridPos expected;
    } reads[] = {
        {top, top, top, top, GridPos{GridPos::maxRows, 24, 24, GridPos::maxRows}},
        {bottom, bottom, bottom, bottom, GridPos{0, 0, -24, -GridPos::maxRows}},
        {5, 7, 6, 8, GridPos{8, 6, 5, 7}},
        {-3, -2, 30, 0, GridPos{0, 24, -3, -2}},
    };
    for (const auto &r : reads) {
        const GridPos read = GridPos::fromJson(QJsonObject{{u"x"_s, r.x}, {u"y"_s, r.y}, {u"w"_s, r.w}, {u"h"_s, r.h}});
        EXPECT_EQ(read, r.expected) << r.x << ',' << r.y << ',' << r.w << ',' << r.h;
    }

    // The rules compute in types that hold any int.
    EXPECT_EQ(cellRows(u"table"_s, top, gridRulesCompact, false), top);
    EXPECT_EQ(cellRows(u"table"_s, bottom, gridRulesCompact, false), 0);
    EXPECT_EQ(narrowestSingleValueWidth({gridRulesPanel(1, u"stat"_s, 0, 0, bottom, 4)}, 30, 8), 0.0);
    EXPECT_EQ(ledgerFloorGridWidth({gridRulesPanel(1, u"stat"_s, 0, 0, bottom, 4)}, 8, 1),
              std::numeric_limits<double>::infinity());

    // Opening a section far down pushes what follows further, never round to the top.
    Dashboard dashboard;
    // Ten rows below the largest int, opening the section leaves no room for its panels and the
    // text after it in plain int sums. Its own panels also carry extreme places, one at each end.
    Panel header = gridRulesPanel(1, u"row"_s, 0, top - 10, 24, 1);
    header.collapsed = true;
    header.panels = QList<Panel>{gridRulesPanel(2, u"stat"_s, 0, bottom, 12, 4),
                                 gridRulesPanel(3, u"stat"_s, 12, top - 4, 12, 4)};
    dashboard.panels = {gridRulesPanel(9, u"text"_s, 0, 0, 24, 2), header, gridRulesPanel(4, u"text"_s, 0, top, 24, 2)};
    const QList<Panel> shown = layoutPanels(dashboard, {{1, false}});
    ASSERT_EQ(shown.size(), 5);
    // Entry 0 is the text at the top and entry 1 the header; what follows must not lie above the
    // header. A sum that wrapped would turn negative and fail here.
    for (qsizetype i = 2; i < shown.size(); ++i)
        EXPECT_GE(shown.at(i).gridPos.y, shown.at(1).gridPos.y) << i;

    // A whole dashboard of extreme places, read and laid out in every form:
    // every panel gets a box of its own, in reading order.
    QJsonArray panelsJson;
    // Each place is x, y, width, height, and its index plus one is the panel id. Panels with odd
    // ids become charts and those with even ids stats, so both growing and capped heights meet the
    // extreme values.
    const int places[][4] = {{0, 0, 12, 4}, {top, 2, top, top}, {bottom, top, bottom, top}, {0, bottom, 12, 3},
                             {bottom, bottom, top, bottom}, {6, GridPos::maxRows - 1, 6, 2}};
    for (int id = 1; id <= 6; ++id) {
        const int *p = places[id - 1];
        panelsJson.append(QJsonObject{{u"id"_s, id}, {u"type"_s, id % 2 ? u"timeseries"_s : u"stat"_s},
                                      {u"gridPos"_s, QJsonObject{{u"x"_s, p[0]}, {u"y"_s, p[1]}, {u"w"_s, p[2]},
                                                                 {u"h"_s, p[3]}}}});
    }
    QList<Panel> read;
    for (const QJsonValue &json : panelsJson)
        read.append(Panel::fromJson(json.toObject()));
    const PanelList list = gridRulesList(read);
    for (const DashboardDensity density : {gridRulesCompact, gridRulesComfortable}) {
        for (const double width : {1000.0, 400.0}) {
            DashboardGridEngine engine({});
            DashboardGridInput input = gridRulesInput(list, density, width, 700);
            const DashboardGridPlan plan = engine.layout(input);
            // No panel may be dropped, however extreme its place; the checks below rely on each id
            // having a cell.
            ASSERT_EQ(plan.cells.size(), 6);
            for (const DashboardGridCell &cell : plan.cells) {
                EXPECT_TRUE(std::isfinite(cell.rect.top()) && std::isfinite(cell.rect.height())) << cell.panelId;
                // Panels 4 and 5 are read with negative rows, yet the layout has to bring them
                // onto the page, since a cell above 0 could not be scrolled to.
                EXPECT_GE(cell.rect.top(), 0) << cell.panelId;
                // Panel 5 is read with no height; every other one has some.
                if (cell.panelId != 5) {
                    EXPECT_GT(cell.rect.height(), 0) << cell.panelId << " at " << width;
                }
            }
            EXPECT_LT(gridRulesRectOf(plan, 4).top(), gridRulesRectOf(plan, 1).top()); // y bottom reads -maxRows
            EXPECT_LT(gridRulesRectOf(plan, 6).top(), gridRulesRectOf(plan, 3).top()); // top reads maxRows
            EXPECT_TRUE(std::isfinite(plan.extent));
        }
    }
}

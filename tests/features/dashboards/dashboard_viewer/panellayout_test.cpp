// The panel layout: section overrides applied to a dashboard's panels, cells
// in reading order, and the single memo entry of the resolved layout.
#include "features/dashboard_viewer/state/panellayout.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// GridPos is filled in the order h, w, x, y, which differs from this helper's x, y, w, h. Swapping
// them would still compile, as all are integers.
Panel layoutTestPanel(int id, const QString &type, int x, int y, int w, int h)
{
    Panel panel;
    panel.id = id;
    panel.type = type;
    panel.gridPos = GridPos{h, w, x, y};
    return panel;
}

// A header is 24 columns wide and one row high. Leaving collapsed out keeps it unset, which is
// distinct from an explicit false, and the nested list is set only when there is something in it.
Panel layoutTestRow(int id, int y, std::optional<bool> collapsed = std::nullopt, QList<Panel> nested = {})
{
    Panel row = layoutTestPanel(id, u"row"_s, 0, y, 24, 1);
    row.collapsed = collapsed;
    if (!nested.isEmpty())
        row.panels = nested;
    return row;
}

// "id@y" for each panel, for compact comparison.
QStringList layoutTestPlaces(const QList<Panel> &panels)
{
    QStringList out;
    for (const Panel &panel : panels)
        out << u"%1@%2"_s.arg(panel.id).arg(panel.gridPos.y);
    return out;
}

// Writes each cell as "id:x,y,WxH", so panel 12 at the origin, 12 wide and 4 high, reads
// "12:0,0,12x4".
QStringList layoutTestCells(const QList<GridItem> &cells)
{
    QStringList out;
    for (const GridItem &cell : cells)
        out << u"%1:%2,%3,%4x%5"_s.arg(cell.i).arg(cell.x).arg(cell.y).arg(cell.w).arg(cell.h);
    return out;
}

// Header 1 (authored open) with panel 2; header 3 authored collapsed at y 12
// holding 4 and 5 authored from y 40; header 6 and panel 7 below.
Dashboard layoutTestDashboard()
{
    Dashboard dashboard;
    dashboard.panels = {
        layoutTestRow(1, 0),
        layoutTestPanel(2, u"stat"_s, 0, 1, 12, 11),
        layoutTestRow(3, 12, true,
                      {layoutTestPanel(4, u"timeseries"_s, 0, 40, 12, 8),
                       layoutTestPanel(5, u"stat"_s, 12, 42, 12, 4)}),
        layoutTestRow(6, 13, false),
        layoutTestPanel(7, u"table"_s, 0, 14, 24, 6),
    };
    return dashboard;
}

} // namespace

TEST(PanelLayoutTest, WithoutOverridesTheDashboardsOwnListComesBack)
{
    const Dashboard dashboard = layoutTestDashboard();
    const QList<Panel> shown = layoutPanels(dashboard);
    // Checks for shared storage, not just equal content: with no overrides the list must come back
    // without a deep copy.
    EXPECT_TRUE(shown.isSharedWith(dashboard.panels));
    // The collapsed section shows only its header.
    EXPECT_EQ(layoutTestPlaces(shown), QStringList({u"1@0"_s, u"2@1"_s, u"3@12"_s, u"6@13"_s, u"7@14"_s}));
}

TEST(PanelLayoutTest, OpeningACollapsedSectionPlacesItsPanelsBelowTheHeader)
{
    // The override maps a header's id to its collapsed state. The nested block starts at 40 and
    // must start at 13, just under the header at 12, so both panels move up by 27: 40 becomes 13
    // and 42 becomes 15.
    const QList<Panel> shown = layoutPanels(layoutTestDashboard(), {{3, false}});
    // 4 and 5 keep their offset of 2 rows to one another; the block is 8
    // rows high (40..48), so 6 and 7 move down by 8.
    EXPECT_EQ(layoutTestPlaces(shown),
              QStringList({u"1@0"_s, u"2@1"_s, u"3@12"_s, u"4@13"_s, u"5@15"_s, u"6@21"_s, u"7@22"_s}));
    // The header carries the overridden state, not the authored one. The panels placed under it
    // change only their y and keep their column and size.
    EXPECT_EQ(shown.at(2).collapsed, std::optional<bool>(false));
    EXPECT_EQ(shown.at(4).gridPos.x, 12);
    EXPECT_EQ(shown.at(4).gridPos.h, 4);
}

TEST(PanelLayoutTest, OpeningAfterEarlierShiftsStartsBelowTheShiftedHeader)
{
    Dashboard dashboard;
    dashboard.panels = {
        layoutTestRow(1, 0, true, {layoutTestPanel(2, u"stat"_s, 0, 30, 6, 11)}),
        layoutTestRow(3, 1, true, {layoutTestPanel(4, u"stat"_s, 0, 40, 6, 3)}),
    };
    // The two openings build on each other. Panel 2 is 11 rows high and pushes header 3 down, and
    // only then is panel 4 placed. Using the authored y of header 3 would put panel 4 at 2, inside
    // panel 2.
    const QList<Panel> shown = layoutPanels(dashboard, {{1, false}, {3, false}});
    // Header 3 moves from y 1 to 12; its panel authored at 40 lands at 13.
    EXPECT_EQ(layoutTestPlaces(shown), QStringList({u"1@0"_s, u"2@1"_s, u"3@12"_s, u"4@13"_s}));
}

TEST(PanelLayoutTest, ClosingAnOpenSectionDropsItsPanelsAndCompactionClosesTheGap)
{
    // Panel 2 belongs to header 1 by position, as it lies between that header and the next one.
    // Closing the section drops it but leaves header 3 at y 12.
    const QList<Panel> shown = layoutPanels(layoutTestDashboard(), {{1, true}});
    EXPECT_EQ(layoutTestPlaces(shown), QStringList({u"1@0"_s, u"3@12"_s, u"6@13"_s, u"7@14"_s}));
    EXPECT_EQ(shown.at(0).collapsed, std::optional<bool>(true));
    // The gap is closed only in this second step, where compaction moves header 3 from 12 to 1 and
    // the rest up behind it.
    const auto list = std::make_shared<const QList<Panel>>(shown);
    EXPECT_EQ(layoutTestCells(*resolvePanelLayout(list, false)),
              QStringList({u"1:0,0,24x1"_s, u"3:0,1,24x1"_s, u"6:0,2,24x1"_s, u"7:0,3,24x6"_s}));
}

TEST(PanelLayoutTest, OverridesEqualToTheAuthoredStateChangeNothing)
{
    const Dashboard dashboard = layoutTestDashboard();
    const QList<Panel> shown = layoutPanels(dashboard, {{1, false}, {3, true}, {6, false}});
    ASSERT_EQ(shown.size(), dashboard.panels.size());
    for (qsizetype i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown.at(i).gridPos, dashboard.panels.at(i).gridPos) << i;
        // Compared through value_or because header 1 has no authored state while its override says
        // false. Both mean open.
        EXPECT_EQ(shown.at(i).collapsed.value_or(false), dashboard.panels.at(i).collapsed.value_or(false)) << i;
    }
}

TEST(PanelLayoutTest, CellsInReadingOrder)
{
    const QList<Panel> panels = {
        layoutTestPanel(10, u"stat"_s, 12, 0, 12, 4),
        layoutTestRow(11, 4),
        layoutTestPanel(12, u"stat"_s, 0, 0, 12, 4),
        layoutTestPanel(13, u"gauge"_s, 0, 0, 6, 4), // same place as 12: after it
    };
    // A header with an odd size: its cell must still come out 24 wide and 1 high, whatever its
    // authored 6 x 3 says.
    Panel wideHeader = layoutTestRow(14, 5);
    wideHeader.gridPos.w = 6;
    wideHeader.gridPos.h = 3;
    QList<Panel> withHeader = panels;
    withHeader.append(wideHeader);
    // The order is by y and then by x, and panels at the same place keep their list order. Panels
    // 12 and 13 overlap and are left so, since this step does not compact.
    EXPECT_EQ(layoutTestCells(panelCells(withHeader, false)),
              QStringList({u"12:0,0,12x4"_s, u"13:0,0,6x4"_s, u"10:12,0,12x4"_s, u"11:0,4,24x1"_s,
                           u"14:0,5,24x1"_s}));
}

TEST(PanelLayoutTest, FullWidthGivesEachPanelARowOfItsOwn)
{
    const auto list = std::make_shared<const QList<Panel>>(QList<Panel>{
        layoutTestPanel(1, u"stat"_s, 0, 0, 12, 4),
        layoutTestPanel(2, u"stat"_s, 12, 0, 12, 4),
    });
    // Both panels widen from 12 to 24 columns, so the second no longer fits beside the first and
    // moves from x 12, y 0 to x 0, y 4.
    EXPECT_EQ(layoutTestCells(*resolvePanelLayout(list, true)),
              QStringList({u"1:0,0,24x4"_s, u"2:0,4,24x4"_s}));
}

TEST(PanelLayoutTest, TheMemoKeysOnTheListObjectAndTheFlag)
{
    const QList<Panel> panels = {layoutTestPanel(1, u"stat"_s, 0, 3, 12, 4)};
    const auto list = std::make_shared<const QList<Panel>>(panels);
    const auto first = resolvePanelLayout(list, false);
    // Compares the shared pointers: the same list object and flag must return the very same
    // result, not an equal one.
    EXPECT_EQ(resolvePanelLayout(list, false), first);
    // Equal content in another object is computed anew; so is the other flag.
    const auto other = std::make_shared<const QList<Panel>>(panels);
    const auto second = resolvePanelLayout(other, false);
    EXPECT_NE(second, first);
    // The recomputed layout is a different object with equal content, so keying on the list object
    // costs a computation but never changes the answer.
    EXPECT_EQ(*second, *first);
    EXPECT_NE(resolvePanelLayout(other, true), second);
    // The first result is still readable after later calls with other keys, because the caller
    // shares its ownership. Compaction has also moved the panel from y 3 to 0.
    EXPECT_EQ(layoutTestCells(*first), QStringList({u"1:0,0,12x4"_s}));
    // A null list yields an empty layout, not a null pointer, so callers can dereference the
    // result.
    EXPECT_TRUE(resolvePanelLayout(nullptr, false)->isEmpty());
}

// The panel-kind table: one expected row per kind, every column checked, and
// the lookups that read it.
#include "dashboard_state/panelkinds.h"
#include "data/sitedata/pipeline/paneldata.h"

#include <gtest/gtest.h>

#include <QUrl>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// One row of the expected table. The values are written out here and not read from the code under
// test, so a changed column in the real table shows up as a mismatch.
struct ExpectedKind {
    const char *type;
    PanelRenderer renderer;
    bool loadsData;
    bool followsWindow;
    bool singleValue;
    bool bank;
    int comfortableMaxRows;
    int compactRows;
    int compactRowsStacked;
    CompactHeight heightRule;
    // Not compared for kinds whose height rule is singleValue. The 0 in those rows only fills the
    // column.
    double compactHeight;
    OverviewSlot overviewSlot;
    // Null means the kind has no component of its own and must resolve to the unsupported one.
    const char *component; // under qrc:/qt/qml/Korvo/Rendering/panels/
};

// The last row, "graph", stands for the unsupported renderer. It still loads data, so having no
// renderer and having no data are separate columns.
const ExpectedKind kExpectedKinds[] = {
    {"stat", PanelRenderer::stat, true, false, true, false, 4, 2, 3, CompactHeight::singleValue, 0,
     OverviewSlot::reading, "stat/StatPanel.qml"},
    {"timeseries", PanelRenderer::recorder, true, false, false, false, 0, 8, 8, CompactHeight::fixed, 220,
     OverviewSlot::chart, "recorder/RecorderPanel.qml"},
    {"table", PanelRenderer::table, true, false, false, false, 0, 0, 0, CompactHeight::clampedPerRow, 30,
     OverviewSlot::passthrough, "table/TablePanel.qml"},
    {"gauge", PanelRenderer::gauge, true, false, true, false, 4, 2, 3, CompactHeight::singleValue, 0,
     OverviewSlot::gauge, "gauge/GaugePanel.qml"},
    {"state-timeline", PanelRenderer::stateTimeline, true, true, false, false, 0, 0, 0, CompactHeight::clampedPerRow,
     30, OverviewSlot::passthrough, "statetimeline/StateTimelinePanel.qml"},
    {"bargauge", PanelRenderer::bargauge, true, false, true, true, 4, 4, 4, CompactHeight::singleValue, 0,
     OverviewSlot::gauge, "bargauge/BargaugePanel.qml"},
    {"piechart", PanelRenderer::piechart, true, false, false, false, 0, 0, 0, CompactHeight::clampedPerRow, 30,
     OverviewSlot::passthrough, "piechart/PiechartPanel.qml"},
    {"text", PanelRenderer::text, false, false, false, false, 0, 0, 0, CompactHeight::perRow, 30,
     OverviewSlot::passthrough, "textpanel/TextPanel.qml"},
    {"row", PanelRenderer::row, false, false, false, false, 0, 1, 1, CompactHeight::perRow, 40,
     OverviewSlot::passthrough, "row/RowPanel.qml"},
    {"graph", PanelRenderer::unsupported, true, false, false, false, 0, 0, 0, CompactHeight::clampedPerRow, 30,
     OverviewSlot::passthrough, nullptr},
};

} // namespace

TEST(PanelKindsTest, EveryKindHasItsRowWithEachColumn)
{
    // A kind added to the real table without a row here fails at once, since the loop below walks
    // only the expected rows.
    ASSERT_EQ(panelKinds().size(), std::size(kExpectedKinds));
    const PanelRendererComponents components = panelKindComponents();
    for (const ExpectedKind &want : kExpectedKinds) {
        SCOPED_TRACE(want.type);
        const PanelKind &kind = panelKindOf(QString::fromLatin1(want.type));
        // Compares addresses, not values: the lookup by type and the lookup by renderer must lead
        // to the same table entry. This is why kind is held by reference.
        EXPECT_EQ(&kind, &panelKind(want.renderer));
        EXPECT_EQ(kind.renderer, want.renderer);
        // The column and the free function are checked against the same expected value, so the two
        // cannot drift apart. The single-value column is treated the same way below.
        EXPECT_EQ(kind.loadsData, want.loadsData);
        // The dashboard reader skips the targets of the same kinds.
        EXPECT_EQ(panelTypeLoadsData(QString::fromLatin1(want.type)), want.loadsData);
        EXPECT_EQ(kind.followsWindow, want.followsWindow);
        EXPECT_EQ(kind.singleValue, want.singleValue);
        EXPECT_EQ(isSingleValue(QString::fromLatin1(want.type)), want.singleValue);
        EXPECT_EQ(kind.bank, want.bank);
        EXPECT_EQ(kind.comfortableMaxRows, want.comfortableMaxRows);
        EXPECT_EQ(kind.compactRows, want.compactRows);
        EXPECT_EQ(kind.compactRowsStacked, want.compactRowsStacked);
        EXPECT_EQ(kind.compactHeightRule, want.heightRule);
        // For single-value kinds the number in the table has no expected value, so it is left
        // unchecked.
        if (want.heightRule != CompactHeight::singleValue) {
            EXPECT_EQ(kind.compactHeight, want.compactHeight);
        }
        EXPECT_EQ(kind.overviewSlot, want.overviewSlot);
        const QUrl component = components.componentFor(want.renderer);
        // A relative path is joined to the panels folder, so "stat/StatPanel.qml" becomes
        // qrc:/qt/qml/Korvo/Rendering/panels/stat/StatPanel.qml.
        const QUrl expected = want.component
                                  ? QUrl(u"qrc:/qt/qml/Korvo/Rendering/panels/"_s + QString::fromLatin1(want.component))
                                  : PanelRendererComponents::unsupportedComponent();
        EXPECT_EQ(component, expected);
    }
}

TEST(PanelKindsTest, TypesAreExactAndUnknownOnesAreUnsupported)
{
    // Matching is by exact text: other letter case, a trailing space and an empty type all miss.
    // "graph" differs from these in having its own row, which itself names the unsupported
    // renderer.
    for (const QString &type : {u"Stat"_s, u"ROW"_s, QString(), u"stat "_s, u"graph"_s}) {
        SCOPED_TRACE(type.toStdString());
        EXPECT_EQ(panelKindOf(type).renderer, PanelRenderer::unsupported);
    }
    Panel row;
    row.type = u"row"_s;
    EXPECT_TRUE(isSectionRow(row));
    EXPECT_FALSE(isChart(row));
    Panel chart;
    chart.type = u"timeseries"_s;
    EXPECT_TRUE(isChart(chart));
    EXPECT_FALSE(isSectionRow(chart));
}

// The shared data layer stands below the table and tells a row by its type on
// its own: only the kind the table calls a section row unfolds its panels.
TEST(PanelKindsTest, RenderablePanelsUnfoldOnlyTheSectionRowKind)
{
    // Each kind gets a nested panel, even those that would not normally hold one, so that the type
    // alone decides the outcome. A section row yields the inner panel, id 2, and not its own
    // header. Any other kind yields itself, id 1, and its nested panel is ignored. Either way the
    // result has exactly one entry.
    for (const ExpectedKind &want : kExpectedKinds) {
        SCOPED_TRACE(want.type);
        Panel inner;
        inner.id = 2;
        inner.type = u"stat"_s;
        Panel outer;
        outer.id = 1;
        outer.type = QString::fromLatin1(want.type);
        outer.panels = QList<Panel>{inner};
        Dashboard dashboard;
        dashboard.panels = {outer};
        const QList<Panel> renderable = renderablePanels(dashboard);
        ASSERT_EQ(renderable.size(), 1);
        EXPECT_EQ(renderable.first().id, isSectionRow(outer) ? 2 : 1);
    }
}

// The overview page's measures by width, the trend note, the drill
// locations and the hero statistics' columns.
#include "features/overview/ui/commandcenterlayout.h"
#include "features/overview/ui/overviewcards.h"
#include "features/overview/ui/overviewviewrules.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The width is the input; the other fields are what the layout must give for it.
struct LayoutCase {
    double width;
    ds::KorvoFormFactor formFactor;
    double gutter;
    int groupColumns;
    int trendColumns;
    double skeletonHero;
    // The padding on one side; the content is the width less twice this, as in 1200 - 2 * 32 =
    // 1136.
    double horizontal;
    double content;
};

TEST(CommandCenterLayout, TableByWidth)
{
    const ds::FernloSpacing spacing;
    using F = ds::KorvoFormFactor;
    // The widths come in pairs on either side of each switch: 599 and 600, 1199 and 1200, 1899 and
    // 1900, the last changing only the column counts. The content stops growing at 2400, which
    // 2464 reaches exactly with its 32 on both sides; at 3000 the rest is shared out, (3000 -
    // 2400) / 2 = 300.
    const LayoutCase cases[] = {
        {320, F::compact, 16, 1, 0, 236, 16, 288},
        {599, F::compact, 16, 1, 0, 236, 16, 567},
        {600, F::medium, 24, 1, 1, 152, 24, 552},
        {1199, F::medium, 24, 1, 1, 152, 24, 1151},
        {1200, F::large, 32, 2, 2, 152, 32, 1136},
        {1899, F::large, 32, 2, 2, 152, 32, 1835},
        {1900, F::large, 32, 3, 4, 152, 32, 1836},
        {2464, F::large, 32, 3, 4, 152, 32, 2400},
        {3000, F::large, 32, 3, 4, 152, 300, 2400},
    };
    for (const LayoutCase &c : cases) {
        // The expectations are the same lines for every row, so a failure needs the width to tell
        // which row it was.
        SCOPED_TRACE(c.width);
        const CommandCenterLayout l = commandCenterLayoutFor(spacing, c.width);
        EXPECT_EQ(l.formFactor, c.formFactor);
        EXPECT_EQ(l.gutter, c.gutter);
        EXPECT_EQ(l.groupColumns, c.groupColumns);
        EXPECT_EQ(l.trendColumns, c.trendColumns);
        EXPECT_EQ(l.skeletonHeroHeight, c.skeletonHero);
        EXPECT_DOUBLE_EQ(horizontalFor(spacing, c.width), c.horizontal);
        EXPECT_DOUBLE_EQ(contentWidthFor(spacing, c.width), c.content);
    }
    // QMarginsF takes left, top, right, bottom: the 300 goes on both sides and the 32 at the
    // bottom.
    EXPECT_EQ(pagePadding(spacing, 300, 32), QMarginsF(300, 4, 300, 32));
}

TEST(CommandCenterLayout, ColumnRowsStretchTheLastCellOfAShortRow)
{
    // 4 cards in 3 columns: three in the first row, the fourth across the second.
    const QList<double> widths = columnRows(4, 3, 1000, 16);
    // Fatal, because the lines below index the list.
    ASSERT_EQ(widths.size(), 4);
    EXPECT_DOUBLE_EQ(widths[0], (1000 - 32) / 3.0);
    EXPECT_DOUBLE_EQ(widths[1], (1000 - 32) / 3.0);
    // The last cell of a row takes what the others and the two gaps of 16 leave, here about 322.67
    // like its neighbours. The fourth card is last in its own row with nothing beside it, so it
    // gets all 1000.
    EXPECT_DOUBLE_EQ(widths[2], 1000 - 2 * ((1000 - 32) / 3.0) - 32);
    EXPECT_DOUBLE_EQ(widths[3], 1000);
    // With one column no gap is taken off, as no two cards stand side by side.
    EXPECT_EQ(columnRows(2, 1, 500, 16), (QList<double>{500, 500}));
}

TEST(CommandCenterLayout, TrendNoteNamesThePresetOfTheWindow)
{
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
    const struct {
        qint64 lengthMs;
        int charts;
        QString note;
    } cases[] = {
        {24 * 3600'000LL, 6, u"24h \u00B7 6 time-series"_s},
        {3600'000LL, 1, u"1h \u00B7 1 time-series"_s},
        {365 * 24 * 3600'000LL, 2, u"1y \u00B7 2 time-series"_s},
        {90 * 60'000LL, 3, u"3 time-series"_s}, // 90 minutes: no preset
    };
    for (const auto &c : cases) {
        // The third field stays unset, so the label can come only from the length: 86,400,000 ms
        // reads as 24h. Ninety minutes match no preset, and then the label goes together with its
        // dot, leaving the count alone.
        TimeRange range{end.addMSecs(-c.lengthMs), end, std::nullopt};
        EXPECT_EQ(trendNoteFor(range, c.charts), c.note);
    }
}

TEST(CommandCenterLayout, DrillLocationsEncodeTheUid)
{
    EXPECT_EQ(drillLocation(u"plant-overview"_s), u"/dashboards/d/plant-overview"_s);
    EXPECT_EQ(drillLocation(u"plant-overview"_s, 7), u"/dashboards/d/plant-overview?focusPanel=7"_s);
    // Left as they are, the slash would split the path and the question mark would start the
    // query.
    EXPECT_EQ(drillLocation(u"a/b?c"_s), u"/dashboards/d/a%2Fb%3Fc"_s);
    // Dots need no escaping by the usual rules, but a bare ".." segment means the parent path, so
    // the uid must be written out in full.
    EXPECT_EQ(drillLocation(u".."_s), u"/dashboards/d/%2E%2E"_s);
    // An invalid QVariant stands for no panel and gives no focusPanel, the same as leaving the
    // argument out.
    EXPECT_EQ(OverviewViewRules::drillLocation(u"x"_s, QVariant()), u"/dashboards/d/x"_s);
    EXPECT_EQ(OverviewViewRules::drillLocation(u"x"_s, 12), u"/dashboards/d/x?focusPanel=12"_s);
}

TEST(HeroStatColumns, PaddingAndWidths)
{
    // Only the natural widths vary here; labels of 60 and words of 40 stay small enough not to
    // matter.
    const auto naturals = [](double a, double b, double c) {
        return QList<HeroStatMeasure>{{a, 60, 40, false}, {b, 60, 40, true}, {c, 60, 40, true}};
    };
    // Wide: naturals 100, 120, 110 fit with the default 20 (453 of 504).
    HeroStatColumns wide = heroStatColumns(naturals(100, 120, 110), true, 504);
    EXPECT_EQ(wide.padding, 20);
    // Each column needs its natural width, twice the padding and 1 more: 141, 161 and 151,
    // together 453. The 51 left over are split evenly, 17 each.
    EXPECT_EQ(wide.widths, (QList<double>{158, 178, 168}));
    EXPECT_FALSE(wide.iconsStack);
    // Narrow: 140, 150, 130 fit neither 16 (519 of 384) nor 12 (495).
    HeroStatColumns narrow = heroStatColumns(naturals(140, 150, 130), false, 384);
    // When no padding fits, the natural widths are dropped for equal thirds, 384 / 3.
    EXPECT_EQ(narrow.widths, (QList<double>{128, 128, 128}));
    // 12 fits where 16 does not.
    HeroStatColumns twelve = heroStatColumns(naturals(100, 100, 100), false, 380);
    // With 16 the columns need 300 + 96 + 3 = 399, over 380; with 12 they need 300 + 72 + 3 = 375.
    EXPECT_EQ(twelve.padding, 12);
    EXPECT_TRUE(heroStripFits({80, 90, 100}, 360));
    // Five more on a single entry is enough to go over the same 360.
    EXPECT_FALSE(heroStripFits({80, 90, 105}, 360));
}

TEST(HeroStatColumns, EqualColumnsStackGlyphsAndShrinkPadding)
{
    // Narrow columns 128 wide that nothing fits: label room 128 - 32 - 1 = 95;
    // an inline glyph takes 14 + 6.
    struct Case {
        const char *what;
        HeroStatMeasure glyphStat; // the other two: plain labels 60 wide, words 40
        bool iconsStack;
        double padding;
    };
    // With the glyph's 20, a label of 75 makes exactly 95 and stays inline, while 76 makes 96 and
    // the glyph moves above. Padding shrinks only for a word over 95: at 8 the room becomes 128 -
    // 16 - 1 = 111, which takes the 96. A long label of 120 alone never shrinks it, as the row
    // without a glyph shows.
    const Case cases[] = {
        {"label and glyph fit the room", {200, 75, 50, true}, false, 16},
        {"label and glyph one over: glyph above", {200, 76, 50, true}, true, 16},
        {"a word with its inline glyph fits exactly", {200, 75, 75, true}, false, 16},
        {"stacked glyph leaves the word the whole room", {200, 120, 95, true}, true, 16},
        {"a word wider than the room shrinks the padding", {200, 120, 96, true}, true, 8},
        {"without a glyph nothing stacks", {200, 120, 90, false}, false, 16},
        {"a plain word wider than the room", {200, 120, 96, false}, false, 8},
    };
    for (const Case &c : cases) {
        // The naturals add up to 470, far over 384 even with padding 12, which forces the equal
        // columns these cases are about.
        const QList<HeroStatMeasure> stats{{140, 60, 40, false}, c.glyphStat, {130, 60, 40, false}};
        const HeroStatColumns columns = heroStatColumns(stats, false, 384);
        EXPECT_EQ(columns.widths, (QList<double>{128, 128, 128})) << c.what;
        EXPECT_EQ(columns.iconsStack, c.iconsStack) << c.what;
        EXPECT_EQ(columns.padding, c.padding) << c.what;
    }
    // Wide columns (168) keep the default 20: room 127.
    const HeroStatColumns wide = heroStatColumns({{300, 108, 60, true}, {300, 107, 60, true}, {300, 50, 50, false}},
                                                 true, 504);
    // The second statistic, 107 + 20 = 127, would still fit inline, but the flag holds for the
    // whole strip, so one glyph that doesn't fit stacks them all.
    EXPECT_TRUE(wide.iconsStack) << "108 + 20 is one over 127";
    EXPECT_EQ(wide.padding, 20);
    // An empty strip gives no columns, so the width is not divided by a count of zero.
    EXPECT_TRUE(heroStatColumns({}, true, 504).widths.isEmpty());
}

} // namespace

namespace {

// Everything but these three fields keeps its default.
Panel panelOf(int id, const QString &type, const QString &title)
{
    Panel p;
    p.id = id;
    p.type = type;
    p.title = title;
    return p;
}

TEST(CommandCenterComposition, ChartOnlyGroupsGetNoCardTheirChartsGoToTheTrends)
{
    // One group mixes a value with a chart and the other has charts only, so the two rules show in
    // a single call.
    CcGroup pumps{u"Pumps"_s, {CcValueSlot{panelOf(1, u"stat"_s, u"Flow"_s)}, CcChartSlot{panelOf(2, u"timeseries"_s, u"Flow trend"_s)}}};
    CcGroup trends{u"Trends"_s, {CcChartSlot{panelOf(3, u"timeseries"_s, u"Level"_s)}, CcChartSlot{panelOf(4, u"timeseries"_s, u"Pressure"_s)}}};
    OverviewCompositionLists lists = overviewCompositionLists({pumps, trends}, nullptr, AlarmConditions{});
    ASSERT_EQ(lists.cards.size(), 1);
    // The key is built from a position counted from zero, not from the title.
    EXPECT_EQ(lists.cards[0].key, u"group-0"_s);
    EXPECT_EQ(lists.cards[0].tiles.size(), 1) << "the chart shows under the trends, not in the card";
    EXPECT_FALSE(lists.cards[0].statusPill) << "no snapshot: no pill";
    // Chart ids follow the order of the groups and of the slots within them: 2 from Pumps, then 3
    // and 4 from Trends.
    EXPECT_EQ(lists.chartPanels, (QList<int>{2, 3, 4}));

    // Charts only: no card at all (so no "SYSTEM GROUPS" header), every chart in the trends.
    lists = overviewCompositionLists({trends}, nullptr, AlarmConditions{});
    EXPECT_TRUE(lists.cards.isEmpty());
    EXPECT_EQ(lists.chartPanels, (QList<int>{3, 4}));
    // No charts: no trends.
    lists = overviewCompositionLists({CcGroup{u"Pumps"_s, {CcValueSlot{panelOf(1, u"stat"_s, u"Flow"_s)}}}}, nullptr,
                                     AlarmConditions{});
    EXPECT_TRUE(lists.chartPanels.isEmpty());
}

} // namespace

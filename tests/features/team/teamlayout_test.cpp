// The team screens' measures: row density and track fit, the pill glyph,
// the tab bar's layout, the statistics strip's rows and the tabs' names.
#include "features/team/state/teamlayout.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Checks the layout rules as plain arithmetic, without a window or a font. Text widths come from
// functions passed in, so a test can make one chosen label too wide and leave the rest small. Pill
// sizes feed the track fit, the fit feeds the row density, and the density appears again in the
// page layouts. Base is 4 in nearly every case, and the expected pixel values depend on it.
const ds::FernloSpacing &spacing() { return ds::FernloSpacing::standard(); }

// Six pixels a character, as a small text measurement would give.
double narrow(const QString &text) { return 6.0 * text.size(); }

// With base 4 the limits written in b below become pixels: 28 b is 112, 32 b is 128 and 46 b is
// 184. Changing the base here would invalidate the widths chosen in the tests.
TrackFitInput fitInput(bool plain = false, double scale = 1)
{
    TrackFitInput in;
    in.base = 4;
    in.typeScale = scale;
    in.plainEmphasis = plain;
    in.accountStateLabels = {u"Active"_s,         u"Not invited"_s,    u"Invited"_s,
                             u"Invite expired"_s, u"Reset required"_s, u"Disabled"_s};
    return in;
}

} // namespace

TEST(TeamLayout, DensityForWidthAtItsBoundaries)
{
    // Both limits belong to the roomier density: 960 is still Columned and 632 still Inline, while
    // one pixel less drops a step. Zero width is valid input and gives Stacked.
    const struct {
        double width;
        TeamRowDensity density;
    } rows[] = {
        {1600, TeamRowDensity::Columned}, {960, TeamRowDensity::Columned}, {959, TeamRowDensity::Inline},
        {720, TeamRowDensity::Inline},    {632, TeamRowDensity::Inline},   {631, TeamRowDensity::Stacked},
        {360, TeamRowDensity::Stacked},   {0, TeamRowDensity::Stacked},
    };
    for (const auto &row : rows)
        EXPECT_EQ(ManageTeamScreen::densityFor(spacing(), row.width), row.density) << row.width;
}

TEST(TeamLayout, TracksFitUntilALargeMeasurementPushesAPillPastItsTrack)
{
    EXPECT_TRUE(ManageTeamScreen::tracksFit(fitInput(), narrow));
    // "Client admin" at 100 px: 100 + 2 × (5 + 1) = 112 fits 28 b exactly; at 101 it does not.
    const auto adminAt = [](double w) {
        return [w](const QString &t) { return t == u"Client admin"_s ? w : 10.0; };
    };
    EXPECT_TRUE(ManageTeamScreen::tracksFit(fitInput(), adminAt(100)));
    EXPECT_FALSE(ManageTeamScreen::tracksFit(fitInput(), adminAt(101)));
    // A failed fit takes away the columns only. At 1000 the width alone would allow Columned, so
    // the row falls back to Inline; at 500 it is Stacked by width already.
    EXPECT_EQ(ManageTeamScreen::fittedDensity(spacing(), 1000, false), TeamRowDensity::Inline);
    EXPECT_EQ(ManageTeamScreen::fittedDensity(spacing(), 1000, true), TeamRowDensity::Columned);
    EXPECT_EQ(ManageTeamScreen::fittedDensity(spacing(), 500, false), TeamRowDensity::Stacked);

    // Only the on-call pair too wide: "On call" + 2 b + "Unreachable" + glyph extent against 46 b.
    const auto onCallWide = [](const QString &t) {
        // Each pill is 70 + 12 = 82 wide and the glyph extent is 14, so the pair needs 82 + 8 + 82
        // + 14 = 186 against 184.
        return t == u"On call"_s || t == u"Unreachable"_s ? 70.0 : 10.0;
    };
    EXPECT_FALSE(ManageTeamScreen::tracksFit(fitInput(), onCallWide));
    // An account state label too wide for 32 b.
    const auto stateWide = [](const QString &t) { return t == u"Reset required"_s ? 120.0 : 10.0; };
    // 120 + 12 = 132 is past the 128 of this track, though every other label is only 10 wide.
    EXPECT_FALSE(ManageTeamScreen::tracksFit(fitInput(), stateWide));
    // The high-contrast border (2) counts twice: 100 + 2 × 7 = 114 > 112.
    EXPECT_FALSE(ManageTeamScreen::tracksFit(fitInput(true), adminAt(100)));
}

TEST(TeamLayout, PillAndGlyphSizes)
{
    // The flag thickens the border from 1 to 2 on both sides: 40 + 2 × 6 = 52, then 40 + 2 × 7 =
    // 54.
    EXPECT_DOUBLE_EQ(ManageTeamScreen::pillWidth(40, 4, false), 52);
    EXPECT_DOUBLE_EQ(ManageTeamScreen::pillWidth(40, 4, true), 54);
    EXPECT_DOUBLE_EQ(UnreachablePill::glyphSize(4, 1.0), 12);
    EXPECT_DOUBLE_EQ(UnreachablePill::glyphSize(4, 1.2), 13.5);
    EXPECT_DOUBLE_EQ(UnreachablePill::glyphExtent(4, 1.0), 14);
    // The glyph does not shrink in step with the base: half the base gives 11 rather than half of
    // 12.
    EXPECT_DOUBLE_EQ(UnreachablePill::glyphSize(2, 1.0), 11);
}

TEST(TeamLayout, TabBarCountsLabelsAndShares)
{
    // Each measure is a label width and a count width. The full tabs come to 96, 110 and 136, in
    // all 342, which fits in 500.
    const std::array<TabMeasure, 3> tabs{TabMeasure{46, 20.0}, TabMeasure{50, 30.0}, TabMeasure{70, 36.0}};
    // Compact: everything fits, and the tabs still share the bar by their widths.
    TabBarLayout compact = TeamTabBar::layout(500, 4, false, tabs);
    EXPECT_TRUE(compact.compact);
    EXPECT_TRUE(compact.countsShown);
    EXPECT_FALSE(compact.labelsWrap);
    EXPECT_TRUE(compact.proportional);
    EXPECT_DOUBLE_EQ(compact.padding, 6);
    EXPECT_DOUBLE_EQ(compact.countGap, 6);
    // Full width: label + 2 p + g + count + 2 × (5 + 1).
    EXPECT_DOUBLE_EQ(compact.widths[0], 46 + 12 + 6 + 20 + 12);
    EXPECT_EQ(compact.flex[0], 96);

    // Medium: counts do not fit but labels do.
    const TabBarLayout medium = TeamTabBar::layout(650, 4, false, {TabMeasure{200, 60.0}, TabMeasure{180, 60.0}, TabMeasure{150, 60.0}});
    EXPECT_FALSE(medium.compact);
    EXPECT_FALSE(medium.countsShown);
    EXPECT_FALSE(medium.labelsWrap);
    EXPECT_FALSE(medium.proportional);
    EXPECT_DOUBLE_EQ(medium.widths[0], 200 + 24);

    // Too narrow for the bare labels: no counts, labels wrap, shares of the bare widths.
    TabBarLayout tight = TeamTabBar::layout(620, 4, false, {TabMeasure{220, 20.0}, TabMeasure{200, {}}, TabMeasure{190, {}}});
    EXPECT_FALSE(tight.countsShown);
    EXPECT_TRUE(tight.labelsWrap);
    EXPECT_TRUE(tight.proportional);
    EXPECT_EQ(tight.flex[0], 244);
    EXPECT_EQ(tight.flex[2], 214);
}

TEST(TeamLayout, StatsStripRowsAndBreakableEmails)
{
    EXPECT_FALSE(TeamStatsStrip::inOneRow(755, 4));
    EXPECT_TRUE(TeamStatsStrip::inOneRow(756, 4));
    // The zero-width space after each @ gives a long address a place to wrap and shows nothing
    // itself. Text without an @ comes back unchanged.
    EXPECT_EQ(TeamStatTile::breakableEmails(u"ana@north.example · bo@x"_s),
              u"ana@\u200Bnorth.example · bo@\u200Bx"_s);
    EXPECT_EQ(TeamStatTile::breakableEmails(u"Nobody is on call"_s), u"Nobody is on call"_s);
}

TEST(TeamLayout, TabsTheirLocationsKeysAndQuery)
{
    EXPECT_EQ(teamTabLocation(TeamTab::people), u"/team"_s);
    EXPECT_EQ(teamTabLocation(TeamTab::onCall), u"/team?tab=oncall"_s);
    EXPECT_EQ(teamTabLocation(TeamTab::escalation), u"/team?tab=escalation"_s);
    EXPECT_EQ(TeamTabBar::tabKey(TeamTab::onCall), u"team-tab-onCall"_s);
    EXPECT_EQ(teamTabFromQuery(u"escalation"_s), TeamTab::escalation);
    // The query is matched by exact case, and an unknown or absent value falls back to the people
    // tab.
    EXPECT_EQ(teamTabFromQuery(u"ESCALATION"_s), TeamTab::people);
    EXPECT_EQ(teamTabFromQuery(std::nullopt), TeamTab::people);
    EXPECT_EQ(teamTabLabel(TeamTab::onCall), u"On call"_s);
}

TEST(TeamLayout, PeopleAndPartnerPageLayouts)
{
    // The first width is the window's and the second the content's. The side column of 360 and a
    // gap of 24 leave 852 for the main one, below the 960 that Columned needs.
    const PeopleLayout wide = peopleLayoutFor(spacing(), 1300, 1236, true, true);
    EXPECT_TRUE(wide.wide);
    EXPECT_DOUBLE_EQ(wide.mainWidth, 1236 - 360 - 24);
    EXPECT_EQ(wide.mainDensity, TeamRowDensity::Inline); // 852 wide
    EXPECT_EQ(wide.sideDensity, TeamRowDensity::Stacked);
    const PeopleLayout siteOnly = peopleLayoutFor(spacing(), 1200, 1136, false, true);
    EXPECT_FALSE(siteOnly.wide);
    EXPECT_DOUBLE_EQ(siteOnly.mainWidth, 1136);
    EXPECT_EQ(siteOnly.mainDensity, TeamRowDensity::Columned);

    // 1300 less two gutters of 32 is 1236, capped at 960, which just reaches Columned. At 500 the
    // gutters leave 468, which is Stacked.
    const PartnerPageLayout large = partnerPageLayoutFor(spacing(), 1300, true);
    EXPECT_DOUBLE_EQ(large.gutter, 32);
    EXPECT_DOUBLE_EQ(large.maxContentWidth, 960);
    EXPECT_EQ(large.density, TeamRowDensity::Columned);
    const PartnerPageLayout small = partnerPageLayoutFor(spacing(), 500, true);
    EXPECT_DOUBLE_EQ(small.gutter, 16);
    EXPECT_DOUBLE_EQ(small.maxContentWidth, 720);
    EXPECT_EQ(small.density, TeamRowDensity::Stacked);
    // 800 loses 24 on each side; 3000 is held at the cap of 1600.
    EXPECT_DOUBLE_EQ(ManageTeamScreen::contentWidthFor(spacing(), 800), 752);
    EXPECT_DOUBLE_EQ(ManageTeamScreen::contentWidthFor(spacing(), 3000), 1600);
}

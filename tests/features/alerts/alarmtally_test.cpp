// The hero's tally: its tiles, the width of its one-row form, the grids it
// falls back to and where the switch between them lies.
#include "features/alerts/state/alarmtally.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

constexpr double u = 4;

// 6.5 px a character in the caption, 14.25 in the figure style: every
// width has a fraction, so rounding up shows.
double fakeMeasure(const QString &text, TallyTextStyle style)
{
    return text.size() * (style == TallyTextStyle::caption ? 6.5 : 14.25);
}

} // namespace

TEST(AlarmTally, InlineWidthSumsTheTilesAsDrawn)
{
    // CRITICAL 52, WARNING 45.5 -> 46, INFO 26: each + 6u + 4 against 26u = 104.
    // 104 * 3 + 2u + 6u + 1 = 345; UNACKNOWLEDGED 91 vs "3" 15 -> 91; + u;
    // READINGS UNWATCHED 117 vs "12" 28.5 -> 29 + 26 = 55 -> 117.
    EXPECT_EQ(tallyInlineWidth(fakeMeasure, 3, 12, u), 345 + 91 + 4 + 117);
    // A wide caption face: each filter tile outgrows 26u.
    const TallyMeasure wide = [](const QString &t, TallyTextStyle s) {
        return s == TallyTextStyle::caption ? t.size() * 12.1 : 30.0;
    };
    // CRITICAL 96.8 -> 97 + 28 = 125; WARNING 84.7 -> 85 + 28 = 113; INFO 48.4 -> 49 + 28 = 77 -> 104.
    // UNACKNOWLEDGED 169.4 -> 170; READINGS UNWATCHED 217.8 -> 218 vs 30 + 26.
    EXPECT_EQ(tallyInlineWidth(wide, 0, 0, u), 125 + 113 + 104 + 8 + 25 + 170 + 4 + 218);
    // A measure that fails gives no width, never NaN.
    const TallyMeasure broken = [](const QString &, TallyTextStyle) { return std::nan(""); };
    EXPECT_EQ(tallyInlineWidth(broken, 0, 0, u), 104 * 3 + 33 + 0 + 4 + 26);
}

TEST(AlarmTally, OneRowUntilTheVerdictKeepsLessThan75u)
{
    const double inlineWidth = 557;
    for (bool compact : {false, true}) {
        const double badge = heroBadgeSize(compact, u);
        EXPECT_EQ(badge, compact ? 40 : 48);
        const double exact = inlineWidth + 6 * u + badge + 4 * u + 75 * u; // rest exactly 75u
        EXPECT_TRUE(heroTallyInline(exact, inlineWidth, compact, u)) << compact;
        EXPECT_TRUE(heroTallyInline(exact + 200, inlineWidth, compact, u)) << compact;
        EXPECT_FALSE(heroTallyInline(exact - 0.5, inlineWidth, compact, u)) << compact;
        EXPECT_FALSE(heroTallyInline(0, inlineWidth, compact, u)) << compact;
    }
}

TEST(AlarmTally, GridColumnsClampAndFill)
{
    const double needFilter = tallyNeedFilter(fakeMeasure, u); // CRITICAL 52 + 24 + 4
    EXPECT_EQ(needFilter, 80);
    // The two labels (117) against the widest count (3 chars: 42.75 -> 43) + 26.
    EXPECT_EQ(tallyNeedStat(fakeMeasure, 5, 120, u), 117);
    EXPECT_EQ(tallyNeedStat(fakeMeasure, 123456789, 0, u), 129 + 26);

    struct Case {
        double width;
        int filters;
        int stats;
    };
    const Case cases[] = {
        {0, 1, 1},      {40, 1, 1},     {163, 1, 1}, // one column below two tiles and their gap
        {164, 2, 1},    {247, 2, 2},    {248, 3, 2}, {2000, 3, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(tallyFilterColumns(c.width, needFilter, u), c.filters) << c.width;
        EXPECT_EQ(tallyStatColumns(c.width, 117, u), c.stats) << c.width;
    }
    EXPECT_EQ(tallyFilterColumns(300, std::nan(""), u), 1);

    const QList<int> tiles{0, 1, 2};
    EXPECT_EQ(tallyGrid(tiles, 3), (QList<QList<int>>{{0, 1, 2}}));
    EXPECT_EQ(tallyGrid(tiles, 2), (QList<QList<int>>{{0, 1}, {2}}));
    EXPECT_EQ(tallyGrid(tiles, 1), (QList<QList<int>>{{0}, {1}, {2}}));
    EXPECT_EQ(tallyGrid(tiles, 0), (QList<QList<int>>{{0}, {1}, {2}}));
    EXPECT_EQ(tallyCellWidth(248, 3, u), 80);
    EXPECT_EQ(tallyCellWidth(2, 3, u), 0);
}

TEST(AlarmTally, FilterTiles)
{
    const TallyCounts counts{2, 0, 5, 4, 0};
    const QList<TallyTile> on = tallyFilterTiles(counts, {AlertSeverity::warning}, true);
    ASSERT_EQ(on.size(), 3);
    EXPECT_EQ(on[0].key, u"alerts-tally-critical"_s);
    EXPECT_EQ(on[1].key, u"alerts-tally-warning"_s);
    EXPECT_EQ(on[2].key, u"alerts-tally-info"_s);
    EXPECT_EQ(on[0].spokenName, u"2 CRITICAL alerts filter"_s);
    EXPECT_EQ(on[1].spokenName, u"0 WARNING alerts filter"_s);
    EXPECT_EQ(on[0].valueTone, TallyTone::critical);
    EXPECT_EQ(on[1].valueTone, TallyTone::muted); // 0 draws muted, even when selected
    EXPECT_EQ(on[2].valueTone, TallyTone::info);
    EXPECT_FALSE(on[0].selected);
    EXPECT_TRUE(on[1].selected);
    for (const TallyTile &t : on) {
        EXPECT_TRUE(t.tappable);
        EXPECT_EQ(t.insetUnits, 3);
    }
    for (const TallyTile &t : tallyFilterTiles({}, {}, false))
        EXPECT_FALSE(t.tappable) << t.key.toStdString();
}

TEST(AlarmTally, StatTiles)
{
    const QList<TallyTile> none = tallyStatTiles({0, 0, 0, 0, 0});
    ASSERT_EQ(none.size(), 2);
    EXPECT_EQ(none[0].key, u"alerts-tally-unacked"_s);
    EXPECT_EQ(none[0].spokenName, u"0 unacknowledged alerts"_s);
    EXPECT_EQ(none[0].valueTone, TallyTone::muted);
    EXPECT_FALSE(none[0].tappable);
    EXPECT_EQ(none[1].key, u"alerts-tally-unwatched"_s);
    EXPECT_FALSE(none[1].tappable);
    EXPECT_EQ(none[1].labelTone, TallyTone::secondary);
    EXPECT_EQ(none[1].valueTone, TallyTone::muted);

    const QList<TallyTile> some = tallyStatTiles({0, 0, 0, 1, 3});
    EXPECT_EQ(some[0].spokenName, u"1 unacknowledged alert"_s);
    EXPECT_EQ(some[0].valueTone, TallyTone::primary);
    EXPECT_FALSE(some[0].tappable);
    EXPECT_TRUE(some[1].tappable);
    EXPECT_EQ(some[1].spokenName, u"3 readings outside limits with no alert rule — show threshold breaches"_s);
    EXPECT_EQ(some[1].labelTone, TallyTone::accent);
    EXPECT_EQ(some[1].valueTone, TallyTone::primary);
    for (const TallyTile &t : some)
        EXPECT_EQ(t.insetUnits, 0);
}

// The threshold breach band's choices: promotion, the warning disclosure,
// leaving entries, and what rows and the card say.
#include "features/overview/state/breachband.h"

#include "overviewfixtures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using H = HealthLevel;
using S = AlertSeverity;
namespace fx = ovfx;

// Panels 1..n, each reading at its level (over a limit of 80).
struct BandPlant {
    QList<Panel> panels;
    QMap<int, PanelReading> readings;
    QList<Alert> alerts;

    // A healthy panel reads 50 and a breaching one 90, both against the limit of 80. The order of
    // the calls is the panel order that the band is expected to keep.
    void add(int id, H level, const QString &title = {})
    {
        panels.append(fx::panel(id, title.isEmpty() ? u"Panel "_s + QString::number(id) : title));
        // An unknown level adds the panel with no reading at all.
        if (level != H::unknown)
            readings.insert(id, fx::reading(level, level == H::healthy ? 50 : 90, 80));
    }
    // The snapshot is a local that ends with this call, so the returned conditions must own what
    // they hold and not point back into it.
    [[nodiscard]] AlarmConditions conditions() const
    {
        const OverviewSnapshot s = fx::snapshot(panels, readings);
        return buildAlarmConditions(&s, alerts, fx::uid);
    }
};

// Lists cards before rows, leaving entries included, so the result reads in the band's order from
// the top.
QStringList bandKeysOf(const BreachBandView &view)
{
    QStringList keys;
    for (const BreachBandEntry &e : view.cards)
        keys << e.key;
    for (const BreachBandEntry &e : view.rows)
        keys << e.key;
    return keys;
}

// A breach is promoted to the card only if the alarm band has no critical entry of its own. A
// critical alert counts for this when it sits on a critical breach, acknowledged or not, or on no
// panel. On panel 3, which only reads warning, it does not block the card.
TEST(BreachBand, PromotionTable)
{
    struct Case {
        const char *name;
        QList<Alert> alerts;
        bool promoted;
    };
    const QList<Case> cases{
        {"nothing critical in the alarm band", {}, true},
        {"an unacknowledged critical alert on a breach", {fx::alert(u"a"_s, S::critical, 2)}, false},
        {"an acknowledged critical alert on a breach", {fx::alert(u"a"_s, S::critical, 2, true)}, false},
        {"a critical alert on no panel", {fx::alert(u"b"_s, S::critical)}, false},
        {"a warning alert on no panel", {fx::alert(u"w"_s, S::warning)}, true},
        {"a critical alert on a warning breach", {fx::alert(u"c"_s, S::critical, 3)}, true},
    };
    for (const Case &c : cases) {
        BandPlant plant;
        plant.add(1, H::alarm);
        plant.add(2, H::alarm);
        plant.add(3, H::warning);
        plant.alerts = c.alerts;
        const BreachBandPlan plan = planBreachBand(plant.conditions(), false);
        EXPECT_EQ(plan.promotedPanel.has_value(), c.promoted) << c.name;
        if (c.promoted) {
            // Panels 1 and 2 both read alarm; the first in panel order is chosen. The optional is
            // read only in the cases that expect a value.
            EXPECT_EQ(*plan.promotedPanel, 1) << c.name;
        }
        BreachBandState state;
        // The second argument says whether there is input, the third whether animations run. A new
        // state per case means that no leaving card can add to the count.
        const BreachBandView view = state.build(plant.conditions(), true, true);
        EXPECT_EQ(view.cards.size(), c.promoted ? 1 : 0) << c.name;
    }

    // Only warnings unwatched: no card.
    BandPlant warnings;
    warnings.add(1, H::warning);
    // A warning is not promoted, even with nothing critical anywhere.
    EXPECT_FALSE(planBreachBand(warnings.conditions(), false).promotedPanel);
}

// Up to three warnings are shown, and the rest are folded behind the disclosure unless expanded.
// Five warnings give three rows and "SHOW 2 MORE"; exactly three give no disclosure, expanded or
// not.
TEST(BreachBand, ShowMoreTable)
{
    struct Case {
        int warnings;
        bool expanded;
        // Warning rows only; the critical row is added in the check.
        int rows;
        int hidden;
        bool disclosure;
        QString text;
    };
    const QList<Case> cases{
        {5, false, 3, 2, true, u"SHOW 2 MORE"_s}, {5, true, 5, 0, true, u"SHOW FEWER"_s},
        {3, false, 3, 0, false, {}},              {3, true, 3, 0, false, {}},
        {4, false, 3, 1, true, u"SHOW 1 MORE"_s}, {0, false, 0, 0, false, {}},
    };
    for (const Case &c : cases) {
        BandPlant plant;
        plant.add(1, H::alarm);
        plant.alerts = {fx::alert(u"x"_s, S::critical)}; // no card: every breach is a row
        for (int i = 0; i < c.warnings; ++i)
            plant.add(10 + i, H::warning);
        BreachBandState state;
        // Toggled before the first build, so the first view is already expanded and nothing has to
        // leave.
        if (c.expanded)
            state.toggleExpanded();
        const BreachBandView view = state.build(plant.conditions(), true, true);
        // The extra one is panel 1's critical row, which the fold does not touch.
        EXPECT_EQ(view.rows.size(), 1 + c.rows) << c.warnings << c.expanded;
        EXPECT_EQ(view.hidden, c.hidden) << c.warnings << c.expanded;
        EXPECT_EQ(view.disclosure, c.disclosure) << c.warnings << c.expanded;
        if (c.disclosure) {
            EXPECT_EQ(breachbandtexts::disclosure(view.expanded, view.hidden), c.text);
        }
        // The explainer counts the hidden warnings too.
        EXPECT_EQ(view.unwatched, 1 + c.warnings);
        EXPECT_EQ(breachbandtexts::spokenTitle(view.unwatched), u"Threshold breaches, "_s + QString::number(1 + c.warnings));
    }
}

// The panels are added with severities mixed, so that neither insertion order nor id order alone
// gives the expected list.
TEST(BreachBand, OrderAndKeys)
{
    BandPlant plant;
    plant.add(4, H::warning);
    plant.add(2, H::alarm);
    plant.add(7, H::warning);
    plant.add(5, H::alarm);
    plant.add(6, H::healthy);
    plant.add(8, H::alarm);
    // Besides taking panel 8 out of this band, a critical alert on a critical breach prevents a
    // card, so all four keys come from rows.
    plant.alerts = {fx::alert(u"watched"_s, S::critical, 8)};
    BreachBandState state;
    const BreachBandView view = state.build(plant.conditions(), true, true);
    // Critical first, then warnings, each in panel order; a watched breach is not here.
    EXPECT_EQ(bandKeysOf(view), (QStringList{u"band-breach-2"_s, u"band-breach-5"_s, u"band-breach-4"_s,
                                         u"band-breach-7"_s}));
}

TEST(BreachBand, EmptyWithoutInputOrBreaches)
{
    BandPlant plant;
    plant.add(1, H::healthy);
    BreachBandState state;
    // Without input the band is empty whatever the conditions hold.
    EXPECT_TRUE(state.build(plant.conditions(), false, true).empty);
    const BreachBandView view = state.build(plant.conditions(), true, true);
    EXPECT_TRUE(view.empty);
    EXPECT_EQ(view.unwatched, 0);
}

// Separates two ways a row can go: a breach that ended plays out, a warning that was folded away
// disappears at once. The steps share one state, and each build is compared with the one before
// it.
TEST(BreachBand, LeavingPlaysOutExceptForFoldedWarnings)
{
    BandPlant plant;
    plant.add(1, H::alarm);
    // Keeps panel 1 as a row, so that the row counts and indexes below need no allowance for a
    // card.
    plant.alerts = {fx::alert(u"x"_s, S::critical)};
    for (int i = 0; i < 5; ++i)
        plant.add(10 + i, H::warning);
    BreachBandState state;
    state.toggleExpanded();
    BreachBandView view = state.build(plant.conditions(), true, true);
    ASSERT_EQ(view.rows.size(), 6);

    // Collapsing removes the fourth and fifth warnings at once.
    state.toggleExpanded();
    view = state.build(plant.conditions(), true, true);
    // The critical row plus the three warnings that are shown.
    EXPECT_EQ(view.rows.size(), 4);
    EXPECT_TRUE(state.leavingKeys().isEmpty());

    // A breach that returns inside its limits plays out at its old place.
    plant.readings[11] = fx::reading(H::healthy, 50, 80);
    view = state.build(plant.conditions(), true, true);
    EXPECT_EQ(state.leavingKeys(), QStringList{u"breach-11"_s});
    // Panel 13 moves up from the fold, because three live warnings are shown and the leaving row
    // does not take one of those places.
    EXPECT_EQ(bandKeysOf(view), (QStringList{u"band-breach-1"_s, u"band-breach-10"_s, u"band-leaving-breach-11"_s,
                                         u"band-breach-12"_s, u"band-breach-13"_s}));
    EXPECT_TRUE(view.rows.at(2).leaving);
    // It played out; the next build no longer shows it.
    EXPECT_TRUE(state.finishLeaving(u"breach-11"_s));
    EXPECT_FALSE(state.finishLeaving(u"breach-11"_s));
    // Rows 1, 10, 12 and 13; panel 14 stays folded.
    EXPECT_EQ(state.build(plant.conditions(), true, true).rows.size(), 4);

    // It breaches again while still leaving: back as a live row.
    plant.readings[12] = fx::reading(H::healthy, 50, 80);
    // This build starts the leaving of panel 12, and the next one has to cancel it.
    state.build(plant.conditions(), true, true);
    plant.readings[12] = fx::reading(H::warning, 90, 80);
    view = state.build(plant.conditions(), true, true);
    EXPECT_TRUE(state.leavingKeys().isEmpty());
    EXPECT_TRUE(bandKeysOf(view).contains(u"band-breach-12"_s));

    // Without animations, or on the first build, nothing plays out.
    BreachBandState still;
    // The false turns animations off. This first build gives the second one something to compare
    // with, so the empty list below is due to the flag.
    still.build(plant.conditions(), true, false);
    plant.readings[10] = fx::reading(H::healthy, 50, 80);
    still.build(plant.conditions(), true, false);
    EXPECT_TRUE(still.leavingKeys().isEmpty());

    // The last breach leaving keeps the band until it has played out.
    BandPlant one;
    one.add(1, H::warning);
    BreachBandState last;
    last.build(one.conditions(), true, true);
    one.readings[1] = fx::reading(H::healthy, 50, 80);
    view = last.build(one.conditions(), true, true);
    EXPECT_FALSE(view.empty);
    // The leaving row holds the band open but is not counted as a breach.
    EXPECT_EQ(view.unwatched, 0);
    last.finishLeaving(u"breach-1"_s);
    // The band closes on the build after finishLeaving.
    EXPECT_TRUE(last.build(one.conditions(), true, true).empty);
}

// Follows one breach as it passes from this band to the alarm band when an alert is set on its
// panel.
TEST(BreachBand, AnAlertRuleStartsWatching)
{
    BandPlant plant;
    plant.add(1, H::alarm, u"Clearwell pump"_s);
    plant.add(2, H::warning);
    BreachBandState state;
    BreachBandView view = state.build(plant.conditions(), true, true);
    ASSERT_EQ(view.cards.size(), 1);
    // A rule fires for the critical breach: the card leaves the band (the
    // alarm band shows it now), and nothing else is promoted.
    plant.alerts = {fx::alert(u"r"_s, S::critical, 1)};
    view = state.build(plant.conditions(), true, true);
    // Only panel 2's warning is left unwatched.
    EXPECT_EQ(view.unwatched, 1);
    // Still one card, but it is the old one playing out and not a new promotion.
    ASSERT_EQ(view.cards.size(), 1);
    EXPECT_TRUE(view.cards.first().leaving);
    EXPECT_EQ(view.cards.first().key, u"band-leaving-breach-1"_s);
    EXPECT_EQ(bandKeysOf(view).last(), u"band-breach-2"_s);
}

// Rows and the card are made from the same breach by two functions, whose treatment of a missing
// limit differs. The breach is altered step by step, so each block depends on the ones above it.
TEST(BreachBand, RowAndCardFields)
{
    PanelBreach b;
    b.critical = true;
    b.panel = fx::panel(3, u"Raw water pump P1"_s);
    b.reading = fx::reading(H::alarm, 83.5, 80);
    // Ninety samples inside the limit and then ten above it, so the first breaching sample is at
    // index 90.
    for (int i = 0; i < 100; ++i)
        b.reading.samples.append(i < 90 ? 70 : 85);
    const BreachEntryFields row = breachRowOf(b);
    EXPECT_EQ(row.equipment, u"Raw water pump P1"_s);
    EXPECT_EQ(row.valueText, u"83.5 °C"_s);
    EXPECT_EQ(row.limitText, u"80 °C"_s);
    EXPECT_EQ(row.direction, ds::BreachDirection::above);
    EXPECT_FALSE(row.warning);
    EXPECT_EQ(row.samples.size(), 60);
    EXPECT_EQ(row.limitValue, 80);
    // The 60 drawn samples are numbers 40 to 99 of the 100, so index 90 becomes 90 - 40 = 50.
    EXPECT_EQ(row.breachIndex, 50) << "counted in the 60 samples drawn";

    const BreachEntryFields card = promotedCardOf(b);
    EXPECT_EQ(card.limitText, u"80 °C"_s);
    EXPECT_EQ(card.art, ds::EquipmentArt::resolve(u"Raw water pump P1"));
    EXPECT_EQ(card.ornament, QUrl(ds::EquipmentOrnaments::assetPath(card.art)));

    // A low alarm reads below its limit.
    b.reading = fx::reading(H::alarm, 2, 5, true);
    // The last fixture argument makes 5 a lower limit, so the value 2 breaches from below.
    EXPECT_EQ(breachRowOf(b).direction, ds::BreachDirection::below);

    // No title, no limit: "Equipment", no limit text and above; the card "—".
    b.panel.title.clear();
    b.reading = fx::reading(H::alarm, 90);
    const BreachEntryFields bare = breachRowOf(b);
    EXPECT_EQ(bare.equipment, u"Equipment"_s);
    EXPECT_FALSE(bare.limitText);
    EXPECT_FALSE(bare.limitValue);
    EXPECT_FALSE(bare.breachIndex);
    EXPECT_EQ(bare.direction, ds::BreachDirection::above);
    // The card prints a dash where the row leaves the text unset; the limit value is unset in
    // both.
    EXPECT_EQ(promotedCardOf(b).limitText, u"\u2014"_s);
    EXPECT_FALSE(promotedCardOf(b).limitValue);

    // A warning row judges against the warning boundary.
    b.critical = false;
    b.reading = fx::reading(H::warning, 80, 80);
    const BreachEntryFields at = breachRowOf(b);
    EXPECT_TRUE(at.warning);
    // The value equals the boundary of 80, and that counts as a breach with its own direction.
    EXPECT_EQ(at.direction, ds::BreachDirection::at);
}

} // namespace
} // namespace korvo

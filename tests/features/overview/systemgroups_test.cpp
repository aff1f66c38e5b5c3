// What the overview judges about its system groups: health, promotion and
// the attention texts.
#include "features/overview/state/systemgroups.h"

#include "overviewfixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using H = HealthLevel;
using S = AlertSeverity;
namespace fx = ovfx;

// Keeps the order of the groups, so a promotion check compares plain title lists and a failure
// prints readable names.
QStringList titlesOf(const QList<CcGroup> &groups)
{
    QStringList out;
    for (const CcGroup &g : groups)
        out.append(g.title);
    return out;
}

TEST(SystemGroups, HealthChipAndPromotion)
{
    const CcGroup a = fx::group(u"A"_s, {fx::panel(1, u"a"_s)});
    const CcGroup b = fx::group(u"B"_s, {fx::panel(2, u"b"_s), fx::panel(3, u"b2"_s)});
    const CcGroup c = fx::group(u"C"_s, {fx::panel(4, u"c"_s), fx::panel(5, u"c2"_s)});
    const CcGroup d = fx::group(u"D"_s, {fx::panel(6, u"d"_s)});
    const OverviewSnapshot s = fx::snapshot({}, {});
    // The snapshot starts without panels and gets its readings appended directly, so the groups
    // below are judged by panel id against these readings alone.
    OverviewSnapshot snap = s;
    for (const auto &[id, level] : QList<std::pair<int, H>>{{1, H::healthy}, {2, H::warning}, {3, H::unknown},
                                                             {4, H::alarm}, {5, H::warning}, {6, H::warning}})
        snap.readings.append({id, fx::reading(level)});

    // Panel 4 is in alarm and panel 5 at warning, so group C counts one fault and one warning.
    // Without a snapshot both counts are 0.
    EXPECT_EQ(groupHealthOf(c, &snap), (GroupHealth{1, 1}));
    EXPECT_EQ(groupHealthOf(c, nullptr), (GroupHealth{0, 0}));
    // C has the only fault and comes first. B and D have one warning each and keep the order they
    // were given in, and the healthy A goes last. Without a snapshot nothing moves.
    EXPECT_EQ(titlesOf(promoteGroups({a, b, c, d}, &snap)), (QStringList{u"C"_s, u"B"_s, u"D"_s, u"A"_s}));
    EXPECT_EQ(titlesOf(promoteGroups({a, b, c, d}, nullptr)), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));

    // A composite counts every member's panel.
    CcCompositeSlot pump{fx::panel(4, u"c"_s), EquipmentRef{u"p1"_s, {}, {}, {}},
                         {CcValueSlot{fx::panel(4, u"c"_s)}, CcGaugeSlot{fx::panel(5, u"c2"_s)}}, u"C"_s};
    // Panel 4 is both the composite's own panel and its first member, but must count once: one
    // fault from panel 4, and two warnings from panel 5 and the trend's panel 2.
    CcGroup composite{u"E"_s, {pump, CcChartSlot{fx::panel(2, u"trend"_s)}}};
    EXPECT_EQ(groupHealthOf(composite, &snap), (GroupHealth{1, 2})) << "chart slots count too";

    struct Chip {
        GroupHealth health;
        QString text;
    };
    // Faults come before warnings, a count of zero leaves its part out, each part takes its own
    // singular or plural, and two zeros give an empty text.
    for (const Chip &chip : {Chip{{1, 0}, u"1 FAULT"_s}, Chip{{2, 1}, u"2 FAULTS · 1 WARNING"_s},
                             Chip{{0, 3}, u"3 WARNINGS"_s}, Chip{{1, 2}, u"1 FAULT · 2 WARNINGS"_s}, Chip{{0, 0}, u""_s}})
        EXPECT_EQ(chip.health.chipText(), chip.text);
}

TEST(SystemGroups, HeaderNoteTable)
{
    QList<CcGroup> groups;
    QList<Panel> panels;
    // Each group holds exactly one panel, so a count of groups in the note can be read straight
    // off the readings passed in.
    for (int i = 1; i <= 4; ++i) {
        panels.append(fx::panel(i, u"p"_s + QString::number(i)));
        groups.append(fx::group(u"G"_s + QString::number(i), {panels.last()}));
    }
    const auto note = [&](const QMap<int, PanelReading> &readings, QList<int> failed = {}) {
        OverviewSnapshot s = fx::snapshot(panels, readings);
        s.failedPanels = failed;
        return groupsHeaderNote(groups, &s);
    };
    const PanelReading ok = fx::reading(H::healthy);
    // Group 4 has no reading and is named as "no data" instead of being counted as normal.
    EXPECT_EQ(note({{1, ok}, {2, ok}, {3, ok}}), u"3 normal · 1 no data"_s);
    EXPECT_EQ(note({{1, ok}, {2, ok}, {3, ok}, {4, ok}}), u"all 4 normal"_s);
    // An unknown reading counts like a missing one. With no group normal and none flagged, the
    // note drops the numbers.
    EXPECT_EQ(note({{1, fx::reading(H::unknown)}}), u"no data"_s);
    // Once a group needs attention the note speaks of those groups only; the three without data
    // here, and the healthy one in the next check, are not mentioned.
    EXPECT_EQ(note({{1, fx::reading(H::warning)}}), u"1 needs attention · promoted first"_s);
    EXPECT_EQ(note({{1, fx::reading(H::warning)}, {2, fx::reading(H::alarm)}, {3, ok}}),
              u"2 need attention · promoted first"_s);
    EXPECT_EQ(groupsHeaderNote(groups, nullptr), std::nullopt);

    // A group whose panel's data failed is not normal even beside a healthy one.
    const CcGroup mixed = fx::group(u"Mixed"_s, {panels[0], panels[1]});
    OverviewSnapshot s = fx::snapshot(panels, {{1, ok}});
    EXPECT_TRUE(groupHasHealthyReading(mixed, s)) << "panel 2 settled without a reading, but not failed: panel 1 is healthy";
    s = fx::snapshot(panels, {{1, ok}, {2, fx::reading(H::unknown)}});
    EXPECT_TRUE(groupHasHealthyReading(mixed, s));
    // The readings are the same as in the check before. Listing panel 2 as failed is all that
    // turns the answer to false, so an unknown reading and a failed panel are not treated alike.
    s.failedPanels = {2};
    EXPECT_FALSE(groupHasHealthyReading(mixed, s)) << "unknown is not normal";
}

TEST(SystemGroups, WhyFlagged)
{
    const Panel temp = fx::panel(1, u"Bearing temp"_s);
    const Panel level = fx::panel(2, u"Wet well"_s);
    const Panel flow = fx::panel(3, u"Flow"_s);
    const CcGroup one = fx::group(u"Pumps"_s, {temp});
    // The conditions are built from the same snapshot that is judged, so the alerts and the
    // readings cannot disagree about the panels.
    const auto why = [](const CcGroup &g, const OverviewSnapshot &s, const QList<Alert> &alerts = {}) {
        return groupWhyFlagged(g, &s, buildAlarmConditions(&s, alerts, fx::uid));
    };

    // The arguments are the level, the value and the limit. A value equal to its limit reads "at";
    // 92.5 against 80 reads "above 80 °C", which names the limit that was crossed and not the
    // value.
    EXPECT_EQ(why(one, fx::snapshot({temp}, {{1, fx::reading(H::alarm, 80, 80)}})), u"Bearing temp at 80 °C"_s);
    EXPECT_EQ(why(one, fx::snapshot({temp}, {{1, fx::reading(H::alarm, 92.5, 80)}})), u"Bearing temp above 80 °C"_s);
    EXPECT_EQ(why(one, fx::snapshot({temp}, {{1, fx::reading(H::warning, 91, 90)}})), u"Bearing temp above 90 °C"_s);
    // The last argument makes 10 a lower limit, so 4 reads "below 10 °C".
    EXPECT_EQ(why(one, fx::snapshot({temp}, {{1, fx::reading(H::alarm, 4, 10, true)}})), u"Bearing temp below 10 °C"_s);
    // Without a limit there is no number to name, so the sentence falls back to "outside limits".
    EXPECT_EQ(why(one, fx::snapshot({temp}, {{1, fx::reading(H::alarm)}})), u"Bearing temp outside limits"_s);
    EXPECT_EQ(why(one, fx::snapshot({temp}, {{1, fx::reading(H::healthy)}})), std::nullopt);
    EXPECT_EQ(groupWhyFlagged(one, nullptr, {}), std::nullopt);

    // With several flagged panels the text turns from one panel's sentence into counts of alarms
    // and breaches.
    const CcGroup three = fx::group(u"Station"_s, {temp, level, flow});
    const OverviewSnapshot s = fx::snapshot(
        {temp, level, flow}, {{1, fx::reading(H::alarm)}, {2, fx::reading(H::warning)}, {3, fx::reading(H::alarm)}});
    EXPECT_EQ(why(three, s, {fx::alert(u"a"_s, S::critical, 1), fx::alert(u"b"_s, S::warning, 2)}),
              u"2 unacknowledged alarms · 1 unwatched breach"_s);
    // The alert covers panel 1 only. Panel 2 at warning and panel 3 in alarm have no alert, so
    // both levels count towards the 2 unwatched breaches.
    EXPECT_EQ(why(three, s, {fx::alert(u"a"_s, S::critical, 1, true)}), u"1 acknowledged alarm · 2 unwatched breaches"_s);
}

TEST(SystemGroups, HeaderLayoutByWidth)
{
    // Title 200, a pill 60 wide, a note 120, collapsible: 200 + 8 + 60 + 20 = 288.
    const auto layout = [](double width, std::optional<double> note, std::optional<double> status = 60.0) {
        return groupHeaderLayout({width, 200, false, status, note, true});
    };
    using L = GroupHeaderLayout;
    // After the first flag, which says whether the header is shown, come status beside the title,
    // status below, note beside and note below. The pairs 288/287 and 416/415 sit on either side
    // of a limit: an exact fit still counts as fitting, and one pixel less moves the part down.
    EXPECT_EQ(layout(288, std::nullopt), (L{true, true, false, false, false}));
    EXPECT_EQ(layout(287, std::nullopt), (L{true, false, true, false, false})) << "the status moves below";
    EXPECT_EQ(layout(416, 120.0), (L{true, true, false, true, false})) << "288 + 8 + 120: one row";
    EXPECT_EQ(layout(415, 120.0), (L{true, true, false, false, true})) << "the note goes below";
    EXPECT_EQ(layout(250, 120.0), (L{true, false, true, false, true})) << "status below the title, note below it";
    // A window narrower than the title still shows the header; with no status and no note, nothing
    // is moved below.
    EXPECT_EQ(layout(100, std::nullopt, std::nullopt), (L{true, false, false, false, false}));
    // With no title width, no status and no note there is nothing to show, even though the last
    // field is still true.
    EXPECT_FALSE(groupHeaderLayout({300, 0, true, std::nullopt, std::nullopt, true}).shown);
}

TEST(SystemGroups, StatusPillAndSectionHeaderLabels)
{
    struct Case {
        GroupLevel level;
        bool noData;
        GroupStatusPill pill;
    };
    // The no-data flag matters only for a healthy group: an alarm with the flag set still reads
    // CRITICAL, while a healthy group changes from OK to NO DATA.
    const Case cases[] = {
        {GroupLevel::alarm, true, {u"CRITICAL"_s, u"critical"_s, GroupPillColor::criticalFill}},
        {GroupLevel::warning, false, {u"WARNING"_s, u"warning"_s, GroupPillColor::warningFill}},
        {GroupLevel::healthy, true, {u"NO DATA"_s, u"no data"_s, GroupPillColor::neutralGrey}},
        {GroupLevel::healthy, false, {u"OK"_s, u"OK"_s, GroupPillColor::success}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(groupStatusPill(c.level, c.noData), c.pill) << c.pill.label.toStdString();
    // The spoken label is built from the pill's second, lower-case text, not from the capitals
    // shown on it.
    EXPECT_EQ(groupStatusPill(GroupLevel::healthy, true).semanticLabel(), u"Group status: no data"_s);
    EXPECT_EQ((GroupHealth{0, 2}).level(), GroupLevel::warning);
}

} // namespace
} // namespace korvo

// The wall-mount board's maths: cells and natural widths, row packing, line
// wrapping, the board's derivations and keys, the eruption cell's fields,
// the top strip's rule and the drift.

#include "features/overview/state/boarderuption.h"
#include "features/overview/state/wallboard.h"
#include "design_system/formats/korvoformats.h"
#include "overviewfixtures.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using ovfx::panel;
using ovfx::reading;

// In these makers the id is both the panel's id and the number in its title, so a failed check can
// be traced to its slot.
CcSlot gauge(int id) { return CcGaugeSlot{panel(id, u"G%1"_s.arg(id), u"gauge"_s)}; }
CcSlot value(int id) { return CcValueSlot{panel(id, u"V%1"_s.arg(id))}; }
CcSlot chart(int id) { return CcChartSlot{panel(id, u"C%1"_s.arg(id), u"timeseries"_s)}; }
// The composite's own panel is also its only member, which is enough for the tests, as they look
// at the cell's kind and width and not at the members.
CcSlot composite(int id)
{
    CcCompositeSlot c;
    c.panel = panel(id, u"Pump %1"_s.arg(id));
    c.equipment.id = u"eq-%1"_s.arg(id);
    c.members = {CcGaugeSlot{c.panel}};
    return c;
}
CcGroup groupOf(const QString &title, const QList<CcSlot> &slotsOf)
{
    CcGroup g;
    g.title = title;
    g.slotList = slotsOf;
    return g;
}

// A group joins the row if the row so far, a gap of 12 and its own width stay within the body;
// reaching the limit exactly still fits. Otherwise it opens a new row, and earlier rows are not
// tried again, so the order is kept.
TEST(WallBoardPacking, RowsFillGreedilyByNaturalWidth)
{
    struct Case {
        QList<double> widths;
        double width;
        // Each inner list holds indexes into widths, not the widths themselves.
        QList<QList<int>> rows;
    };
    const QList<Case> cases{
        {{500, 600, 700}, 1200, {{0, 1}, {2}}},         // 500 + 12 + 600 = 1112, the 700 opens a row
        {{594, 594}, 1200, {{0, 1}}},                   // exactly 1200
        {{595, 594}, 1200, {{0}, {1}}},                 // 1201
        {{1500, 100, 100}, 1200, {{0}, {1, 2}}},        // wider than the body: alone
        {{100, 1500}, 1200, {{0}, {1}}},
        {{}, 1200, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(packBoardRows(c.widths, c.width), c.rows) << c.widths.size();
}

// A group with only charts is left out before packing and takes neither a place nor a gap. A is 2
// × 204 + 12 + 32 = 452 wide and B is 204 + 32 = 236, so with the gap they need 700 of the 1200.
TEST(WallBoardPacking, GroupsWithoutTilesGetNoPlace)
{
    const QList<CcGroup> groups{groupOf(u"A"_s, {gauge(1), gauge(2)}), groupOf(u"Charts"_s, {chart(3)}),
                                groupOf(u"B"_s, {gauge(4)})};
    const QList<QList<CcGroup>> rows = packBoardRows(groups, 1200);
    ASSERT_EQ(rows.size(), 1);
    ASSERT_EQ(rows[0].size(), 2);
    EXPECT_EQ(rows[0][1].title, u"B"_s);
}

// The composite, the gauge and the table keep their slot order and come first, although value 1
// stands before them. The values follow in pairs, (1, 4) and then 7 alone, and the chart gets no
// cell. Seven slots thus make five cells.
TEST(WallBoardCells, InstrumentsInOrderThenPairedMinis)
{
    const CcGroup group = groupOf(u"Intake"_s, {value(1), composite(2), gauge(3), value(4), chart(5),
                                                CcPassthroughSlot{panel(6, u"T"_s, u"table"_s)}, value(7)});
    const QList<BoardCell> cells = boardCells(group);
    ASSERT_EQ(cells.size(), 5);
    EXPECT_TRUE(cells[0].isComposite());
    EXPECT_EQ(cells[0].width, 528);
    EXPECT_EQ(cells[1].width, 204);
    EXPECT_EQ(cells[2].width, 328);
    EXPECT_EQ(cells[3].kind, BoardCellKind::mini);
    EXPECT_EQ(cells[3].slotList.size(), 2);
    EXPECT_EQ(slotPanel(cells[3].slotList[1]).id, 4);
    EXPECT_EQ(cells[4].slotList.size(), 1);
    // The 32 is the group's own padding, which remains even when it holds no cells.
    EXPECT_EQ(boardGroupWidth(CcGroup{}), 32);
}

TEST(WallBoardCells, WideGroupStandsAloneAndWrapsWithinTheBody)
{
    const CcGroup group = groupOf(u"Pumps"_s, {composite(1), gauge(2), gauge(3), gauge(4)});
    // 528 + 612 + 36 + 32 comes to 1208: four cells, the three gaps between them and the padding.
    EXPECT_EQ(boardGroupWidth(group), 528 + 3 * 204 + 3 * 12 + 32);
    // 1208 is more than the 1000 available, so the group gets a row to itself, and the 300 opens
    // the next one instead of being squeezed in.
    EXPECT_EQ(packBoardRows(QList<double>{boardGroupWidth(group), 300}, 1000), (QList<QList<int>>{{0}, {1}}));

    const QList<QList<BoardCell>> lines = boardCellLines(boardCells(group), 1000); // within 968
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 3); // 528 + 216 + 216 = 960
    EXPECT_TRUE(lines[0][0].isComposite());
    // One more gauge with its gap would bring the first line to 1176, past 968, so it wraps.
    EXPECT_EQ(lines[1].size(), 1);
    // The 20 passed in adds nothing to a line made only of instruments.
    EXPECT_EQ(boardLineHeight(lines[0], 20), 190);
}

TEST(WallBoardCells, FiveValuesMakeThreeMiniColumns)
{
    const CcGroup group = groupOf(u"Quality"_s, {value(1), value(2), value(3), value(4), value(5)});
    const QList<BoardCell> cells = boardCells(group);
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0].slotList.size(), 2);
    EXPECT_EQ(cells[1].slotList.size(), 2);
    EXPECT_EQ(cells[2].slotList.size(), 1);
    // The last column holds one value instead of two but keeps the full width, so the columns stay
    // even.
    for (const BoardCell &cell : cells)
        EXPECT_EQ(cell.width, 156);
    const QList<QList<BoardCell>> lines = boardCellLines(cells, 1200);
    ASSERT_EQ(lines.size(), 1);
    // On a line of mini columns the 20 counts twice: 190 + 40 = 230.
    EXPECT_EQ(boardLineHeight(lines[0], 20), 190 + 2 * 20);
}

// The cache belongs to one list object at a time and fills in group by group as they are asked
// for. Asking for the same group again, or for its cells after its width, must not measure it
// twice.
TEST(WallBoardCells, CacheMeasuresEachGroupOfAListOnce)
{
    auto first = std::make_shared<const QList<CcGroup>>(
        QList<CcGroup>{groupOf(u"A"_s, {gauge(1)}), groupOf(u"B"_s, {gauge(2), gauge(3)})});
    BoardGroupCache cache;
    EXPECT_EQ(cache.widthOf(first, 1), 204 * 2 + 12 + 32);
    EXPECT_EQ(cache.widthOf(first, 1), 204 * 2 + 12 + 32);
    EXPECT_EQ(cache.cellsOf(first, 0).size(), 1);
    // Three calls touched two groups, so the count is 2 and not 3.
    EXPECT_EQ(cache.measured(), 2);

    // Another composed list: its groups are other objects.
    auto second = std::make_shared<const QList<CcGroup>>(QList<CcGroup>{groupOf(u"A"_s, {gauge(1), gauge(4)})});
    // The title A and the index 0 also occur in the first list, where that group has one gauge and
    // is 236 wide. An answer kept by title or index would be wrong here; the right one is 452.
    EXPECT_EQ(cache.widthOf(second, 0), 204 * 2 + 12 + 32);
    // The count starts again with the new list, which shows that the results for the old one were
    // dropped.
    EXPECT_EQ(cache.measured(), 1);
}

// The composed list holds an untitled group, a group with only a chart and another untitled group,
// at indexes 0, 1 and 2. The tests vary the readings and alerts and see which groups get cells,
// which one erupts and which band shows.
class WallBoardPlan : public ::testing::Test {
protected:
    // The ids 1 to 4 tie these panels to the slots in composed, whose panels carry the same ids
    // under other titles.
    QList<Panel> panels{panel(1, u"Boiler"_s, u"gauge"_s), panel(2, u"Flow"_s), panel(3, u"Trend"_s, u"timeseries"_s),
                        panel(4, u"Level"_s)};
    QList<CcGroup> composed{groupOf({}, {gauge(1), value(2)}), groupOf(u"Charts"_s, {chart(3)}),
                            groupOf({}, {value(4)})};

    // The plan over a snapshot of these readings and the alerts.
    BoardPlan planFor(const QMap<int, PanelReading> &readings, const QList<Alert> &alerts = {})
    {
        // The snapshot ends with this function while the plan is handed back, so the plan must not
        // keep anything that points into it.
        const OverviewSnapshot snap = ovfx::snapshot(panels, readings);
        return planBoard(composed, &snap, buildAlarmConditions(&snap, alerts, ovfx::uid));
    }
};

TEST_F(WallBoardPlan, UntitledGroupsKeepTheirOwnKeys)
{
    const BoardPlan plan = planFor({});
    EXPECT_FALSE(plan.eruptingBreach.has_value());
    // These are indexes into composed. The chart group leaves a gap at 1 instead of moving the
    // next group up, and so the keys stay put when a neighbour has no cells.
    EXPECT_EQ(plan.boardGroups, (QList<int>{0, 2}));
    EXPECT_EQ(plan.chartSlots.size(), 1);
    EXPECT_TRUE(plan.showTrendBand);
    EXPECT_FALSE(plan.showAlarmBand);
    EXPECT_NE(boardCellKey(0), boardCellKey(2));
    EXPECT_EQ(boardCellKey(2), u"board-cell-2"_s);
    EXPECT_EQ(boardRowIdentity(2, false), u"card:2"_s);
    EXPECT_EQ(boardRowIdentity(0, true), u"erupt:0"_s);
}

TEST_F(WallBoardPlan, EruptionAlarmBandAndTrendBand)
{
    // A critical breach on the fourth panel: the third group (promoted first) erupts.
    BoardPlan plan = planFor({{4, reading(HealthLevel::alarm, 9, 5)}});
    // Panel 4 sits in the last group, so index 2 comes first in the promoted order, and the same
    // index names the erupting group.
    EXPECT_EQ(plan.promoted.first(), 2);
    EXPECT_EQ(plan.eruptingGroup, 2);
    EXPECT_FALSE(plan.showTrendBand);
    EXPECT_FALSE(plan.showAlarmBand);

    // On a panel that only a chart shows: nothing erupts, and neither band stands.
    plan = planFor({{3, reading(HealthLevel::alarm, 9, 5)}});
    // The breach and the group that shows it are decided separately. A breach with no cell to
    // erupt in still holds back both bands.
    EXPECT_TRUE(plan.eruptingBreach.has_value());
    EXPECT_FALSE(plan.eruptingGroup.has_value());
    EXPECT_FALSE(plan.showTrendBand);
    EXPECT_FALSE(plan.showAlarmBand);

    // An unjoined critical alert without a critical breach: the alarm band heads the list.
    plan = planFor({}, {ovfx::alert(u"7"_s, AlertSeverity::critical)});
    EXPECT_TRUE(plan.showAlarmBand);
    // The alarm band takes the trend band's place although nothing erupts.
    EXPECT_FALSE(plan.showTrendBand);

    // Without a snapshot: composed order, nothing erupts.
    plan = planBoard(composed, nullptr, AlarmConditions{});
    EXPECT_EQ(plan.promoted, (QList<int>{0, 1, 2}));
    EXPECT_FALSE(plan.eruptingGroup.has_value());
}

TEST(WallBoardStrip, LockupFrom252AndDriftOnACircle)
{
    EXPECT_FALSE(stripShowsLockup(251.9));
    EXPECT_TRUE(stripShowsLockup(252));
    // The argument is the share of a full turn, starting at the right; y grows downwards in Qt, so
    // the point moves clockwise on screen. QPointF compares approximately, so a rounding residue
    // at the quarter turns still equals 0.
    EXPECT_EQ(driftOffset(0), QPointF(3, 0));
    EXPECT_EQ(driftOffset(0.25), QPointF(0, 3));
    EXPECT_EQ(driftOffset(0.5), QPointF(-3, 0));
    EXPECT_EQ(driftOffset(0.75), QPointF(0, -3));
    // A point between the quarters tells a circle from straight lines joining them: on a line, 0.1
    // would give (1.8, 1.2), only about 2.16 from the centre.
    EXPECT_NEAR(std::hypot(driftOffset(0.1).x(), driftOffset(0.1).y()), 3, 1e-3);
}

// The eruption cell.
class BoardEruption : public ::testing::Test {
protected:
    // The equipment id goes into the panel's options, where the supporting metrics look to find
    // panels of the same equipment.
    static Panel equipmentPanel(int id, const QString &title, const QString &equipment)
    {
        Panel p = panel(id, title, u"gauge"_s);
        p.options.insert(u"equipment"_s, QJsonObject{{u"id"_s, equipment}});
        return p;
    }
    // Fixed, so that ages in the rows do not depend on when the test runs.
    const QDateTime now{QDate(2026, 3, 2), QTime(9, 30), Qt::UTC};
    const QColor primary{Qt::white};
    // Remembers the health level last seen for a panel from one eruptionCellOf call to the next.
    // The caller owns it, and GoogleTest builds a new fixture for each test, so every test starts
    // with nothing seen.
    QHash<int, HealthLevel> levels;
};

TEST_F(BoardEruption, CardTakesTheJoinedAlertsAcknowledgement)
{
    const QList<Panel> panels{panel(1, u"Boiler 2"_s, u"gauge"_s), panel(2, u"Clearwell"_s), panel(3, u"Filter"_s)};
    Alert acked = ovfx::alert(u"11"_s, AlertSeverity::critical, 1, true);
    acked.ackBy = u"Mara Quist"_s;
    // Alert 11 belongs to panel 1 and alert 13 to panel 3, while 21 and 22 name no panel. Panel 2
    // breaches without an alert, so each pairing of breach and alert occurs once or more.
    const QList<Alert> alerts{acked, ovfx::alert(u"13"_s, AlertSeverity::critical, 3),
                              ovfx::alert(u"21"_s, AlertSeverity::critical), ovfx::alert(u"22"_s, AlertSeverity::critical)};
    PanelReading boiler = reading(HealthLevel::alarm, 92, 85);
    // 200 samples rise from 0 to 99.5 in steps of 0.5. The card keeps the last 60, samples 140 to
    // 199, which start at 70. The limit of 85 is sample 170, and 170 - 140 gives the breach index
    // 30.
    for (int i = 0; i < 200; ++i)
        boiler.samples.append(i * 0.5);
    const OverviewSnapshot snap = ovfx::snapshot(panels, {{1, boiler},
                                                          {2, reading(HealthLevel::alarm, 1.2, 1.5, true)},
                                                          {3, reading(HealthLevel::alarm, 9, 5)}});
    const AlarmConditions conditions = buildAlarmConditions(&snap, alerts, ovfx::uid);
    const CcGroup group = groupOf(u"Plant"_s, {gauge(1), value(2), value(3)});
    const EruptionCellView view =
        eruptionCellOf(conditions.criticalPanelBreaches().first(), group, conditions, &snap, now, primary, levels);

    EXPECT_EQ(view.card.equipment, u"Boiler 2"_s);
    EXPECT_EQ(view.card.badge, u"ALARM"_s);
    EXPECT_TRUE(view.card.acknowledged) << "an acknowledged alert never reads unacknowledged";
    EXPECT_EQ(view.card.ackLine, u"Acked by Mara Quist"_s);
    EXPECT_EQ(view.card.limitText, u"85 °C"_s);
    EXPECT_EQ(view.card.trend.size(), 60);
    EXPECT_EQ(view.card.trend.first(), 70);
    EXPECT_EQ(view.card.breachIndex, 30) << "85 is the 31st of the last 60";
    EXPECT_FALSE(view.card.erupt);

    // The breach on the card is not listed again. Left are the two other breaches, panels 2 and 3,
    // and then the two alerts that belong to no panel.
    ASSERT_EQ(view.rows.size(), 4);
    EXPECT_EQ(view.rows[0].kind, EruptionRow::Kind::breach); // no alert: a breach row
    EXPECT_EQ(view.rows[0].title, u"Clearwell"_s);
    EXPECT_EQ(view.rows[0].direction, ds::BreachDirection::below);
    EXPECT_EQ(view.rows[1].kind, EruptionRow::Kind::alarm); // joined: an alarm row with its age
    EXPECT_EQ(view.rows[1].age, ds::KorvoFormats::durationWord(std::chrono::minutes(30)));
    EXPECT_FALSE(view.rows[1].acknowledged);
    for (int i : {2, 3}) {
        // These alerts have no panel and so no reading, which is why value and limit are both a
        // dash.
        EXPECT_EQ(view.rows[i].kind, EruptionRow::Kind::alarm);
        EXPECT_EQ(view.rows[i].valueText, u"—"_s);
        EXPECT_EQ(view.rows[i].limitText, u"—"_s);
    }
    EXPECT_EQ(view.rows[3].title, u"Rule 22"_s);
}

TEST_F(BoardEruption, BreachWithoutAlertOrLimit)
{
    Panel untitled = panel(1, {}, u"gauge"_s);
    PanelReading noLimit = reading(HealthLevel::alarm, 7);
    const OverviewSnapshot snap = ovfx::snapshot({untitled}, {{1, noLimit}});
    // Built by hand with an empty alert and a reading without a limit, so every field that would
    // come from either must fall back.
    PanelBreach breach{true, std::nullopt, untitled, noLimit};
    const EruptionCellView view =
        eruptionCellOf(breach, groupOf({}, {gauge(1)}), AlarmConditions{}, &snap, now, primary, levels);
    EXPECT_EQ(view.card.equipment, u"Equipment"_s);
    EXPECT_EQ(view.card.badge, u"BREACH"_s);
    EXPECT_EQ(view.card.stateLabel, u"NO ALERT RULE"_s);
    EXPECT_EQ(view.card.sinceText, u"—"_s);
    EXPECT_EQ(view.card.limitText, u"—"_s);
    // NaN does not equal even itself, so a missing limit has to be tested with isnan and not by
    // comparison.
    EXPECT_TRUE(std::isnan(view.card.limitValue));
    EXPECT_FALSE(view.card.acknowledged);
}

TEST_F(BoardEruption, SupportingMetricsFirstThreeOfTheSameEquipment)
{
    const Panel p = equipmentPanel(1, u"Pump 1 pressure"_s, u"p1"_s);
    QList<Panel> panels{p};
    QList<CcSlot> slotsOf{CcGaugeSlot{p}};
    QMap<int, PanelReading> readings{{1, reading(HealthLevel::alarm, 9, 5)}};
    for (int id = 2; id <= 5; ++id) {
        panels.append(equipmentPanel(id, u"Pump 1 m%1"_s.arg(id), u"p1"_s));
        slotsOf.append(CcGaugeSlot{panels.last()});
        // Only panel 3 is in alarm. It must come second in the result, as in the group, so an
        // alarm does not move a metric to the front.
        readings.insert(id, reading(id == 3 ? HealthLevel::alarm : HealthLevel::healthy, id));
    }
    panels.append(equipmentPanel(6, u"Pump 2"_s, u"p2"_s));
    // The other pump is placed right after the breached panel, so it must be passed over and not
    // merely fall beyond the first three.
    slotsOf.insert(1, CcGaugeSlot{panels.last()});
    readings.insert(6, reading(HealthLevel::healthy, 6));
    const OverviewSnapshot snap = ovfx::snapshot(panels, readings);

    const QList<ds::SupportingMetric> metrics = eruptionSupporting(p, groupOf(u"Pumps"_s, slotsOf), &snap, primary);
    // The slots run 1, 6, 2, 3, 4, 5. Panel 1 is the breach itself, 6 is other equipment, then 2,
    // 3 and 4 fill the three places and 5 is left out.
    ASSERT_EQ(metrics.size(), 3);
    EXPECT_EQ(metrics[0].label, u"Pump 1 m2"_s);
    EXPECT_EQ(metrics[2].label, u"Pump 1 m4"_s);
    EXPECT_TRUE(metrics[1].inAlarm);
    EXPECT_EQ(metrics[0].color, primary) << "an unreadable colour falls back to the primary text";
    // A panel without equipment has nothing to match on and gets no metrics, although the group is
    // full of panels.
    EXPECT_TRUE(eruptionSupporting(panel(9, u"x"_s), groupOf({}, slotsOf), &snap, primary).isEmpty());
}

// Whether a card erupts depends on the order of calls, since each one compares the panel's level
// with the one left in levels and then stores the new one. Two snapshots of the same panel,
// healthy and in alarm, are played in different orders.
TEST_F(BoardEruption, EruptsOnlyAfterSeeingThePanelBelowAlarm)
{
    const Panel p = panel(1, u"Boiler"_s, u"gauge"_s);
    const CcGroup group = groupOf({}, {gauge(1)});
    const OverviewSnapshot healthy = ovfx::snapshot({p}, {{1, reading(HealthLevel::healthy, 1, 5)}});
    const PanelReading alarm = reading(HealthLevel::alarm, 9, 5);
    const OverviewSnapshot inAlarm = ovfx::snapshot({p}, {{1, alarm}});
    const PanelBreach breach{true, std::nullopt, p, alarm};

    EXPECT_FALSE(eruptionCellOf(breach, group, {}, &inAlarm, now, primary, levels).card.erupt) << "first seen in alarm";
    // A second look changes nothing: the level remembered is already alarm, so there is no step up
    // to show.
    EXPECT_FALSE(eruptionCellOf(breach, group, {}, &inAlarm, now, primary, levels).card.erupt);
    // Clearing the levels makes the next call a first sight again. That call sees the panel
    // healthy, and only then does the alarm count as a change.
    levels.clear();
    (void)eruptionCellOf(breach, group, {}, &healthy, now, primary, levels);
    EXPECT_TRUE(eruptionCellOf(breach, group, {}, &inAlarm, now, primary, levels).card.erupt);
}

} // namespace
} // namespace korvo

// What the slot tiles, the stat cluster and the trend band work out: the tile
// of each slot kind, titles and labels, the status tile's colour fallback,
// the composite card's level look and member readings, the stat cluster's
// texts and colours, and the trend tiles' sizes.
#include "features/overview/state/slottiles.h"

#include "design_system/art/safetyglyphs.h"
#include "features/overview/state/herostate.h"
#include "overviewfixtures.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

using H = HealthLevel;
using S = AlertSeverity;
namespace fx = ovfx;

// Both the calls under test and the expected values read their colours from this one palette, so
// the checks compare colour roles such as warningText with each other; changing a shade in the
// palette does not break them.
const ds::FernloColors &colors()
{
    return ds::FernloColors::dark();
}

// The equipment option is written as JSON text. Text that does not parse gives a null document and
// so an empty object, without any error here, so a typing mistake shows up only as a missing name,
// role or type in a later check.
Panel equipmentPanel(int id, const QString &title, const QString &equipmentJson)
{
    Panel p = fx::panel(id, title);
    p.options.insert(u"equipment"_s, QJsonDocument::fromJson(equipmentJson.toUtf8()).object());
    return p;
}

// Builds the slot by hand from its members. The list must not be empty: first() needs an element,
// and the representative is dereferenced without a check.
CcCompositeSlot composite(const QList<CcMemberSlot> &members, const QString &section = {})
{
    CcCompositeSlot slot;
    slot.members = members;
    slot.sectionTitle = section;
    const CcMemberSlot *representative = CcCompositeSlot::representativeOf(members);
    slot.panel = slotPanel(*representative);
    // The equipment is taken from the first member, not from the representative. A first member
    // without equipment gets the id "eq" and otherwise empty fields, which lets the name fall
    // through to the section title or the panel's own title.
    slot.equipment = equipmentOf(slotPanel(members.first())).value_or(EquipmentRef{u"eq"_s, {}, {}, {}});
    return slot;
}

// Interpolation that puts the value of "$plant" in a title.
SlotPanelState interpolated(const Panel &panel)
{
    // Works on a copy, so the caller's panel keeps "$plant" and a test can tell an interpolated
    // text from a raw one.
    Panel p = panel;
    p.title.replace(u"$plant"_s, u"North"_s);
    // Only panel 3 gets the flag. In the card test that is the discharge pressure, whose reading
    // must come out stale once it has data, and not before.
    return {p, panel.id == 3};
}

TEST(SlotTiles, KindsAndLabels)
{
    const Panel p = fx::panel(1, u"Raw water"_s);
    EXPECT_EQ(slotTileKindOf(CcStatusSlot{p}), SlotTileKind::status);
    EXPECT_EQ(slotTileKindOf(CcChartSlot{p}), SlotTileKind::chart);
    // One member is enough for the composite kind; the same panel in a plain value slot gives the
    // panel kind below.
    EXPECT_EQ(slotTileKindOf(composite({CcValueSlot{p}})), SlotTileKind::composite);
    // Gauge, value and passthrough slots share one tile kind, so the loop wraps each of them in
    // CcSlot and expects the same answer.
    for (const CcSlot &slot : {CcSlot(CcGaugeSlot{p}), CcSlot(CcValueSlot{p}), CcSlot(CcPassthroughSlot{p})})
        EXPECT_EQ(slotTileKindOf(slot), SlotTileKind::panel);

    EXPECT_EQ(slotTileLabel(u"Filter 1"_s), u"Filter 1 — open dashboard"_s);
    // An empty title drops the dash as well, so the label does not begin with a bare separator.
    EXPECT_EQ(slotTileLabel(QString()), u"Open dashboard"_s);
    EXPECT_EQ(trendsLinkLabel(u"24h · 6 time-series"_s), u"Trends, 24h · 6 time-series"_s);
    EXPECT_EQ(trendsLinkLabel(u"6 time-series"_s), u"Trends, 6 time-series"_s);
}

// Each case leaves out the sources it does not test. The first has an equipment name but no
// section title, the second a section title but no equipment name, and the third neither. All
// three panels have a title, so the first two also show that the panel title comes last.
TEST(SlotTiles, CompositeDisplayName)
{
    const Panel templated = fx::panel(1, u"$plant pump"_s);
    const Panel named = equipmentPanel(2, u"$plant flow"_s, uR"({"id":"p1","name":"$plant Pump 1"})"_s);
    struct Case {
        const char *name;
        CcCompositeSlot slot;
        QString expected;
    };
    const Case cases[] = {
        {"equipment name shown as it is", composite({CcValueSlot{named}}), u"$plant Pump 1"_s},
        {"section title shown as it is", composite({CcValueSlot{templated}}, u"$plant pumps"_s), u"$plant pumps"_s},
        {"the panel's own title interpolated", composite({CcValueSlot{templated}}), u"North pump"_s},
    };
    // The function gets the raw slot together with the interpolated panel. If the equipment name
    // went through the interpolation too, the first case would give "North Pump 1" and fail.
    for (const Case &c : cases)
        EXPECT_EQ(compositeDisplayName(c.slot, interpolated(c.slot.panel).panel), c.expected) << c.name;
}

TEST(SlotTiles, CompositeLevelLook)
{
    const ds::FernloColors &k = colors();
    struct Case {
        H level;
        QColor color;
        QString badge;
        int severity;
    };
    // Only alarm and warning have a badge and a safety severity. Healthy and unknown both give an
    // empty badge and -1, and differ in colour alone.
    const Case cases[] = {
        {H::alarm, k.critical, u"ALARM"_s, int(ds::SafetySeverity::critical)},
        {H::warning, k.warning, u"WARNING"_s, int(ds::SafetySeverity::warning)},
        {H::healthy, k.success, QString(), -1},
        {H::unknown, k.stale, QString(), -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(compositeLevelLookOf(c.level, k), (CompositeLevelLook{c.color, c.badge, c.severity})) << int(c.level);
}

TEST(SlotTiles, StatusTileLook)
{
    const ds::FernloColors &k = colors();
    // One reading serves all the cases; the loop changes nothing but its colour, so the text stays
    // "3 °C" and a difference in the result can come only from the colour.
    PanelReading r = fx::reading(H::healthy, 3);
    struct Case {
        const char *name;
        QString color;
        QColor expected;
    };
    // A name that QColor cannot parse must end up the same as no colour at all: the primary text
    // colour, not an invalid QColor.
    const Case cases[] = {
        {"hex colour", u"#2a7f62"_s, QColor(u"#2a7f62"_s)},
        {"named colour it cannot read", u"semi-dark-purple"_s, k.textPrimary},
        {"no colour", QString(), k.textPrimary},
    };
    for (const Case &c : cases) {
        r.color = c.color;
        EXPECT_EQ(statusTileLookOf(&r, true, k), (StatusTileLook{u"3 °C"_s, c.expected, true, true})) << c.name;
    }
    // Without a reading the colour is transparent. The primary text colour is the fallback for a
    // reading whose colour is missing or unreadable, not for a missing reading.
    EXPECT_EQ(statusTileLookOf(nullptr, true, k), (StatusTileLook{u"—"_s, QColor(Qt::transparent), true, false}));
}

TEST(SlotTiles, CompositeCardReadings)
{
    const ds::FernloColors &k = colors();
    // The three panels share the id "p1", but each carries a different detail: the name is on the
    // flow, the primary role on the run state, and the type on the pressure. The name must be on
    // the first member, because composite() takes the slot's equipment from there.
    const Panel flow = equipmentPanel(1, u"$plant flow"_s, uR"({"id":"p1","name":"Pump 1"})"_s);
    const Panel state = equipmentPanel(2, u"Run state"_s, uR"({"id":"p1","role":"primary"})"_s);
    const Panel pressure = equipmentPanel(3, u"Discharge pressure"_s, uR"({"id":"p1","type":"pump"})"_s);
    const CcCompositeSlot pump = composite({CcValueSlot{flow}, CcStatusSlot{state}, CcValueSlot{pressure}});

    // No readings at all: the stale-border colour, no badge, the primary
    // member heads, every reading "—" without data.
    const OverviewSnapshot none = fx::snapshot({flow, state, pressure}, {});
    // The primary role lifts the second member to the headline. The other two keep their member
    // order, so readings[0] is the flow and readings[1] the pressure.
    CompositeCardLook card = compositeCardOf(pump, interpolated, &none, k);
    EXPECT_EQ(card.title, u"Pump 1"_s);
    EXPECT_EQ(card.level, (CompositeLevelLook{k.stale, QString(), -1}));
    EXPECT_EQ(card.headline.label, u"Run state"_s);
    // This must be an ASSERT: the lines below index both readings, and an EXPECT would carry on
    // past the end of a shorter list.
    ASSERT_EQ(card.readings.size(), 2);
    EXPECT_EQ(card.readings[0].label, u"North flow"_s) << "member titles are interpolated";
    // Panel 3 carries the flag from interpolated() here too, yet no reading may be stale: without
    // data there is nothing to be stale.
    for (const ds::CompositeReading &r : {card.headline, card.readings[0], card.readings[1]}) {
        EXPECT_EQ(r.valueText, u"—"_s);
        EXPECT_FALSE(r.hasData);
        EXPECT_FALSE(r.stale);
        EXPECT_EQ(r.color, QColor(Qt::transparent));
    }
    // The slot's own equipment, taken from the flow panel, states no type; "type":"pump" stands
    // only on the pressure panel.
    EXPECT_EQ(card.art, ds::EquipmentType::pump);

    // Readings: the status member flagged, the stale flag of its data, the
    // worst level on the card.
    PanelReading running = fx::reading(H::healthy, 1);
    // The headline must show this text as it stands, although the reading was built from the
    // number 1.
    running.text = u"Running"_s;
    running.color = u"#22aa55"_s;
    const OverviewSnapshot some = fx::snapshot(
        {flow, state, pressure}, {{2, running}, {3, fx::reading(H::warning, 7.5)}});
    card = compositeCardOf(pump, interpolated, &some, k);
    // The flow has no reading, the run state is healthy and the pressure is at warning, so the
    // card shows WARNING: a missing reading does not hide the worst level of the others.
    EXPECT_EQ(card.level.badge, u"WARNING"_s);
    EXPECT_EQ(card.headline.valueText, u"Running"_s);
    EXPECT_TRUE(card.headline.isStatus);
    EXPECT_EQ(card.headline.color, QColor(u"#22aa55"_s));
    EXPECT_EQ(card.readings[1].valueText, u"7.5 °C"_s);
    EXPECT_TRUE(card.readings[1].stale);
    // The status flag follows the kind of slot: the run state sits in a CcStatusSlot, the pressure
    // in a CcValueSlot.
    EXPECT_FALSE(card.readings[1].isStatus);

    // Without a snapshot: unknown, every reading "—".
    card = compositeCardOf(pump, interpolated, nullptr, k);
    EXPECT_EQ(card.level.color, k.stale);
    EXPECT_FALSE(card.headline.hasData);

    // One member: only the headline.
    const CcCompositeSlot single = composite({CcValueSlot{flow}});
    // The flow has no primary role, but as the only member it still heads the card, and it is not
    // repeated among the readings.
    card = compositeCardOf(single, interpolated, &some, k);
    EXPECT_EQ(card.headline.label, u"North flow"_s);
    EXPECT_TRUE(card.readings.isEmpty());
}

TEST(StatCluster, TextsAndColours)
{
    const ds::FernloColors &k = colors();
    const QList<Panel> panels{fx::panel(1, u"A"_s), fx::panel(2, u"B"_s), fx::panel(3, u"C"_s)};

    // Two critical conditions, both acknowledged: the warning colour.
    const OverviewSnapshot twoAlarms =
        fx::snapshot(panels, {{1, fx::reading(H::alarm)}, {2, fx::reading(H::alarm)}, {3, fx::reading(H::healthy)}});
    // Each alert names one of the two panels in alarm, so neither panel is left over as a breach:
    // 2 alarms and 0 breaches make the figure 2. The last argument of each alert marks it
    // acknowledged.
    AlarmConditions c = buildAlarmConditions(
        &twoAlarms, {fx::alert(u"a"_s, S::critical, 1, true), fx::alert(u"b"_s, S::critical, 2, true)}, fx::uid);
    StatClusterLook look = statClusterOf(c, &twoAlarms, k);
    EXPECT_EQ(look.critical.label, u"CRITICAL CONDITIONS"_s);
    EXPECT_EQ(look.critical.value, u"2"_s);
    EXPECT_EQ(look.critical.valueColor, k.warningText);
    EXPECT_EQ(look.critical.caption, u"2 alarms · 0 breaches"_s);
    EXPECT_TRUE(look.critical.captionInline);
    EXPECT_TRUE(look.critical.registerLines.isEmpty());
    // All three panels have a reading, so 3/3 are reporting; a panel in alarm counts as online
    // just as a healthy one does.
    EXPECT_EQ(look.assets.value, u"3/3"_s);
    EXPECT_EQ(look.assets.caption, u"reporting"_s);
    EXPECT_EQ(look.assets.valueColor, k.textPrimary);

    // One unacknowledged alarm and one unwatched critical breach: the
    // critical colour, singulars, both register lines.
    c = buildAlarmConditions(&twoAlarms, {fx::alert(u"a"_s, S::critical, 1, false)}, fx::uid);
    look = statClusterOf(c, &twoAlarms, k);
    EXPECT_EQ(look.critical.valueColor, k.criticalText);
    EXPECT_EQ(look.critical.caption, u"1 alarm · 1 breach"_s);
    ASSERT_EQ(look.critical.registerLines.size(), 2);
    EXPECT_EQ(look.critical.registerLines[0].text, u"1 unacknowledged alert"_s);
    EXPECT_EQ(look.critical.registerLines[1], (ClusterStatLine{u"UNWATCHED 1 · no alert rule"_s, k.criticalText}));

    // Unwatched warnings only, and two unacknowledged warning alerts: no
    // critical figure, the register in the warning colour.
    const OverviewSnapshot warnings =
        fx::snapshot(panels, {{1, fx::reading(H::warning)}, {2, fx::reading(H::warning)}, {3, fx::reading(H::healthy)}});
    // These alerts name no panel, so they do not cover the warnings on panels 1 and 2. Both panels
    // stay unwatched while both alerts count as unacknowledged, which is how each register line
    // reaches 2.
    c = buildAlarmConditions(&warnings, {fx::alert(u"w1"_s, S::warning), fx::alert(u"w2"_s, S::warning)}, fx::uid);
    look = statClusterOf(c, &warnings, k);
    EXPECT_EQ(look.critical.value, u"0"_s);
    EXPECT_EQ(look.critical.valueColor, k.textMuted);
    // At zero the caption is absent altogether, not a text with two zeros.
    EXPECT_EQ(look.critical.caption, std::nullopt);
    ASSERT_EQ(look.critical.registerLines.size(), 2);
    EXPECT_EQ(look.critical.registerLines[0].text, u"2 unacknowledged alerts"_s);
    EXPECT_EQ(look.critical.registerLines[1], (ClusterStatLine{u"UNWATCHED 2 · no alert rule"_s, k.warningText}));

    // Assets online: no snapshot or nothing settled "—"; every panel failed 0/3.
    EXPECT_EQ(statClusterOf({}, nullptr, k).assets.value, u"—"_s);
    OverviewSnapshot unsettled = fx::snapshot(panels, {});
    // The panels are kept and only the settled count is cleared, so the dash comes from waiting
    // for data, not from having no panels.
    unsettled.settled = 0;
    EXPECT_EQ(statClusterOf({}, &unsettled, k).assets.value, u"—"_s);
    OverviewSnapshot failed = fx::snapshot(panels, {});
    // A failed panel has settled but is not online, so it counts in the total and not in the first
    // figure: 0/3, not the dash.
    failed.failedPanels = {1, 2, 3};
    EXPECT_EQ(statClusterOf({}, &failed, k).assets.value, u"0/3"_s);
    // With no panels there is nothing to wait for, so the tile shows 0/0 where the unsettled
    // snapshot shows a dash.
    const OverviewSnapshot empty = fx::snapshot({}, {});
    EXPECT_EQ(statClusterOf({}, &empty, k).assets.value, u"0/0"_s);
}

TEST(TrendBand, TileGrid)
{
    struct Case {
        const char *name;
        double width;
        int columns;
        int count;
        double tileWidth;
        QRectF last;
        double height;
    };
    // Tiles are 8 apart both ways. At 1300 in two columns a tile is (1300 - 8) / 2 = 646 wide, and
    // three tiles need two rows: 240 + 8 + 240 = 488. At 1900 in four columns it is (1900 - 24) /
    // 4 = 469, so columns start every 477. A width of 0 gives tiles 0 wide rather than (0 - 8) / 2
    // = -4, and 0 columns must not lead to a division by zero.
    const Case cases[] = {
        {"one column", 1000, 1, 1, 1000, QRectF(0, 0, 1000, 240), 240},
        {"two columns", 1300, 2, 3, 646, QRectF(0, 248, 646, 240), 488},
        {"five in four columns: the last keeps the tile width", 1900, 4, 5, 469, QRectF(0, 248, 469, 240), 488},
        {"a full row", 1900, 4, 4, 469, QRectF(3 * 477, 0, 469, 240), 240},
        {"no slots", 1200, 2, 0, 596, QRectF(), 0},
        {"no width", 0, 2, 2, 0, QRectF(8, 0, 0, 240), 240},
        {"no columns counts as one", 500, 0, 1, 500, QRectF(0, 0, 500, 240), 240},
    };
    for (const Case &c : cases) {
        const TrendBandGrid grid = trendBandGridOf(c.width, c.columns, 240, c.count);
        EXPECT_DOUBLE_EQ(grid.tileWidth, c.tileWidth) << c.name;
        EXPECT_DOUBLE_EQ(grid.height, c.height) << c.name;
        ASSERT_EQ(grid.tiles.size(), c.count) << c.name;
        // last() needs a non-empty list, so the case without slots checks only the tile width,
        // which is still (1200 - 8) / 2 = 596, and the height of 0.
        if (c.count > 0) {
            EXPECT_EQ(grid.tiles.last(), c.last) << c.name;
        }
    }
}

} // namespace
} // namespace korvo

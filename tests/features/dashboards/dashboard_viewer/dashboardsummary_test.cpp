// The dashboard summary's rules: which panels it reads, how readings tally,
// which reading is the worst, and the records' equality.
#include "dashboard_state/dashboardsummary.h"
#include "dashboard_state/summarypanels.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Every panel needs a place on the grid.
QJsonObject dsumWithGrid(QJsonObject panel)
{
    // Overwrites any authored gridPos. All panels end up on the same 6 by 4 cell, so the order the
    // tests expect comes from the array and not from positions.
    panel.insert(u"gridPos"_s, QJsonObject{{u"x"_s, 0}, {u"y"_s, 0}, {u"w"_s, 6}, {u"h"_s, 4}});
    // A row's nested panels need a place as well, so the helper recurses into them. A row without
    // a "panels" key skips this, so the key stays absent instead of becoming an empty array.
    if (panel.contains(u"panels"_s)) {
        QJsonArray nested = panel.value(u"panels"_s).toArray();
        for (QJsonValueRef child : nested)
            child = dsumWithGrid(child.toObject());
        // toArray() returned a copy, so the edits made through the QJsonValueRef loop reach the
        // panel only by inserting the array again.
        panel.insert(u"panels"_s, nested);
    }
    return panel;
}

Dashboard dsumDashboard(const char *panelsJson)
{
    // Malformed JSON raises no error here: fromJson gives a null document, array() is then empty,
    // and the test would run on a dashboard without panels.
    QJsonArray panels = QJsonDocument::fromJson(panelsJson).array();
    for (QJsonValueRef panel : panels)
        panel = dsumWithGrid(panel.toObject());
    return Dashboard::fromJson(QJsonObject{{u"uid"_s, u"d1"_s}, {u"title"_s, u"Plant"_s}, {u"panels"_s, panels}});
}

// Reduces each summary panel to its id and section, so that one equality check covers selection,
// order and section membership.
QList<std::pair<int, std::optional<int>>> dsumListed(const Dashboard &dashboard)
{
    QList<std::pair<int, std::optional<int>>> listed;
    for (const SummaryPanel &entry : summaryPanels(dashboard))
        listed.append({entry.panel.id, entry.sectionId});
    return listed;
}

// A reading on a 0..100 scale with bands [0, 80) normal, [80, 90) warning and
// [90, 100] alarm; `segment` is the active band.
ReadingState dsumReading(const QString &label, SafetyFamily family, double value,
                         ReadingDirection direction = ReadingDirection::high, std::optional<int> segment = 2)
{
    // Family, direction and active segment are taken as given, not worked out from the value. A
    // caller has to pass a matching set, for example 85 with warning and segment 1.
    ReadingState state;
    state.label = label;
    state.text = QString::number(value);
    state.displayText = state.text;
    state.value = value;
    state.family = family;
    state.direction = direction;
    BandDomain domain;
    domain.min = 0;
    domain.max = 100;
    domain.segments = {BandSegment{0, 80, SafetyFamily::neutral, u"green"_s, {}, 0},
                       BandSegment{80, 90, SafetyFamily::warning, u"orange"_s, {}, 1},
                       BandSegment{90, 100, SafetyFamily::alarm, u"red"_s, {}, 2}};
    // The bands are stored twice, in the domain and in state.segments. Resetting the domain later
    // therefore leaves the segments and the active segment in place.
    state.domain = domain;
    state.segments = domain.segments;
    state.activeSegment = segment;
    return state;
}

DashboardPanelReading dsumPanelReading(int id, ReadingState state, std::optional<int> section = std::nullopt)
{
    Panel panel;
    panel.id = id;
    panel.type = u"stat"_s;
    // The label has to be copied before the state is moved into the result below.
    panel.title = state.label;
    return DashboardPanelReading{panel, section, std::move(state)};
}

} // namespace

TEST(DashboardSummaryTest, SummaryPanelsFollowTheAuthoredCollapsedFlags)
{
    const Dashboard dashboard = dsumDashboard(R"([
        {"id": 1, "type": "stat"},
        {"id": 2, "type": "timeseries"},
        {"id": 10, "type": "row", "collapsed": false, "panels": [{"id": 99, "type": "stat"}]},
        {"id": 3, "type": "gauge"},
        {"id": 4, "type": "text"},
        {"id": 20, "type": "row", "collapsed": true, "panels": [
            {"id": 21, "type": "bargauge"}, {"id": 22, "type": "timeseries"}, {"id": 23, "type": "stat"},
            {"id": 24, "type": "timeseries"}]},
        {"id": 5, "type": "stat"},
        {"id": 30, "type": "row", "collapsed": true}
    ])");
    // Panel 1 precedes any row and has no section. An open row claims the panels after it, so 3
    // belongs to 10. A collapsed row claims its nested panels and also those that follow, so 5
    // belongs to 20. Text panel 4 and the empty row 30 add nothing.
    const QList<std::pair<int, std::optional<int>>> expected{
        {1, std::nullopt}, {3, 10}, {21, 20}, {23, 20}, {5, 20}};
    // Charts are left out of this list and tallied separately: 2, 22 and 24 make the three
    // expected below.
    EXPECT_EQ(dsumListed(dashboard), expected);
    // The open row's nested panel is not looked at; the collapsed row's charts count.
    EXPECT_EQ(summaryChartCount(dashboard), 3);

    EXPECT_TRUE(summaryPanels(Dashboard{}).isEmpty());
    EXPECT_EQ(summaryChartCount(Dashboard{}), 0);

    // Panels that do not read have no reading to give, top-level or folded.
    const Dashboard refused = dsumDashboard(R"([
        {"id": 1, "type": "stat", "targets": [{"refId": "A"}]},
        {"id": 2, "type": "timeseries", "links": [3]},
        {"id": 20, "type": "row", "collapsed": true, "panels": [
            {"id": 21, "type": "stat", "title": 7}, {"id": 22, "type": "stat"}]},
        {"id": 5, "type": "gauge"}
    ])");
    // A refused panel drops out alone: 21 goes while its sibling 22 stays, and row 20 still gives
    // its section to 5. Chart 2 is refused too, which leaves no charts to count.
    EXPECT_EQ(dsumListed(refused), (QList<std::pair<int, std::optional<int>>>{{22, 20}, {5, 20}}));
    EXPECT_EQ(summaryChartCount(refused), 0);
}

TEST(DashboardSummaryTest, CountsOfEachKindOfReading)
{
    // Carries the alarm family on purpose, to show that the no-data flag keeps a reading out of
    // the alarm count while staleness is still counted.
    ReadingState noData = dsumReading(u"Flow"_s, SafetyFamily::alarm, NAN);
    noData.noData = true;
    noData.isStale = true;
    ReadingState noLimits = dsumReading(u"Tank"_s, SafetyFamily::neutral, 4, ReadingDirection::none);
    noLimits.domain.reset();
    ReadingState mapped = noLimits;
    mapped.mapped = true;
    ReadingState staleWarning = dsumReading(u"Level"_s, SafetyFamily::warning, 85);
    staleWarning.isStale = true;

    // The counts are listed as alarms, warnings, stale, no data, no limits, total. One reading can
    // raise several of them, as the stale warning does, but it adds just 1 to the total.
    const struct {
        const char *name;
        ReadingState state;
        SectionCounts counts;
    } cases[] = {
        {"no data, stale, alarm colour", noData, {0, 0, 1, 1, 0, 1}},
        {"alarm", dsumReading(u"P"_s, SafetyFamily::alarm, 95), {1, 0, 0, 0, 0, 1}},
        {"stale warning", staleWarning, {0, 1, 1, 0, 0, 1}},
        {"no domain, not mapped", noLimits, {0, 0, 0, 0, 1, 1}},
        {"mapped without domain", mapped, {0, 0, 0, 0, 0, 1}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(countsOf(c.state), c.counts) << c.name;

    EXPECT_EQ(foldCounts({}), SectionCounts{});
    // Field by field sum: the stale entries of noData and staleWarning give 2, and the three
    // totals give 3.
    EXPECT_EQ(foldCounts({noData, staleWarning, noLimits}), (SectionCounts{0, 1, 2, 1, 1, 3}));
}

TEST(DashboardSummaryTest, SeverityDistanceIntoTheActiveBand)
{
    ReadingState mapped = dsumReading(u"P"_s, SafetyFamily::alarm, 95);
    mapped.mapped = true;
    ReadingState noDomain = dsumReading(u"P"_s, SafetyFamily::alarm, 95);
    noDomain.domain.reset();
    // With max equal to min the span is 0, so dividing by it would not give a usable distance; 0
    // is expected instead.
    ReadingState flat = dsumReading(u"P"_s, SafetyFamily::alarm, 95);
    flat.domain->max = flat.domain->min;

    // Distance is measured from the band edge where the trouble starts and divided by the whole
    // domain, not by the band's width: (95 - 90) / 100 = 0.05 for high, (80 - 65) / 100 = 0.15 for
    // low. Whatever prevents that calculation gives 0. Segment 3 is one past the last of the three
    // bands.
    const struct {
        const char *name;
        ReadingState state;
        double distance;
    } cases[] = {
        {"high, 5 into [90, 100)", dsumReading(u"P"_s, SafetyFamily::alarm, 95), 0.05},
        {"low, 15 below the top of [0, 80)", dsumReading(u"P"_s, SafetyFamily::alarm, 65, ReadingDirection::low, 0),
         0.15},
        {"no direction", dsumReading(u"P"_s, SafetyFamily::warning, 85, ReadingDirection::none, 1), 0},
        {"mapped", mapped, 0},
        {"no domain", noDomain, 0},
        {"no active segment", dsumReading(u"P"_s, SafetyFamily::alarm, 95, ReadingDirection::high, std::nullopt), 0},
        {"segment out of range", dsumReading(u"P"_s, SafetyFamily::alarm, 95, ReadingDirection::high, 3), 0},
        {"negative segment", dsumReading(u"P"_s, SafetyFamily::alarm, 95, ReadingDirection::high, -1), 0},
        {"NaN value", dsumReading(u"P"_s, SafetyFamily::alarm, NAN), 0},
        {"empty span", flat, 0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(severityDistance(c.state), c.distance, 1e-12) << c.name;
}

TEST(DashboardSummaryTest, WorstIsAlarmBeforeWarningThenDeepestThenFirst)
{
    // 10 % into a high band against 30 % into a low band.
    const DashboardPanelReading shallow = dsumPanelReading(1, dsumReading(u"A"_s, SafetyFamily::alarm, 100));
    const DashboardPanelReading deep =
        dsumPanelReading(2, dsumReading(u"B"_s, SafetyFamily::alarm, 50, ReadingDirection::low, 0));
    // Both orders are tried, so the result must come from depth, 0.30 against 0.10, and not from
    // list position.
    EXPECT_EQ(worstOf({shallow, deep})->panel.id, 2);
    EXPECT_EQ(worstOf({deep, shallow})->panel.id, 2);

    const DashboardPanelReading twin = dsumPanelReading(3, dsumReading(u"C"_s, SafetyFamily::alarm, 100));
    // Equal family and equal depth, so the earlier entry is kept; a later reading has to be
    // strictly deeper to replace it.
    EXPECT_EQ(worstOf({shallow, twin})->panel.id, 1);

    // A warning never beats an alarm, however deep.
    const DashboardPanelReading deepWarning =
        dsumPanelReading(4, dsumReading(u"D"_s, SafetyFamily::warning, 0, ReadingDirection::low, 0));
    // The warning is 0.80 deep and comes first, yet it loses to an alarm at 0.10: family is
    // compared before distance.
    EXPECT_EQ(worstOf({deepWarning, shallow})->panel.id, 1);

    // A mapped alarm counts, at distance 0.
    ReadingState mappedAlarm = dsumReading(u"Pump 3"_s, SafetyFamily::alarm, 1, ReadingDirection::none);
    mappedAlarm.mapped = true;
    const DashboardPanelReading tripped = dsumPanelReading(5, mappedAlarm);
    EXPECT_EQ(worstOf({deepWarning, tripped})->panel.id, 5);

    // No data and neutral readings are never chosen.
    ReadingState noData = dsumReading(u"E"_s, SafetyFamily::alarm, NAN);
    // The family stays alarm, so only this flag keeps the reading from being chosen.
    noData.noData = true;
    const DashboardPanelReading neutral =
        dsumPanelReading(7, dsumReading(u"F"_s, SafetyFamily::neutral, 10, ReadingDirection::none, 0));
    EXPECT_FALSE(worstOf({dsumPanelReading(6, noData), neutral}).has_value());
    EXPECT_FALSE(worstOf({}).has_value());
}

TEST(DashboardSummaryTest, IndexAndSummaryCompareByValue)
{
    SectionCountsIndex index;
    index.sections[10] = SectionCounts{2, 0, 1, 0, 0, 3};
    EXPECT_EQ(index.of(10), (SectionCounts{2, 0, 1, 0, 0, 3}));
    // Asking for a section that was never stored gives zero counts, so callers need no presence
    // check.
    EXPECT_EQ(index.of(11), SectionCounts{});
    // Zero counts are left out of the text, and the total of 3 is not mentioned.
    EXPECT_EQ(index.of(10).semanticsSuffix(), u", 2 alarms, 1 stale"_s);
    EXPECT_EQ((SectionCounts{0, 1, 0, 0, 0, 1}).semanticsSuffix(), u", 1 warning"_s);

    const DashboardPanelReading worst = dsumPanelReading(1, dsumReading(u"A"_s, SafetyFamily::alarm, 95));
    const DashboardPageSummary a{{1, 0, 0, 0, 0, 1}, worst, 0, 0, 2};
    DashboardPageSummary b = a;
    EXPECT_EQ(a, b);
    // Equal summaries must hash alike. Nothing is asserted about the hashes of unequal ones, since
    // collisions are allowed.
    EXPECT_EQ(qHash(a), qHash(b));
    // Only the number changes, while the texts still say 95, so equality has to reach through the
    // optional down to the reading's value. The copy is independent, so a keeps its 95.
    b.worst->state.value = 96;
    EXPECT_NE(a, b);

    // Every panel failed: no reading, but not the no-readings case.
    const DashboardPageSummary failed{{}, std::nullopt, 0, 3, 0};
    // The 3 is what separates this summary from the default one, which has no counts and no worst
    // reading either.
    EXPECT_FALSE(failed.hasNoReadings());
    EXPECT_TRUE(DashboardPageSummary{}.hasNoReadings());
    EXPECT_EQ(DashboardReadings{}, (DashboardReadings{{}, 0, 0, 0}));
}

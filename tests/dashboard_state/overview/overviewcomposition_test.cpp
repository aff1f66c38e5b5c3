/*
 * Feeds small dashboards written as JSON through composeOverview and compares the resulting groups
 * as one line of text, so that grouping, order and folding show in a single string. Further tests
 * call the pieces underneath directly: the equipment lookup of one panel, the display name of a
 * composite, the tile list of a group and the cached composition. The last test takes a dashboard
 * from disk instead, checks its shape in the same notation and then grades a value against one of
 * its panels. The tests share helper functions but no fixture.
 */
#include "dashboard_state/overview/overviewcomposition.h"
#include "dashboard_state/overview/panelreading.h"
#include "data/sitedata/pipeline/paneldata.h"

#include <QFile>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// A literal that does not parse gives a null document, whose array() is empty. A typo in the JSON
// therefore shows up as a dashboard without panels and a wrong shape, not as a parse error.
Dashboard ocDashboard(const char *panelsJson)
{
    QJsonObject o;
    o.insert(u"uid"_s, u"plant-overview"_s);
    o.insert(u"title"_s, u"Plant overview"_s);
    o.insert(u"panels"_s, QJsonDocument::fromJson(QByteArray(panelsJson)).array());
    return Dashboard::fromJson(o);
}

// "kind:id" for each slot; a composite lists its members in brackets.
QString ocShape(const QList<CcGroup> &groups)
{
    // Indexed by the integer value of slotKindOf, without a bounds check. The order must follow
    // the enumerators, and a new slot kind needs its name at the matching index.
    static const char *names[] = {"gauge", "status", "value", "chart", "pass", "composite"};
    QStringList out;
    for (const CcGroup &group : groups) {
        QStringList slotTexts;
        for (const CcSlot &slot : group.slotList) {
            // For a composite the id printed here is that of the panel standing for the whole
            // slot. In "composite:4[gauge:1 value:4]" that is 4, the primary member, while the
            // brackets keep the members in their own order.
            QString text = QString::fromLatin1(names[static_cast<int>(slotKindOf(slot))]) + u':'
                           + QString::number(slotPanel(slot).id);
            if (const auto *composite = std::get_if<CcCompositeSlot>(&slot)) {
                QStringList members;
                for (const CcMemberSlot &member : composite->members)
                    members.append(QString::fromLatin1(names[static_cast<int>(slotKindOf(member))]) + u':'
                                   + QString::number(slotPanel(member).id));
                text += u'[' + members.join(u' ') + u']';
            }
            slotTexts.append(text);
        }
        out.append(group.title + u"{"_s + slotTexts.join(u", "_s) + u'}');
    }
    return out.join(u" "_s);
}

TEST(OverviewCompositionTest, CompositionFixtures)
{
    struct Case {
        const char *label;
        const char *panels;
        const char *expected;
    };
    // Sorting compares y before x: gauge 1 at (0, 0) and stat 3 at (12, 0) precede chart 2 at (0,
    // 4), although stat 3 is listed first. The children of a collapsed row are not sorted: 5 at y
    // 9 stays ahead of 4 at y 1. In the folding case, members 1 and 4 become one slot where gauge
    // 1 stood, ahead of value 2, and chart 3 keeps its own slot although it names P-101 too.
    // Folding stops at the row, so F-1 in rows A and B gives two composites.
    const QList<Case> cases = {
        {"no rows: one untitled group in (y, x) order",
         R"([{"type":"stat","id":3,"gridPos":{"x":12,"y":0,"w":6,"h":4}},
             {"type":"gauge","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4}},
             {"type":"timeseries","id":2,"gridPos":{"x":0,"y":4,"w":12,"h":8}}])",
         "{gauge:1, value:3, chart:2}"},
        {"rows flush; two rows in a row give no empty group; panels after an open row join it",
         R"([{"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4}},
             {"type":"row","id":10,"title":"Intake","gridPos":{"x":0,"y":4,"w":24,"h":1}},
             {"type":"row","id":11,"title":"Filtration","gridPos":{"x":0,"y":5,"w":24,"h":1}},
             {"type":"bargauge","id":2,"gridPos":{"x":0,"y":6,"w":6,"h":4}},
             {"type":"table","id":3,"gridPos":{"x":6,"y":6,"w":6,"h":4}}])",
         "{value:1} Filtration{gauge:2, pass:3}"},
        {"a collapsed row adds its own panels as listed",
         R"([{"type":"row","id":10,"title":"Pumping","collapsed":true,"gridPos":{"x":0,"y":0,"w":24,"h":1},
              "panels":[{"type":"state-timeline","id":5,"gridPos":{"x":0,"y":9,"w":6,"h":4}},
                        {"type":"piechart","id":4,"gridPos":{"x":0,"y":1,"w":6,"h":4}},
                        {"type":"text","id":6,"gridPos":{"x":0,"y":1,"w":6,"h":4}},
                        {"type":"news","id":7,"gridPos":{"x":0,"y":1,"w":6,"h":4}}]}])",
         "Pumping{pass:5, pass:4, pass:6, pass:7}"},
        {"stat with mappings is a status, with an empty list a value",
         R"([{"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},
              "fieldConfig":{"defaults":{"mappings":[{"type":"value","options":{"1":{"text":"Running"}}}]},"overrides":[]}},
             {"type":"stat","id":2,"gridPos":{"x":6,"y":0,"w":6,"h":4},
              "fieldConfig":{"defaults":{"mappings":[]},"overrides":[]}}])",
         "{status:1, value:2}"},
        {"equipment folds at its first member's place; a trend stays out",
         R"([{"type":"gauge","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"P-101"}}},
             {"type":"stat","id":2,"gridPos":{"x":6,"y":0,"w":6,"h":4}},
             {"type":"timeseries","id":3,"gridPos":{"x":12,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"P-101"}}},
             {"type":"stat","id":4,"gridPos":{"x":18,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"P-101","role":"primary"}}}])",
         "{composite:4[gauge:1 value:4], value:2, chart:3}"},
        {"one panel naming an equipment is a composite of one",
         R"([{"type":"gauge","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"F-1"}}}])",
         "{composite:1[gauge:1]}"},
        {"the same id in two rows makes two composites",
         R"([{"type":"row","id":10,"title":"A","gridPos":{"x":0,"y":0,"w":24,"h":1}},
             {"type":"gauge","id":1,"gridPos":{"x":0,"y":1,"w":6,"h":4},"options":{"equipment":{"id":"F-1"}}},
             {"type":"row","id":11,"title":"B","gridPos":{"x":0,"y":5,"w":24,"h":1}},
             {"type":"gauge","id":2,"gridPos":{"x":0,"y":6,"w":6,"h":4},"options":{"equipment":{"id":"F-1"}}}])",
         "A{composite:1[gauge:1]} B{composite:2[gauge:2]}"},
        {"role written Primary does not count",
         R"([{"type":"gauge","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"P-1"}}},
             {"type":"stat","id":2,"gridPos":{"x":6,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"P-1","role":"Primary"}}}])",
         "{composite:1[gauge:1 value:2]}"},
    };
    // The check is not fatal, so one broken case does not hide the others; the label tells which
    // one failed.
    for (const Case &c : cases)
        EXPECT_EQ(ocShape(composeOverview(ocDashboard(c.panels))), QString::fromUtf8(c.expected)) << c.label;
}

TEST(OverviewCompositionTest, EquipmentFromOptionsElseFieldDefaults)
{
    const auto panel = [](const char *json) {
        return Panel::fromJson(QJsonDocument::fromJson(QByteArray(json)).object());
    };
    struct Case {
        const char *label;
        const char *panel;
        std::optional<EquipmentRef> expected;
    };
    // A usable id is a non-empty string: the number 7 is not turned into text, and without an id
    // the whole equipment is absent. The other fields fail singly, so an empty name or a numeric
    // type drops that field and keeps the rest. In the custom case, options holds the bare string
    // "F-9" where an object is expected, so the lookup goes on to the field defaults and finds
    // F-2.
    const QList<Case> cases = {
        {"options", R"({"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"P-1","type":"pump","name":"Pump 1","role":"primary"}}})",
         EquipmentRef{u"P-1"_s, u"pump"_s, u"Pump 1"_s, u"primary"_s}},
        {"numeric id", R"({"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":7}}})", std::nullopt},
        {"empty id", R"({"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":""}}})", std::nullopt},
        {"empty texts are absent", R"({"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"F","name":"","type":3}}})",
         EquipmentRef{u"F"_s, std::nullopt, std::nullopt, std::nullopt}},
        {"invalid in options, valid in custom",
         R"({"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":"F-9"},
             "fieldConfig":{"defaults":{"custom":{"equipment":{"id":"F-2","name":"Filter 2"}}},"overrides":[]}})",
         EquipmentRef{u"F-2"_s, std::nullopt, u"Filter 2"_s, std::nullopt}},
        {"none", R"({"type":"stat","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4}})", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(equipmentOf(panel(c.panel)), c.expected) << c.label;
}

TEST(OverviewCompositionTest, CompositeDisplayNameFallsBack)
{
    // One gauge for each step of the fallback. M-1 has no name and stands above the rows, so its
    // panel's title is used; T-1 has no name but sits in a titled row, so the row's title wins
    // over "Level"; T-2 brings its own name.
    const QList<CcGroup> groups = composeOverview(ocDashboard(R"([
        {"type":"gauge","id":1,"title":"Raw water flow","gridPos":{"x":0,"y":0,"w":6,"h":4},"options":{"equipment":{"id":"M-1"}}},
        {"type":"row","id":10,"title":"Clearwell","gridPos":{"x":0,"y":4,"w":24,"h":1}},
        {"type":"gauge","id":2,"title":"Level","gridPos":{"x":0,"y":5,"w":6,"h":4},"options":{"equipment":{"id":"T-1"}}},
        {"type":"gauge","id":3,"title":"Turbidity","gridPos":{"x":6,"y":5,"w":6,"h":4},"options":{"equipment":{"id":"T-2","name":"Clearwell 2"}}}])"));
    // Fatal, because the lines below index both groups.
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(std::get<CcCompositeSlot>(groups[0].slotList[0]).displayName(), u"Raw water flow"_s);
    EXPECT_EQ(std::get<CcCompositeSlot>(groups[1].slotList[0]).displayName(), u"Clearwell"_s);
    EXPECT_EQ(std::get<CcCompositeSlot>(groups[1].slotList[1]).displayName(), u"Clearwell 2"_s);
    // The composite's own panel is also its one member, and must not be listed twice.
    EXPECT_EQ(panelsOf(groups[1].slotList[0]).size(), 1);
}

TEST(OverviewCompositionTest, TileSlotsLeaveChartsOutAndTheCacheSharesOneList)
{
    const Dashboard dashboard = ocDashboard(R"([
        {"type":"gauge","id":1,"gridPos":{"x":0,"y":0,"w":6,"h":4}},
        {"type":"timeseries","id":2,"gridPos":{"x":6,"y":0,"w":6,"h":4}},
        {"type":"stat","id":3,"gridPos":{"x":12,"y":0,"w":6,"h":4}}])");
    // Held to the end of the test, so the list's address cannot be reused and the pointer
    // comparisons below stay meaningful.
    const CcGroups first = composeOverviewCached(dashboard);
    ASSERT_EQ(first->size(), 1);
    EXPECT_EQ(first->at(0).tileSlots().size(), 2);
    // A copy of the dashboard has another address but equal content, and must still get the same
    // list.
    EXPECT_EQ(composeOverviewCached(Dashboard(dashboard)).get(), first.get());

    // The uid stays the same and just a title differs, so a cache that looked at the uid alone
    // would hand back the outdated list.
    Dashboard reloaded = dashboard;
    reloaded.panels[0].title = u"Renamed"_s;
    EXPECT_NE(composeOverviewCached(reloaded).get(), first.get());
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

// The dev backend's overview dashboard as it ships.
Dashboard ocDevOverview()
{
    // The directory is a string literal macro, joined to the file name at compile time. The check
    // below is EXPECT because ASSERT cannot be used in a function that returns a value; if the
    // file does not open, the result is a dashboard parsed from nothing.
    QFile file(QStringLiteral(KORVO_DEVSITE_DIR "/plant-overview.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Dashboard::fromJson(QJsonDocument::fromJson(file.readAll()).object());
}

TEST(OverviewCompositionTest, TheDevBackendsOverviewComposesIntoGroupsWithEquipmentCards)
{
    const Dashboard dashboard = ocDevOverview();
    const QList<CcGroup> groups = composeOverview(dashboard);
    EXPECT_EQ(ocShape(groups),
              u"Intake{value:1, gauge:2, composite:3[status:3 gauge:4]} "
              "Treatment{value:5, gauge:6, gauge:7} "
              "Distribution{composite:8[gauge:8], value:9, value:10, chart:11}"_s);
    const auto &pump = std::get<CcCompositeSlot>(groups[0].slotList[2]);
    EXPECT_EQ(pump.displayName(), u"Intake pump P1"_s);
    EXPECT_EQ(pump.equipment.type, u"pump"_s);

    // The filters' differential pressure is authored in percent of its 0..0.5 bar range.
    Panel filters;
    for (const Panel &panel : renderablePanels(dashboard)) {
        if (panel.id == 7)
            filters = panel;
    }
    // Both levels are tested before the thresholds are dereferenced below. This also stops the
    // test if the loop did not find panel 7.
    ASSERT_TRUE(filters.fieldConfig && filters.fieldConfig->defaults.thresholds);
    EXPECT_EQ(filters.fieldConfig->defaults.thresholds->mode, ThresholdsMode::percentage);
    FieldValues values;
    // 0.31 of a 0..0.5 range is 62 %. The boundary expected below, 0.25, is 50 % of the same
    // range, so it comes back converted to bar, in the unit of the value.
    values.appendNumber(0.31);
    const std::optional<PanelReading> reading =
        resolvePanelReading({DataFrame({Field(u"filter.f1.dp"_s, FieldType::number, values)}, std::nullopt, u"A"_s)},
                            filters, KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark));
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->health, HealthLevel::warning);
    EXPECT_EQ(boundaryInfoFor(*reading), (BreachInfo{0.25, true}));
    EXPECT_EQ(reading->comparedLimitText(0.25), u"0.25 bar"_s);
}

} // namespace
} // namespace korvo

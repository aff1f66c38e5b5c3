/*
 * Turns dashboard JSON into the model, checks the values, and writes the model back out to see
 * that nothing was lost. Failure has three depths here: a fault in the dashboard's own members
 * throws, a panel or variable that does not read is set aside with its raw JSON and a note, and an
 * unreadable mapping list is dropped from a panel that otherwise stands. Writing has to undo
 * reading even then, so several tests pass the dashboard through text and compare. The site's
 * dashboard list, tested last, fails as a whole.
 */
#include "data/sitedata/model/dashboard.h"
#include "core/json/modelreaderror.h"
#include "data/sitedata/model/sitedashboardsjson.h"
#include "data/sitedata/pipeline/paneldata.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Text that does not parse fails the test but does not stop it, and the caller goes on with an
// empty object. A list at the top level parses without an error and also comes back empty, so
// small values are wrapped, as in `{"v": 5}`, and taken out by key.
QJsonObject parse(const char *json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return doc.object();
}

// Written to JSON text and read back, as the offline cache does.
Dashboard throughText(const Dashboard &dashboard)
{
    // Handing the object from toJson straight to fromJson would skip the text, and with it any
    // change that writing or parsing makes to a number or a null.
    const QByteArray text = QJsonDocument(dashboard.toJson()).toJson(QJsonDocument::Compact);
    return Dashboard::fromJson(QJsonDocument::fromJson(text).object());
}

// The odd values are ones the tests below check: whole numbers written as `4.0` and `3.0`, a
// height of 8.9, a key the model does not know, variables followed by entries that are not
// objects, and a stat two rows deep. Panels and mappings are addressed by position, so inserting
// one in front of others breaks expectations further down.
const char *const kFixture = R"({
  "uid": "plant-1", "title": "Plant", "schemaVersion": 39, "version": 4.0,
  "timezone": "utc", "refresh": "30s", "time": {"from": "now-6h", "to": "now"},
  "unknownKey": {"dropped": true},
  "templating": {"list": [
    {"name": "line", "type": "custom", "query": "a,b", "multi": true, "includeAll": true, "allValue": ".*",
     "current": {"text": "All", "value": ["a", "b"]},
     "options": [{"text": "A", "value": "a"}, "b", {"text": "C"}, {}, 2.5, 7]},
    {"name": "ds", "type": "datasource", "current": "mysql-1"},
    42, "skipped"
  ]},
  "korvo": {"queries": [
    {"id": "live", "sql": "SELECT $__timeFilter(ts), v FROM t"},
    {"id": "static", "sql": "SELECT 1", "format": "time_series"}
  ]},
  "panels": [
    {"type": "row", "id": 1, "gridPos": {"h": 1, "w": 24, "x": 0, "y": 0}, "title": "Row", "collapsed": true,
     "panels": [
       {"type": "row", "id": 2, "gridPos": {"h": 1, "w": 24, "x": 0, "y": 1},
        "panels": [
          {"type": "stat", "id": 3.0, "gridPos": {"h": 8.9, "w": 6, "x": 0, "y": 2},
           "korvo": {"query": "live", "column": "v", "as": "Flow",
                     "columns": [{"column": "p"}, {"column": "q", "as": "Q"}], "series": []}}
        ]}
     ]},
    {"type": "timeseries", "id": 4, "gridPos": {"h": 8, "w": 12, "x": 12, "y": 0},
     "datasource": {"uid": "mysql-1", "type": "mysql"}, "description": "Pressure", "repeat": "line",
     "repeatDirection": "h", "links": [{"title": "Docs", "url": "https://example.invalid", "targetBlank": true}],
     "options": {"reduceOptions": {"calcs": ["lastNotNull"], "values": false}, "legend": {"show": true, "w": 1.5}},
     "targets": [{"refId": "A", "rawSql": "SELECT 1", "datasource": {"uid": "mysql-1"}, "format": "table"},
                 {"refId": "B", "rawSql": "SELECT 2"}],
     "fieldConfig": {
       "defaults": {
         "unit": "pressurebar", "decimals": 2, "min": 0, "max": 10.5, "noValue": "-", "displayName": "P",
         "color": {"mode": "fixed", "fixedColor": "green"},
         "thresholds": {"mode": "percentage", "steps": [{"color": "green"}, {"color": "red", "value": 80}]},
         "custom": {"lineWidth": 2, "nested": [1, {"a": null}, [true, "x"]]},
         "mappings": [
           {"type": "value", "options": {"1": {"text": "On"}, "0": {"text": "Off", "color": "red", "index": 1}}},
           {"type": "range", "options": {"from": null, "to": 10, "result": {"text": "Low"}}},
           {"type": "special", "options": {"match": "null+nan", "result": {"color": "gray"}}},
           {"type": "regex", "options": {"pattern": "^err", "result": {"text": "Error", "index": 0}}}
         ]},
       "overrides": [
         {"matcher": {"id": "byName", "options": "Flow"},
          "properties": [{"id": "unit", "value": "flowlpm"},
                         {"id": "custom.width", "value": {"deep": [1, 2.5, {"k": "v"}]}},
                         {"id": "noValue"}]}
       ]}}
  ]
})";

} // namespace

// Missing members are a large part of what is pinned here, because the model has two ways to say
// it: some come back as a default, such as an empty title, an empty target list or a query format
// of `table`, others as an absent optional, such as the links.
TEST(DashboardModel, FixtureReadsEveryLevel)
{
    const Dashboard d = Dashboard::fromJson(parse(kFixture));

    ASSERT_EQ(d.panels.size(), 2);
    const Panel &row = d.panels[0];
    ASSERT_TRUE(row.panels.has_value());
    const Panel &stat = (*(*row.panels)[0].panels)[0];
    EXPECT_EQ(stat.id, 3);
    // The order is height, width, x, y. The fixture's height of 8.9 reads as 8: the fraction is
    // cut off, not rounded.
    EXPECT_EQ(stat.gridPos, (GridPos{8, 6, 0, 2}));
    EXPECT_EQ(stat.title, QString());
    EXPECT_TRUE(stat.targets.isEmpty());
    EXPECT_FALSE(stat.links.has_value());
    ASSERT_TRUE(stat.korvo.has_value());
    EXPECT_EQ(stat.korvo->series, QStringList{});
    EXPECT_EQ(stat.korvo->columns->at(1), (KorvoColumn{u"q"_s, u"Q"_s}));

    EXPECT_EQ(d.version, 4);
    ASSERT_TRUE(d.korvo.has_value());
    EXPECT_EQ(d.korvo->queries[0].format, u"table"_s);

    // Four entries are listed; 42 and `"skipped"` are not objects and give no variable, which
    // leaves two.
    ASSERT_EQ(d.templating.size(), 2);
    const TemplateVariable &line = d.templating[0];
    // The list under `value` is joined with a comma and wins over the text `All`.
    EXPECT_EQ(line.current, u"a,b"_s);
    // Six options in, six out, in order: `value` is taken first, then `text` (`C`), an empty
    // object gives an empty string, and numbers become text.
    EXPECT_EQ(line.options, (QStringList{u"a"_s, u"b"_s, u"C"_s, QString(), u"2.5"_s, u"7"_s}));
    EXPECT_EQ(d.templating[1].current, u"mysql-1"_s);
    EXPECT_FALSE(d.templating[1].multi);

    const FieldConfigDefaults &defaults = d.panels[1].fieldConfig->defaults;
    EXPECT_EQ(defaults.thresholds->mode, ThresholdsMode::percentage);
    // The first step has a colour and no value. It has to stay absent rather than become 0, which
    // would be a threshold of its own.
    EXPECT_FALSE(defaults.thresholds->steps[0].value.has_value());
    // std::get throws when the variant holds another kind, so fetching the mapping is also the
    // check that `type` picked the right one.
    const auto &valueMap = std::get<ValueToTextMapping>(defaults.mappings->at(0).mapping());
    EXPECT_EQ(valueMap.options.value(u"1"_s), (MappingResult{u"On"_s, std::nullopt, std::nullopt}));
    const auto &range = std::get<RangeToTextMapping>(defaults.mappings->at(1).mapping());
    EXPECT_FALSE(range.options.from.has_value());
    EXPECT_EQ(range.options.to, 10.0);
    EXPECT_EQ(std::get<SpecialValueMapping>(defaults.mappings->at(2).mapping()).options.match,
              SpecialValueMatch::nullAndNan);
}

// Equality is between two models, not with the fixture's text, since the first read already drops
// what the model does not hold. The second trip starts from a model that was itself read from
// written JSON and must still end at the original.
TEST(DashboardModel, RoundTripThroughJsonTextGivesAnEqualDashboard)
{
    const Dashboard original = Dashboard::fromJson(parse(kFixture));
    const Dashboard again = throughText(original);
    EXPECT_EQ(again, original);
    EXPECT_EQ(throughText(again), original);

    // Absent collections are written as null, not as empty lists; empty stays empty.
    const QJsonObject statJson = original.toJson()["panels"_L1][0]["panels"_L1][0]["panels"_L1][0].toObject();
    // isNull is false for a key that is missing, so this shows that `links` is written with a null
    // and not left out.
    EXPECT_TRUE(statJson["links"_L1].isNull());
    EXPECT_TRUE(statJson["fieldConfig"_L1].isNull());
    EXPECT_EQ(statJson["korvo"_L1]["series"_L1], QJsonValue(QJsonArray()));
    const QJsonObject defaults = original.toJson()["panels"_L1][1]["fieldConfig"_L1]["defaults"_L1].toObject();
    EXPECT_TRUE(defaults["mappings"_L1][1]["options"_L1]["from"_L1].isNull());
    EXPECT_TRUE(defaults["thresholds"_L1]["steps"_L1][0]["value"_L1].isNull());
    EXPECT_EQ(defaults["thresholds"_L1]["mode"_L1], u"percentage"_s);
    // The fixture has eleven top-level keys and ten are written: `unknownKey` is not carried
    // through. A new member written by the dashboard changes this count.
    EXPECT_EQ(original.toJson().keys().size(), 10);
}

TEST(DashboardModel, EqualityIsDeep)
{
    const Dashboard original = Dashboard::fromJson(parse(kFixture));

    Dashboard changedOption = original;
    changedOption.panels[1].options[u"legend"_s] = QJsonObject{{u"show"_s, false}};
    EXPECT_NE(changedOption, original);

    // The stat two rows down has an empty series list, and making it absent must break the
    // equality: empty and absent are different values, however deep they sit.
    Dashboard changedNested = original;
    (*(*changedNested.panels[0].panels)[0].panels)[0].korvo->series = std::nullopt;
    EXPECT_NE(changedNested, original);

    // Mappings compare by options only, whatever type string they carry.
    const RangeOptions options{MappingResult{u"x"_s, {}, {}}, 1.0, std::nullopt};
    EXPECT_EQ(ValueMapping(RangeToTextMapping{options, u"range"_s}),
              ValueMapping(RangeToTextMapping{options, u"other"_s}));
}

TEST(DashboardModel, LenientVariableReaders)
{
    struct Case {
        const char *json;
        std::optional<QString> current;
    };
    // For an object only `value` counts: a list is joined to `a,b`, a number or boolean becomes
    // text, and an object with `text` alone gives nothing. Outside an object only a string is
    // taken, so a bare 5 gives nothing although `{"value": 5}` gives `5`.
    const Case cases[] = {
        {R"({"v": {"text": "All", "value": ["a", "b"]}})", u"a,b"_s},
        {R"({"v": {"value": 5}})", u"5"_s},
        {R"({"v": {"value": 2.5}})", u"2.5"_s},
        {R"({"v": {"value": true}})", u"true"_s},
        {R"({"v": {"text": "only"}})", std::nullopt},
        {R"({"v": 5})", std::nullopt},
        {R"({"v": ["a"]})", std::nullopt},
        {R"({"v": null})", std::nullopt},
        {R"({"v": "x"})", u"x"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(currentValueFromJson(parse(c.json)["v"_L1]), c.current) << c.json;

    EXPECT_TRUE(templateOptionsFromJson(QJsonValue(u"a"_s)).isEmpty());
    // A nested list is spelled out as `[1, x]` without quotes, and a bare null becomes the word
    // `null`. Inside an object a null `value` counts as missing, so `text` is used and 3 becomes
    // `3`.
    EXPECT_EQ(templateOptionsFromJson(parse(R"({"v": [[1, "x"], null, {"value": null, "text": 3}]})")["v"_L1]),
              (QStringList{u"[1, x]"_s, u"null"_s, u"3"_s}));
    EXPECT_TRUE(templatingFromJson(QJsonValue(7)).isEmpty());
    // A `templating` of the wrong type leaves the dashboard without variables instead of failing
    // it, unlike a faulty `korvo` or `time`, which throws.
    EXPECT_TRUE(Dashboard::fromJson(parse(R"({"uid": "u", "title": "t", "panels": [], "templating": "x"})"))
                    .templating.isEmpty());
}

TEST(DashboardModel, AMalformedPanelFailsAloneAndWritesBackAsItCame)
{
    struct Case {
        const char *name;
        const char *panel; // spliced into an otherwise valid row panel
        // The path is counted from the panel, with list positions from 0: in `targets[1].rawSql`
        // the second target is at fault.
        const char *field;
        const char *reason; // the start of the reason
    };
    // The rows for `id` and `gridPos` repeat a member the panel already has, and rely on the
    // parser keeping the later of the two. The threshold mode row pins that names are matched by
    // case: `percentage` reads, `Percentage` does not.
    const Case cases[] = {
        {"panel datasource as string", R"("datasource": "mysql")", "datasource", "must be an object"},
        {"target without rawSql", R"("targets": [{"refId": "A", "rawSql": "x"}, {"refId": "B"}])", "targets[1].rawSql",
         "must be a string"},
        {"non-object target", R"("targets": ["SELECT 1"])", "targets[0]", "must be an object"},
        {"non-object link", R"("links": [1])", "links[0]", "must be an object"},
        {"options not an object", R"("options": [])", "options", "must be an object"},
        {"title as number", R"("title": 3)", "title", "must be a string"},
        {"collapsed as string", R"("collapsed": "yes")", "collapsed", "must be a boolean"},
        {"binding without query", R"("korvo": {"column": "v"})", "korvo.query", "must be a string"},
        {"binding series with a number", R"("korvo": {"query": "q", "series": ["a", 1]})", "korvo.series",
         "must be a list of strings"},
        {"binding column without name", R"("korvo": {"query": "q", "columns": [{"as": "x"}]})",
         "korvo.columns[0].column", "must be a string"},
        {"binding as string", R"("korvo": "q")", "korvo", "must be an object"},
        {"fieldConfig without defaults", R"("fieldConfig": {})", "fieldConfig.defaults", "must be an object"},
        {"thresholds mode wrong case",
         R"("fieldConfig": {"defaults": {"thresholds": {"mode": "Percentage", "steps": []}}})",
         "fieldConfig.defaults.thresholds.mode", "`Percentage` is not one of the supported values"},
        {"thresholds without steps", R"("fieldConfig": {"defaults": {"thresholds": {"mode": "absolute"}}})",
         "fieldConfig.defaults.thresholds.steps", "must be a list"},
        {"color without mode", R"("fieldConfig": {"defaults": {"color": {"fixedColor": "red"}}})",
         "fieldConfig.defaults.color.mode", "must be a string"},
        {"override without properties", R"("fieldConfig": {"defaults": {}, "overrides": [{"matcher": {"id": "x"}}]})",
         "fieldConfig.overrides[0].properties", "must be a list"},
        {"property without id",
         R"("fieldConfig": {"defaults": {}, "overrides": [{"matcher": {"id": "x"}, "properties": [{}]}]})",
         "fieldConfig.overrides[0].properties[0].id", "must be a string"},
        {"id out of range", R"("id": 1e300)", "id", "must be a whole number in range"},
        {"grid width as text", R"("gridPos": {"h": 1, "w": "1", "x": 0, "y": 0})", "gridPos.w", "must be a number"},
    };
    const QByteArray good = R"({"type": "stat", "id": 7, "title": "Flow", "gridPos": {"h": 4, "w": 6, "x": 6, "y": 0}})";
    for (const Case &c : cases) {
        // The type has to be one that loads data. A text or row panel keeps its targets unread, so
        // the cases with faulty targets would not be refused there.
        const QByteArray refusedJson = R"({"type": "timeseries", "id": 1, "gridPos": {"h": 3, "w": 5, "x": 0, "y": 0}, )"
            + QByteArray(c.panel) + "}";
        const QByteArray json = R"({"uid": "u", "title": "t", "panels": [)" + refusedJson + "," + good + "]}";
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        // A splice that breaks the syntax gives an empty object, which stops the test here with
        // the case's name instead of failing later for another reason.
        ASSERT_FALSE(object.isEmpty()) << c.name;
        const Dashboard d = Dashboard::fromJson(object);
        ASSERT_EQ(d.panels.size(), 2) << c.name;
        const Panel &refused = d.panels[0];
        ASSERT_TRUE(refused.refused.has_value()) << c.name;
        EXPECT_EQ(refused.refused->field.toStdString(), c.field) << c.name;
        EXPECT_TRUE(refused.refused->reason.startsWith(QString::fromUtf8(c.reason)))
            << c.name << ": " << refused.refused->reason.toStdString();
        EXPECT_EQ(refused.refused->json, object["panels"_L1][0]) << c.name;
        // A refused panel has no type or targets in the model, though they are still in its raw
        // JSON. A refused row differs and keeps its type.
        EXPECT_TRUE(refused.type.isEmpty()) << c.name;
        EXPECT_TRUE(refused.targets.isEmpty()) << c.name;
        // The place survives a fault elsewhere in the panel. In the one case where the place
        // itself is at fault, the width given in the JSON cannot be expected back.
        if (QByteArray(c.field) != "gridPos.w") {
            EXPECT_EQ(refused.gridPos, (GridPos{3, 5, 0, 0})) << c.name;
        }
        // The panel after it reads as usual.
        EXPECT_FALSE(d.panels[1].refused.has_value()) << c.name;
        EXPECT_EQ(d.panels[1].title, u"Flow"_s) << c.name;
        // Written back as it came, so the dashboard reads back equal.
        EXPECT_EQ(d.toJson()["panels"_L1][0], object["panels"_L1][0]) << c.name;
        EXPECT_EQ(throughText(d), d) << c.name;
        EXPECT_EQ(d.refusedElementNotes().size(), 1) << c.name;
    }

    // These faults sit in the dashboard's own members, not in one panel that could be set aside,
    // so the whole read throws: a missing `uid` or panel list, a query without `sql`, a time range
    // without its end, a version given as text. `refresh` may be false but not true.
    const char *const dashboardCases[] = {
        R"({"title": "t", "panels": []})",
        R"({"uid": "u", "title": "t"})",
        R"({"uid": "u", "title": "t", "panels": {"0": {}}})",
        R"({"uid": "u", "title": "t", "panels": [], "korvo": []})",
        R"({"uid": "u", "title": "t", "panels": [], "korvo": {"queries": [{"id": "q"}]}})",
        R"({"uid": "u", "title": "t", "panels": [], "time": {"from": "now-1h"}})",
        R"({"uid": "u", "title": "t", "panels": [], "version": "4"})",
        R"({"uid": "u", "title": "t", "panels": [], "refresh": true})",
    };
    for (const char *json : dashboardCases)
        EXPECT_THROW((void)Dashboard::fromJson(parse(json)), ModelTypeError) << json;
    // Without the recorded failure a read that succeeds would pass unnoticed; another kind of
    // exception leaves the block and fails the test by itself.
    try {
        (void)Dashboard::fromJson(parse(R"({"uid": "u", "title": "t", "panels": 3})"));
        ADD_FAILURE() << "a panel list that is not a list read";
    } catch (const ModelReadError &error) {
        EXPECT_EQ(error.fieldAndReason(), u"panels must be a list"_s);
    }
}

// One refused element of each kind: the rest reads, the refused one keeps
// its place and its JSON, and the dashboard reads back equal.
TEST(DashboardModel, OneRefusedElementOfEachKind)
{
    struct Case {
        const char *name;
        const char *json;
        const char *note;
    };
    // A note names the panel by id, then its title in quotes when it has one, then its position
    // from 0, so the panel with id 2 is at `panels[1]`. A panel that is not an object has no id
    // and is noted as 0. The checks after the loop pick cases by index (1, 3 and 4), so the order
    // here must stay.
    const Case cases[] = {
        {"panel", R"({"uid": "u", "title": "t", "panels": [
            {"type": "stat", "id": 1, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}},
            {"type": "stat", "id": 2, "title": "Level", "gridPos": {"h": 4, "w": "6", "x": 6, "y": 0}},
            {"type": "stat", "id": 3, "gridPos": {"h": 4, "w": 6, "x": 12, "y": 0}}]})",
         "panel 2 \"Level\" (panels[1]): gridPos.w must be a number"},
        {"panel that is not an object", R"({"uid": "u", "title": "t", "panels": [
            {"type": "stat", "id": 1, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 2}}, 3,
            {"type": "stat", "id": 3, "gridPos": {"h": 4, "w": 6, "x": 12, "y": 0}}]})",
         "panel 0 (panels[1]): must be an object"},
        {"target", R"({"uid": "u", "title": "t", "panels": [
            {"type": "stat", "id": 1, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}},
            {"type": "stat", "id": 2, "gridPos": {"h": 4, "w": 6, "x": 6, "y": 0}, "targets": [{"refId": "A"}]},
            {"type": "stat", "id": 3, "gridPos": {"h": 4, "w": 6, "x": 12, "y": 0}}]})",
         "panel 2 (panels[1]): targets[0].rawSql must be a string"},
        {"nested panel", R"({"uid": "u", "title": "t", "panels": [
            {"type": "stat", "id": 1, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}},
            {"type": "row", "id": 2, "collapsed": true, "gridPos": {"h": 1, "w": 24, "x": 0, "y": 4}, "panels": [
              {"type": "stat", "id": 4, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 5}},
              {"type": "stat", "id": 5, "gridPos": {"h": 4, "w": 6, "x": 6, "y": 5}, "fieldConfig": {}}]},
            {"type": "stat", "id": 3, "gridPos": {"h": 4, "w": 6, "x": 12, "y": 0}}]})",
         "panel 5 (panels[1].panels[1]): fieldConfig.defaults must be an object"},
        {"variable", R"({"uid": "u", "title": "t", "panels": [
            {"type": "stat", "id": 1, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}}],
            "templating": {"list": [{"name": "a", "type": "custom"}, {"name": "b", "type": "custom", "multi": "no"},
                                    {"name": "c", "type": "custom"}]}})",
         "variable \"b\" (templating[1]): multi must be a boolean"},
    };
    for (const Case &c : cases) {
        const QJsonObject object = parse(c.json);
        const Dashboard d = Dashboard::fromJson(object);
        EXPECT_EQ(d.refusedElementNotes(), QStringList{QString::fromUtf8(c.note)}) << c.name;
        EXPECT_EQ(throughText(d), d) << c.name;
        // Written back as it came, element for element.
        EXPECT_EQ(d.toJson()["panels"_L1].toArray().size(), object["panels"_L1].toArray().size()) << c.name;
        // Cases without variables compare 0 with 0, since a missing `templating` gives an empty
        // array; in the last case both sides are 3.
        EXPECT_EQ(QJsonValue(d.templatingToJson()).toArray().size(),
                  object["templating"_L1]["list"_L1].toArray().size()) << c.name;
    }

    // The variable bar gets the two that read; the refused one is written back
    // in its place.
    const Dashboard variables = Dashboard::fromJson(parse(cases[4].json));
    ASSERT_EQ(variables.templating.size(), 2);
    // Positions in the model and in the written list part ways after a refused variable: `c` is
    // second in `templating` but third in the JSON, with `b` before it. An index into one must not
    // be used for the other.
    EXPECT_EQ(variables.templating[1].name, u"c"_s);
    EXPECT_EQ(variables.templatingToJson()[1], parse(cases[4].json)["templating"_L1]["list"_L1][1]);
    EXPECT_EQ(variables.templatingToJson()[2]["name"_L1], u"c"_s);

    // A panel whose place does not read takes a full-width band below the one before it.
    const Dashboard placed = Dashboard::fromJson(parse(cases[1].json));
    // The panel before it starts at y 2 and is 4 high, so the band starts at 2 + 4 = 6, at the
    // left edge and 24 columns wide.
    EXPECT_EQ(placed.panels[1].gridPos, (GridPos{4, 24, 0, 6}));

    // A row keeps its panels that read.
    const Dashboard nested = Dashboard::fromJson(parse(cases[3].json));
    ASSERT_TRUE(nested.panels[1].panels.has_value());
    EXPECT_FALSE(nested.panels[1].refused.has_value());
    EXPECT_FALSE((*nested.panels[1].panels)[0].refused.has_value());
    EXPECT_TRUE((*nested.panels[1].panels)[1].refused.has_value());
}

// Leftover queries on panels that never query: exported dashboards carry
// them on rows and text panels. Those kinds keep them as they came; kinds
// that query are still refused for them.
TEST(DashboardModel, TargetsOfPanelsThatLoadNoDataAreKeptUnread)
{
    const char *const badTargets[] = {
        R"([{"refId": "A", "expr": "up{job=\"x\"}"}])", // a non-SQL query
        R"(["SELECT 1"])",                              // not objects
        R"({"refId": "A"})",                            // not a list
        R"("up")",
    };
    struct Kind {
        const char *type;
        bool refused;
    };
    const Kind kinds[] = {{"stat", true}, {"timeseries", true}, {"table", true}, {"graph", true},
                          {"text", false}, {"row", false}};
    for (const Kind &kind : kinds) {
        for (const char *targets : badTargets) {
            SCOPED_TRACE(std::string(kind.type) + " " + targets);
            const QByteArray panel = R"({"type": ")" + QByteArray(kind.type)
                + R"(", "id": 2, "title": "Notes", "gridPos": {"h": 3, "w": 24, "x": 0, "y": 0}, "targets": )"
                + QByteArray(targets) + "}";
            const QJsonObject object =
                QJsonDocument::fromJson(R"({"uid": "u", "title": "t", "panels": [)" + panel + "]}").object();
            ASSERT_FALSE(object.isEmpty());
            const Dashboard d = Dashboard::fromJson(object);
            ASSERT_EQ(d.panels.size(), 1);
            EXPECT_EQ(d.panels[0].refused.has_value(), kind.refused);
            // Empty in both branches, for different reasons: a refused panel has no targets in the
            // model, and a text or row panel holds its own aside without reading them. An empty
            // list alone therefore does not say whether a panel was refused.
            EXPECT_TRUE(d.panels[0].targets.isEmpty());
            if (!kind.refused) {
                EXPECT_EQ(d.panels[0].type, QString::fromLatin1(kind.type));
                EXPECT_EQ(d.panels[0].title, u"Notes"_s);
                EXPECT_TRUE(d.refusedElementNotes().isEmpty());
            }
            // Written back unchanged either way.
            EXPECT_EQ(d.toJson()["panels"_L1][0]["targets"_L1], object["panels"_L1][0]["targets"_L1]);
            EXPECT_EQ(throughText(d), d);
        }
    }
    // Good targets on a text panel are kept as they came too, never run.
    const Dashboard text = Dashboard::fromJson(parse(R"({"uid": "u", "title": "t", "panels": [
        {"type": "text", "id": 1, "gridPos": {"h": 3, "w": 24, "x": 0, "y": 0},
         "targets": [{"refId": "A", "rawSql": "SELECT 1"}]}]})"));
    // The type decides, not whether the targets would read: valid SQL on a text panel still leaves
    // the list empty.
    EXPECT_TRUE(text.panels[0].targets.isEmpty());
    ASSERT_TRUE(text.panels[0].keptTargets.has_value());
    EXPECT_EQ(text.panels[0].keptTargets->toArray().at(0).toObject().value("rawSql"_L1).toString(), u"SELECT 1"_s);
    EXPECT_EQ(throughText(text), text);
}

// A row whose own members do not read still heads its section: its folded
// panels are read one by one and the good ones are drawn.
TEST(DashboardModel, ARowThatDoesNotReadKeepsItsFoldedPanels)
{
    struct Case {
        const char *name;
        // Each one spoils a member of the row itself and leaves the folded panels alone, so what
        // is refused among those comes from their own faults.
        const char *rowMember; // spliced into the collapsed row
        const char *note;
    };
    const Case cases[] = {
        {"place as text", R"("gridPos": {"h": 1, "w": "24", "x": 0, "y": 4})",
         "panel 10 \"Boilers\" (panels[1]): gridPos.w must be a number"},
        {"links not objects", R"("gridPos": {"h": 1, "w": 24, "x": 0, "y": 4}, "links": ["x"])",
         "panel 10 \"Boilers\" (panels[1]): links[0] must be an object"},
        {"repeat as number", R"("gridPos": {"h": 1, "w": 24, "x": 0, "y": 4}, "repeat": 3)",
         "panel 10 \"Boilers\" (panels[1]): repeat must be a string"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The row also has a target without SQL, which must not show up in the notes because a
        // row's targets are not read. Of the folded panels, 11 is good, 12 has a target without
        // `rawSql` and 13 has no targets at all.
        const QByteArray json = R"({"uid": "u", "title": "t", "panels": [
            {"type": "stat", "id": 1, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0}},
            {"type": "row", "id": 10, "title": "Boilers", "collapsed": true, )" + QByteArray(c.rowMember) + R"(,
             "targets": [{"refId": "A", "expr": "x"}], "panels": [
              {"type": "stat", "id": 11, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 5}, "targets": [{"refId": "A", "rawSql": "SELECT 1"}]},
              {"type": "stat", "id": 12, "gridPos": {"h": 4, "w": 6, "x": 6, "y": 5}, "targets": [{"refId": "A"}]},
              {"type": "timeseries", "id": 13, "gridPos": {"h": 8, "w": 12, "x": 12, "y": 5}}]}]})";
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        ASSERT_FALSE(object.isEmpty());
        const Dashboard d = Dashboard::fromJson(object);
        ASSERT_EQ(d.panels.size(), 2);
        const Panel &row = d.panels[1];
        ASSERT_TRUE(row.refused.has_value());
        // Type, title and folded state are filled in although `refused` is set, so a type of `row`
        // does not mean that the row read in full.
        EXPECT_EQ(row.type, u"row"_s);
        EXPECT_EQ(row.title, u"Boilers"_s);
        EXPECT_EQ(row.collapsed, true);
        ASSERT_TRUE(row.panels.has_value());
        ASSERT_EQ(row.panels->size(), 3);
        EXPECT_FALSE(row.panels->at(0).refused.has_value());
        EXPECT_EQ(row.panels->at(0).targets.size(), 1);
        EXPECT_TRUE(row.panels->at(1).refused.has_value());
        EXPECT_FALSE(row.panels->at(2).refused.has_value());
        // The good nested panels are drawable.
        QList<int> drawable;
        // The rows are flattened: the result has 11 and 13 from inside the refused row, but
        // neither the row itself, 10, nor the refused 12.
        for (const Panel &panel : renderablePanels(d))
            drawable.append(panel.id);
        EXPECT_EQ(drawable, (QList<int>{1, 11, 13}));
        // Both the row and its bad nested panel are noted; the row is written
        // back as it came.
        EXPECT_EQ(d.refusedElementNotes(),
                  (QStringList{QString::fromUtf8(c.note),
                               u"panel 12 (panels[1].panels[1]): targets[0].rawSql must be a string"_s}));
        EXPECT_EQ(d.toJson()["panels"_L1][1], object["panels"_L1][1]);
        EXPECT_EQ(throughText(d), d);
    }
}

// A mapping list that does not read costs the panel its mappings only, as
// unreadable overrides cost it its overrides: the rest of the panel reads,
// the list is written back as it came and the log names what failed.
TEST(DashboardModel, AnUnreadableMappingListIsDroppedAlone)
{
    struct Case {
        const char *name;
        const char *mappings;
        // Counted from the field defaults, not from the panel; the note checked below puts
        // `fieldConfig.defaults.` in front of it.
        const char *field;
        const char *reason; // the start of the reason
    };
    // Numeric 1 and text `"1"` give the same message. In the older range case the first mapping is
    // valid, yet the whole list is given up and the second is named. How far the path reaches
    // depends on the fault: to `type`, to `options`, or for an unknown match only to the mapping.
    const Case cases[] = {
        {"older numeric value type", R"([{"id": 0, "type": 1, "value": "1", "text": "On"}])", "mappings[0].type",
         "Invalid union type \"1\"!"},
        {"older numeric type as text", R"([{"id": 0, "type": "1", "value": "1", "text": "On"}])", "mappings[0].type",
         "Invalid union type \"1\"!"},
        {"older range type", R"([{"type": "value", "options": {"0": {"text": "Off"}}}, {"type": "2", "from": "1", "to": "9"}])",
         "mappings[1].type", "Invalid union type \"2\"!"},
        {"unknown mapping type", R"([{"type": "text", "options": {}}])", "mappings[0].type",
         "Invalid union type \"text\"!"},
        {"value mapping entry not an object", R"([{"type": "value", "options": {"1": "On"}}])", "mappings[0].options",
         "must be an object of objects"},
        {"special match unknown", R"([{"type": "special", "options": {"match": "NaN", "result": {}}}])", "mappings[0]",
         "`NaN` is not one of the supported values"},
        {"not a list", R"({"type": "value"})", "mappings", "must be a list"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray json = R"({"uid": "u", "title": "t", "panels": [
            {"type": "stat", "id": 4, "title": "Pump", "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0},
             "targets": [{"refId": "A", "rawSql": "SELECT 1"}],
             "fieldConfig": {"defaults": {"unit": "kPa", "mappings": )" + QByteArray(c.mappings) + R"(},
                             "overrides": []}}]})";
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        ASSERT_FALSE(object.isEmpty());
        const Dashboard d = Dashboard::fromJson(object);
        ASSERT_EQ(d.panels.size(), 1);
        const Panel &panel = d.panels[0];
        EXPECT_FALSE(panel.refused.has_value());
        EXPECT_EQ(panel.targets.size(), 1);
        ASSERT_TRUE(panel.fieldConfig.has_value());
        EXPECT_EQ(panel.fieldConfig->defaults.unit, u"kPa"_s);
        // A list that does not read leaves `mappings` absent and puts the failure in
        // `unreadMappings`, so absent mappings alone do not show that the panel came without any.
        EXPECT_FALSE(panel.fieldConfig->defaults.mappings.has_value());
        ASSERT_TRUE(panel.fieldConfig->defaults.unreadMappings.has_value());
        EXPECT_EQ(panel.fieldConfig->defaults.unreadMappings->field.toStdString(), c.field);
        EXPECT_TRUE(panel.fieldConfig->defaults.unreadMappings->reason.startsWith(QString::fromUtf8(c.reason)))
            << panel.fieldConfig->defaults.unreadMappings->reason.toStdString();
        EXPECT_EQ(d.toJson()["panels"_L1][0]["fieldConfig"_L1]["defaults"_L1]["mappings"_L1],
                  object["panels"_L1][0]["fieldConfig"_L1]["defaults"_L1]["mappings"_L1]);
        EXPECT_EQ(throughText(d), d);
        // A dropped list is noted although no panel is refused, so a note does not imply a panel
        // with `refused` set.
        ASSERT_EQ(d.refusedElementNotes().size(), 1);
        EXPECT_TRUE(d.refusedElementNotes()[0].startsWith(u"panel 4 \"Pump\" (panels[0]): fieldConfig.defaults."_s
                                                          + QString::fromUtf8(c.field)))
            << d.refusedElementNotes()[0].toStdString();
    }
    // Mappings that read are kept as before.
    const Dashboard good = Dashboard::fromJson(parse(R"({"uid": "u", "title": "t", "panels": [
        {"type": "stat", "id": 4, "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0},
         "fieldConfig": {"defaults": {"mappings": [{"type": "value", "options": {"1": {"text": "On"}}}]}}}]})"));
    EXPECT_EQ(good.panels[0].fieldConfig->defaults.mappings->size(), 1);
    EXPECT_FALSE(good.panels[0].fieldConfig->defaults.unreadMappings.has_value());
    EXPECT_TRUE(good.refusedElementNotes().isEmpty());
}

// `false` reads as an absent refresh, not as text, and is still absent after being written and
// read back. A string is taken as it is.
TEST(DashboardModel, RefreshFalseMeansNoAutomaticRefresh)
{
    const Dashboard d = Dashboard::fromJson(parse(R"({"uid": "u", "title": "t", "panels": [], "refresh": false})"));
    EXPECT_FALSE(d.refresh.has_value());
    EXPECT_EQ(throughText(d), d);
    EXPECT_EQ(Dashboard::fromJson(parse(R"({"uid": "u", "title": "t", "panels": [], "refresh": "1m"})")).refresh,
              u"1m"_s);
}

TEST(DashboardModel, UnionErrorNamesTheType)
{
    // Returns an empty string when nothing is thrown, which then differs from the expected
    // message, so a mapping that reads by mistake fails the comparison.
    const auto messageFor = [](const char *json) {
        try {
            (void)ValueMapping::fromJson(parse(json));
        } catch (const JsonReadError &error) {
            EXPECT_EQ(error.key(), u"type"_s);
            EXPECT_EQ(error.className(), u"ValueMapping"_s);
            return error.message();
        }
        return QString();
    };
    EXPECT_EQ(messageFor(R"({"type": "text", "options": {}})"), u"Invalid union type \"text\"!"_s);
    EXPECT_EQ(messageFor(R"({"options": {}})"), u"Invalid union type \"null\"!"_s);
}

// Unlike the panels of a dashboard, entries here are not set aside one by one: a single bad entry
// fails the whole list.
TEST(SiteDashboardsJson, ReadsWritesAndFailsWhole)
{
    EXPECT_EQ(siteDashboardsFromJson(QJsonObject()), SiteDashboards{});

    const SiteDashboards list = siteDashboardsFromJson(parse(
        R"({"overviewUid": "o", "dashboards": [{"uid": "o", "title": "Overview", "url": "/d/o", "isOverview": true},
                                               {"uid": "b", "title": "B"}]})"));
    ASSERT_EQ(list.dashboards.size(), 2);
    // `B` has neither `url` nor `isOverview`. The flag defaults to false and is written out as
    // such, while the missing `url` is written as null.
    EXPECT_FALSE(list.dashboards[1].isOverview);
    EXPECT_EQ(siteDashboardsToJson(list)["dashboards"_L1][1]["isOverview"_L1], QJsonValue(false));
    EXPECT_TRUE(siteDashboardsToJson(list)["dashboards"_L1][1]["url"_L1].isNull());

    // The slug is not written, so the list read back equals the one without it. A caller that
    // needs the slug has to set it after reading.
    SiteDashboards withSlug = list;
    withSlug.slug = u"north"_s;
    EXPECT_EQ(siteDashboardsFromJson(siteDashboardsToJson(withSlug)), list);
    EXPECT_FALSE(siteDashboardsToJson(withSlug).contains("slug"_L1));

    // An entry needs both `uid` and `title`; the other members may be missing but may not have
    // another type. The flag given as text, `"true"`, is not converted.
    const char *const malformed[] = {
        R"({"dashboards": [{"uid": "a"}]})",
        R"({"dashboards": [{"title": "a"}]})",
        R"({"dashboards": ["a"]})",
        R"({"dashboards": {"uid": "a", "title": "A"}})",
        R"({"overviewUid": 1})",
        R"({"dashboards": [{"uid": "a", "title": "A", "url": 1}]})",
        R"({"dashboards": [{"uid": "a", "title": "A", "isOverview": "true"}]})",
    };
    for (const char *json : malformed)
        EXPECT_THROW((void)siteDashboardsFromJson(parse(json)), ModelTypeError) << json;
}

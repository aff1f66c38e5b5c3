#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/model/modelreaderror.h"
#include "data/sitedata/model/sitedashboardsjson.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <functional>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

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
    const QByteArray text = QJsonDocument(dashboard.toJson()).toJson(QJsonDocument::Compact);
    return Dashboard::fromJson(QJsonDocument::fromJson(text).object());
}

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

TEST(DashboardModel, FixtureReadsEveryLevel)
{
    const Dashboard d = Dashboard::fromJson(parse(kFixture));

    ASSERT_EQ(d.panels.size(), 2);
    const Panel &row = d.panels[0];
    ASSERT_TRUE(row.panels.has_value());
    const Panel &stat = (*(*row.panels)[0].panels)[0];
    EXPECT_EQ(stat.id, 3);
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

    ASSERT_EQ(d.templating.size(), 2);
    const TemplateVariable &line = d.templating[0];
    EXPECT_EQ(line.current, u"a,b"_s);
    EXPECT_EQ(line.options, (QStringList{u"a"_s, u"b"_s, u"C"_s, QString(), u"2.5"_s, u"7"_s}));
    EXPECT_EQ(d.templating[1].current, u"mysql-1"_s);
    EXPECT_FALSE(d.templating[1].multi);

    const FieldConfigDefaults &defaults = d.panels[1].fieldConfig->defaults;
    EXPECT_EQ(defaults.thresholds->mode, ThresholdsMode::percentage);
    EXPECT_FALSE(defaults.thresholds->steps[0].value.has_value());
    const auto &valueMap = std::get<ValueToTextMapping>(defaults.mappings->at(0).mapping());
    EXPECT_EQ(valueMap.options.value(u"1"_s), (MappingResult{u"On"_s, std::nullopt, std::nullopt}));
    const auto &range = std::get<RangeToTextMapping>(defaults.mappings->at(1).mapping());
    EXPECT_FALSE(range.options.from.has_value());
    EXPECT_EQ(range.options.to, 10.0);
    EXPECT_EQ(std::get<SpecialValueMapping>(defaults.mappings->at(2).mapping()).options.match,
              SpecialValueMatch::nullAndNan);
}

TEST(DashboardModel, RoundTripThroughJsonTextGivesAnEqualDashboard)
{
    const Dashboard original = Dashboard::fromJson(parse(kFixture));
    const Dashboard again = throughText(original);
    EXPECT_EQ(again, original);
    EXPECT_EQ(throughText(again), original);

    // Absent collections are written as null, not as empty lists; empty stays empty.
    const QJsonObject statJson = original.toJson()["panels"_L1][0]["panels"_L1][0]["panels"_L1][0].toObject();
    EXPECT_TRUE(statJson["links"_L1].isNull());
    EXPECT_TRUE(statJson["fieldConfig"_L1].isNull());
    EXPECT_EQ(statJson["korvo"_L1]["series"_L1], QJsonValue(QJsonArray()));
    const QJsonObject defaults = original.toJson()["panels"_L1][1]["fieldConfig"_L1]["defaults"_L1].toObject();
    EXPECT_TRUE(defaults["mappings"_L1][1]["options"_L1]["from"_L1].isNull());
    EXPECT_TRUE(defaults["thresholds"_L1]["steps"_L1][0]["value"_L1].isNull());
    EXPECT_EQ(defaults["thresholds"_L1]["mode"_L1], u"percentage"_s);
    EXPECT_EQ(original.toJson().keys().size(), 10);
}

TEST(DashboardModel, EqualityIsDeep)
{
    const Dashboard original = Dashboard::fromJson(parse(kFixture));

    Dashboard changedOption = original;
    changedOption.panels[1].options[u"legend"_s] = QJsonObject{{u"show"_s, false}};
    EXPECT_NE(changedOption, original);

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
    EXPECT_EQ(templateOptionsFromJson(parse(R"({"v": [[1, "x"], null, {"value": null, "text": 3}]})")["v"_L1]),
              (QStringList{u"[1, x]"_s, u"null"_s, u"3"_s}));
    EXPECT_TRUE(templatingFromJson(QJsonValue(7)).isEmpty());
    EXPECT_TRUE(Dashboard::fromJson(parse(R"({"uid": "u", "title": "t", "panels": [], "templating": "x"})"))
                    .templating.isEmpty());
}

TEST(DashboardModel, MalformedInputFailsTheWholeRead)
{
    enum class Kind { type, jsonRead, argument };
    struct Case {
        const char *name;
        const char *panel; // spliced into an otherwise valid dashboard
        Kind kind;
    };
    const Case cases[] = {
        {"panel datasource as string", R"("datasource": "mysql")", Kind::type},
        {"target without rawSql", R"("targets": [{"refId": "A"}])", Kind::type},
        {"non-object target", R"("targets": ["SELECT 1"])", Kind::type},
        {"non-object link", R"("links": [1])", Kind::type},
        {"options not an object", R"("options": [])", Kind::type},
        {"nested row child without gridPos", R"("panels": [{"type": "stat", "id": 9}])", Kind::type},
        {"title as number", R"("title": 3)", Kind::type},
        {"collapsed as string", R"("collapsed": "yes")", Kind::type},
        {"binding without query", R"("korvo": {"column": "v"})", Kind::type},
        {"binding series with a number", R"("korvo": {"query": "q", "series": ["a", 1]})", Kind::type},
        {"binding column without name", R"("korvo": {"query": "q", "columns": [{"as": "x"}]})", Kind::type},
        {"binding as string", R"("korvo": "q")", Kind::type},
        {"fieldConfig without defaults", R"("fieldConfig": {})", Kind::type},
        {"unknown mapping type", R"("fieldConfig": {"defaults": {"mappings": [{"type": "text", "options": {}}]}})",
         Kind::jsonRead},
        {"mapping without type", R"("fieldConfig": {"defaults": {"mappings": [{"options": {}}]}})", Kind::jsonRead},
        {"value mapping entry not an object",
         R"("fieldConfig": {"defaults": {"mappings": [{"type": "value", "options": {"1": "On"}}]}})", Kind::type},
        {"regex without pattern",
         R"("fieldConfig": {"defaults": {"mappings": [{"type": "regex", "options": {"result": {}}}]}})", Kind::type},
        {"range without result", R"("fieldConfig": {"defaults": {"mappings": [{"type": "range", "options": {}}]}})",
         Kind::type},
        {"special match unknown",
         R"("fieldConfig": {"defaults": {"mappings": [{"type": "special", "options": {"match": "NaN", "result": {}}}]}})",
         Kind::argument},
        {"thresholds mode wrong case",
         R"("fieldConfig": {"defaults": {"thresholds": {"mode": "Percentage", "steps": []}}})", Kind::argument},
        {"thresholds mode missing", R"("fieldConfig": {"defaults": {"thresholds": {"steps": []}}})", Kind::argument},
        {"thresholds without steps", R"("fieldConfig": {"defaults": {"thresholds": {"mode": "absolute"}}})",
         Kind::type},
        {"color without mode", R"("fieldConfig": {"defaults": {"color": {"fixedColor": "red"}}})", Kind::type},
        {"override without properties", R"("fieldConfig": {"defaults": {}, "overrides": [{"matcher": {"id": "x"}}]})",
         Kind::type},
        {"property without id",
         R"("fieldConfig": {"defaults": {}, "overrides": [{"matcher": {"id": "x"}, "properties": [{}]}]})",
         Kind::type},
        {"id out of range", R"("id": 1e300)", Kind::type},
    };
    for (const Case &c : cases) {
        const QByteArray json = "{\"uid\": \"u\", \"title\": \"t\", \"panels\": [{\"type\": \"row\", \"id\": 1, "
                                "\"gridPos\": {\"h\": 1, \"w\": 1, \"x\": 0, \"y\": 0}, "
            + QByteArray(c.panel) + "}]}";
        const QJsonObject object = QJsonDocument::fromJson(json).object();
        ASSERT_FALSE(object.isEmpty()) << c.name;
        try {
            (void)Dashboard::fromJson(object);
            ADD_FAILURE() << c.name << ": read succeeded";
        } catch (const ModelTypeError &) {
            EXPECT_EQ(c.kind, Kind::type) << c.name;
        } catch (const JsonReadError &) {
            EXPECT_EQ(c.kind, Kind::jsonRead) << c.name;
        } catch (const ModelArgumentError &) {
            EXPECT_EQ(c.kind, Kind::argument) << c.name;
        }
    }

    const char *const dashboardCases[] = {
        R"({"title": "t", "panels": []})",
        R"({"uid": "u", "title": "t"})",
        R"({"uid": "u", "title": "t", "panels": [3]})",
        R"({"uid": "u", "title": "t", "panels": [], "korvo": []})",
        R"({"uid": "u", "title": "t", "panels": [], "korvo": {"queries": [{"id": "q"}]}})",
        R"({"uid": "u", "title": "t", "panels": [], "time": {"from": "now-1h"}})",
        R"({"uid": "u", "title": "t", "panels": [], "version": "4"})",
        R"({"uid": "u", "title": "t", "panels": [], "templating": [{"name": "v"}]})",
        R"({"uid": "u", "title": "t", "panels": [], "templating": [{"name": "v", "type": "c", "multi": "no"}]})",
        R"({"uid": "u", "title": "t", "panels": [], "templating": [{"name": "v", "type": "c", "query": 1}]})",
    };
    for (const char *json : dashboardCases)
        EXPECT_THROW((void)Dashboard::fromJson(parse(json)), ModelTypeError) << json;
}

TEST(DashboardModel, UnionErrorNamesTheType)
{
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

TEST(SiteDashboardsJson, ReadsWritesAndFailsWhole)
{
    EXPECT_EQ(siteDashboardsFromJson(QJsonObject()), SiteDashboards{});

    const SiteDashboards list = siteDashboardsFromJson(parse(
        R"({"overviewUid": "o", "dashboards": [{"uid": "o", "title": "Overview", "url": "/d/o", "isOverview": true},
                                               {"uid": "b", "title": "B"}]})"));
    ASSERT_EQ(list.dashboards.size(), 2);
    EXPECT_FALSE(list.dashboards[1].isOverview);
    EXPECT_EQ(siteDashboardsToJson(list)["dashboards"_L1][1]["isOverview"_L1], QJsonValue(false));
    EXPECT_TRUE(siteDashboardsToJson(list)["dashboards"_L1][1]["url"_L1].isNull());

    SiteDashboards withSlug = list;
    withSlug.slug = u"north"_s;
    EXPECT_EQ(siteDashboardsFromJson(siteDashboardsToJson(withSlug)), list);
    EXPECT_FALSE(siteDashboardsToJson(withSlug).contains("slug"_L1));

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

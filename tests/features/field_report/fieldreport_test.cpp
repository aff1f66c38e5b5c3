// The field report's JSON: key order, exact number forms, the picture only
// when asked for, and the lenient reader's rules field by field.
#include "features/field_report/data/fieldreport.h"
#include "features/field_report/data/reportjson.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

QJsonObject parsed(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    return doc.object();
}

// The keys of a JSON object text in the order written.
QStringList keysInOrder(const QByteArray &objectText)
{
    // Parses just one level: walks the text, tracking strings and depth.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QByteArray current;
    bool expectKey = false;
    for (qsizetype i = 0; i < objectText.size(); ++i) {
        const char c = objectText[i];
        if (inString) {
            if (c == '\\') {
                current += c;
                current += objectText[++i];
                continue;
            }
            if (c == '"') {
                inString = false;
                if (depth == 1 && expectKey && i + 1 < objectText.size() && objectText[i + 1] == ':') {
                    keys.append(QString::fromUtf8(current));
                    expectKey = false;
                }
                continue;
            }
            current += c;
            continue;
        }
        if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
            if (depth == 1)
                expectKey = true;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

FieldReport sampleReport()
{
    FieldReport r;
    r.reportId = u"0b6f2f4e-5d7a-4c51-9f3a-2a9e4d7c1b20"_s;
    r.category = ReportCategory::wrongReading;
    r.message = u"Tank 3 \"level\" stuck"_s;
    r.capturedAt = QDateTime(QDate(2024, 6, 12), QTime(9, 30, 5, 42), Qt::UTC);
    r.slug = u"north-plant"_s;
    r.app.version = u"3.2.0"_s;
    r.app.build = u"412"_s;
    r.app.flavor = u"prod"_s;
    r.app.platform = u"windows"_s;
    r.app.screenWidth = 1200;
    r.app.screenHeight = 800.5;
    r.app.devicePixelRatio = 1.25;
    r.app.uptimeSeconds = 93;
    r.session.role = u"operator"_s;
    r.session.entitledSites = {u"north-plant"_s, u"south"_s};
    r.session.connection = u"online"_s;
    r.page.route = u"/dashboards/d/abc?from=now-6h"_s;
    r.page.dashboardUid = u"abc"_s;
    r.page.variables = {{u"line"_s, u"2"_s}};
    ReportPanel panel;
    panel.panelId = 4;
    panel.title = u"Level"_s;
    panel.state = ReportPanelState::error;
    panel.lastValue = 3;
    panel.thresholdState = ReportThresholdState::warning;
    r.page.panels = {panel};
    r.trail = {TrailEntry{u"/"_s, 1000}};
    r.recentFailures = {RecentFailure{u"GET"_s, u"/x"_s, 500, u"boom"_s, 1, 5},
                        RecentFailure{u"POST"_s, u"/y"_s, std::nullopt, std::nullopt, 3, 6}};
    r.logTail = {u"a"_s, u"b"_s};
    r.screenshotPng = QByteArray("\x89PNG\r\n\x1a\n", 8);
    return r;
}

} // namespace

TEST(FieldReportFormat, WritesEveryKeyInOrderAndReadsBackTheSameReport)
{
    const FieldReport report = sampleReport();
    const QByteArray text = report.toJson();
    EXPECT_EQ(keysInOrder(text),
              (QStringList{u"reportId"_s, u"category"_s, u"message"_s, u"capturedAt"_s, u"slug"_s, u"app"_s,
                           u"session"_s, u"page"_s, u"trail"_s, u"recentFailures"_s, u"logTail"_s,
                           u"screenshotPng"_s}));
    const QJsonObject o = parsed(text);
    EXPECT_EQ(keysInOrder(report.app.toJson()),
              (QStringList{u"version"_s, u"build"_s, u"flavor"_s, u"platform"_s, u"shorebirdPatch"_s,
                           u"shorebirdTrack"_s, u"deviceId"_s, u"locale"_s, u"timeZoneOffsetMinutes"_s,
                           u"appearance"_s, u"wallMount"_s, u"reduceMotion"_s, u"screenWidth"_s, u"screenHeight"_s,
                           u"devicePixelRatio"_s, u"textScale"_s, u"uptimeSeconds"_s}));
    EXPECT_EQ(keysInOrder(report.page.panels[0].toJson()).size(), 22);
    EXPECT_EQ(keysInOrder(report.page.toJson()).last(), u"panels"_s);
    EXPECT_EQ(keysInOrder(report.session.toJson()).first(), u"role"_s);

    EXPECT_EQ(o.value(u"category"_s).toString(), u"wrong_reading"_s);
    EXPECT_EQ(o.value(u"capturedAt"_s).toString(), u"2024-06-12T09:30:05.042Z"_s);
    EXPECT_EQ(o.value(u"screenshotPng"_s).toString(), u"iVBORw0KGgo="_s);
    // Reals keep a fraction part; integers stay integers; absent values are null.
    EXPECT_TRUE(text.contains("\"screenWidth\":1200.0,\"screenHeight\":800.5,\"devicePixelRatio\":1.25,\"textScale\":1.0"));
    EXPECT_TRUE(text.contains("\"uptimeSeconds\":93}"));
    EXPECT_TRUE(text.contains("\"lastValue\":3.0,\"minValue\":null"));
    EXPECT_TRUE(text.contains("\"state\":\"error\""));
    EXPECT_TRUE(text.contains("\"thresholdState\":\"warning\""));
    // A failure that happened once has no "count"; a repeated one has.
    EXPECT_TRUE(text.contains("{\"method\":\"GET\",\"url\":\"/x\",\"status\":500,\"message\":\"boom\",\"atMs\":5}"));
    EXPECT_TRUE(text.contains("\"status\":null,\"message\":null,\"count\":3,\"atMs\":6}"));

    EXPECT_EQ(FieldReport::fromJson(o), report);
    // Qt's reader drops a raw byte-order mark opening a string; it goes escaped.
    FieldReport marked = report;
    marked.message = QChar(0xfeff) + u"x"_s;
    marked.logTail = {QString(QChar(0xfeff))};
    EXPECT_EQ(FieldReport::fromJson(parsed(marked.toJson())), marked);

    // Without the picture the key stays, with null; the copy helpers keep the rest.
    EXPECT_TRUE(parsed(report.toJson(false)).value(u"screenshotPng"_s).isNull());
    EXPECT_TRUE(parsed(report.toJson(false)).contains(u"screenshotPng"_s));
    const FieldReport edited = report.withUserInput(ReportCategory::wontLoad, u"gone"_s);
    EXPECT_EQ(edited.screenshotPng, report.screenshotPng);
    EXPECT_EQ(edited.message, u"gone"_s);
    const FieldReport bare = edited.withScreenshot(std::nullopt);
    EXPECT_EQ(bare.category, ReportCategory::wontLoad);
    EXPECT_EQ(bare.message, u"gone"_s);
    EXPECT_FALSE(bare.screenshotPng);
    EXPECT_EQ(bare.withScreenshot(report.screenshotPng), edited);
}

TEST(FieldReportFormat, CapturedAtKeepsMicrosecondsAndReadsZonesAsUtc)
{
    const struct {
        const char *json;
        const char *written; // after a round trip
    } table[] = {
        {R"({"capturedAt":"2024-06-12T09:30:05.123456Z"})", "2024-06-12T09:30:05.123456Z"},
        {R"({"capturedAt":"2024-06-12T09:30:05.120Z"})", "2024-06-12T09:30:05.120Z"},
        {R"({"capturedAt":"2024-06-12T11:30:05+02:00"})", "2024-06-12T09:30:05.000Z"},
        {R"({"capturedAt":"2024-06-12T04:00:05.5-05:30"})", "2024-06-12T09:30:05.500Z"},
        {R"({"capturedAt":"yesterday"})", "1970-01-01T00:00:00.000Z"},
        {R"({"capturedAt":12})", "1970-01-01T00:00:00.000Z"},
        {R"({"capturedAt":"2024-13-40T00:00:00Z"})", "1970-01-01T00:00:00.000Z"},
        {R"({})", "1970-01-01T00:00:00.000Z"},
    };
    for (const auto &row : table) {
        const FieldReport r = FieldReport::fromJson(parsed(row.json));
        EXPECT_EQ(parsed(r.toJson()).value(u"capturedAt"_s).toString(), QString::fromLatin1(row.written)) << row.json;
        EXPECT_EQ(r.capturedAt.timeSpec(), Qt::UTC) << row.json;
    }
    // A time without a zone is local time.
    const FieldReport local = FieldReport::fromJson(parsed(R"({"capturedAt":"2024-06-12T09:30:05"})"));
    EXPECT_EQ(local.capturedAt, QDateTime(QDate(2024, 6, 12), QTime(9, 30, 5), Qt::LocalTime));
}

TEST(FieldReportFormat, TheLenientReaderFollowsItsRules)
{
    const FieldReport r = FieldReport::fromJson(parsed(R"({
        "reportId": 7, "category": "broken", "message": null, "slug": "",
        "app": "not an object",
        "session": {"role": "", "siteName": "", "superAdmin": "true", "entitledSites": ["a", 1, "b"],
                    "dataAgeSeconds": "12"},
        "page": {"route": "", "secondsOnPage": 2.5, "fromMs": -2.5, "toMs": "7", "dashboardVersion": "2.5",
                 "variables": {"a": "1", "b": 2, "c": "x"},
                 "panels": [1, {"panelId": "4", "state": "weird", "thresholdState": "purple", "lastValue": "2.5",
                                "minValue": "x", "maxValue": 3, "onScreen": 1}]},
        "trail": [{"route": "/a", "atMs": "9"}, "x", {"route": 3}],
        "recentFailures": [{"method": "GET", "status": 404.4}],
        "logTail": ["one", 2, null, "three"],
        "screenshotPng": "not base64!!"
    })"));
    EXPECT_EQ(r.reportId, QString());
    EXPECT_EQ(r.category, ReportCategory::other);
    EXPECT_EQ(r.message, QString());
    EXPECT_FALSE(r.slug);
    EXPECT_EQ(r.app, ReportApp());
    EXPECT_EQ(r.app.devicePixelRatio, 1.0);
    EXPECT_EQ(r.app.textScale, 1.0);
    EXPECT_FALSE(r.session.role);
    EXPECT_FALSE(r.session.siteName);
    EXPECT_FALSE(r.session.superAdmin);
    EXPECT_EQ(r.session.entitledSites, (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(r.session.dataAgeSeconds, 12);
    EXPECT_EQ(r.page.route, QString());
    EXPECT_EQ(r.page.secondsOnPage, 3);
    EXPECT_EQ(r.page.fromMs, -3);
    EXPECT_EQ(r.page.toMs, 7);
    EXPECT_FALSE(r.page.dashboardVersion);
    EXPECT_EQ(r.page.variables, (QMap<QString, QString>{{u"a"_s, u"1"_s}, {u"c"_s, u"x"_s}}));
    ASSERT_EQ(r.page.panels.size(), 1);
    const ReportPanel &p = r.page.panels[0];
    EXPECT_EQ(p.panelId, 4);
    EXPECT_EQ(p.state, ReportPanelState::loading);
    EXPECT_FALSE(p.thresholdState);
    EXPECT_EQ(p.lastValue, 2.5);
    EXPECT_FALSE(p.minValue);
    EXPECT_EQ(p.maxValue, 3.0);
    EXPECT_FALSE(p.onScreen);
    EXPECT_EQ(r.trail, (QList<TrailEntry>{{u"/a"_s, 9}, {QString(), 0}}));
    ASSERT_EQ(r.recentFailures.size(), 1);
    EXPECT_EQ(r.recentFailures[0].status, 404);
    EXPECT_EQ(r.recentFailures[0].count, 1);
    EXPECT_EQ(r.logTail, (QStringList{u"one"_s, u"three"_s}));
    EXPECT_FALSE(r.screenshotPng);

    EXPECT_EQ(FieldReport::fromJson(parsed(R"({"screenshotPng": ""})")).screenshotPng, std::nullopt);
    EXPECT_EQ(FieldReport::fromJson(parsed(R"({"screenshotPng": 5})")).screenshotPng, std::nullopt);
}

TEST(FieldReportFormat, IntegerAndRealRules)
{
    namespace rj = reportjson;
    const struct {
        QJsonValue value;
        std::optional<qint64> integer;
        std::optional<double> real;
    } table[] = {
        {QJsonValue(2.5), 3, 2.5},
        {QJsonValue(-2.5), -3, -2.5},
        {QJsonValue(7), 7, 7.0},
        {QJsonValue(u"7"_s), 7, 7.0},
        {QJsonValue(u" 7 "_s), 7, 7.0},
        {QJsonValue(u"2.5"_s), std::nullopt, 2.5},
        {QJsonValue(u"x"_s), std::nullopt, std::nullopt},
        {QJsonValue(true), std::nullopt, std::nullopt},
        {QJsonValue(), std::nullopt, std::nullopt},
        {QJsonValue(qint64(9007199254740993)), qint64(9007199254740993), 9007199254740992.0},
        {QJsonValue(1e300), std::nullopt, 1e300},
    };
    for (const auto &row : table) {
        EXPECT_EQ(rj::integer(row.value), row.integer) << row.value.toVariant().toString().toStdString();
        EXPECT_EQ(rj::real(row.value), row.real) << row.value.toVariant().toString().toStdString();
    }
    EXPECT_EQ(rj::realText(1200), "1200.0");
    EXPECT_EQ(rj::realText(0.1), "0.1");
    EXPECT_EQ(rj::realText(-3), "-3.0");
    EXPECT_EQ(rj::realText(1e21), "1e+21");
    EXPECT_EQ(rj::realText(std::numeric_limits<double>::quiet_NaN()), "null");
}

TEST(FieldReportFormat, CategoriesAndWireNames)
{
    EXPECT_EQ(wireName(ReportCategory::wrongReading), u"wrong_reading"_s);
    EXPECT_EQ(wireName(ReportCategory::wontLoad), u"wont_load"_s);
    EXPECT_EQ(label(ReportCategory::wontLoad), u"Won't load"_s);
    EXPECT_EQ(label(ReportCategory::wrongReading), u"Wrong reading"_s);
    EXPECT_EQ(label(ReportCategory::other), u"Other"_s);
    EXPECT_EQ(reportCategoryFromWire(u"wont_load"_s), ReportCategory::wontLoad);
    EXPECT_EQ(reportCategoryFromWire(u"Wont_Load"_s), ReportCategory::other);
    EXPECT_EQ(reportCategoryFromWire(std::nullopt), ReportCategory::other);
    EXPECT_EQ(reportPanelStateFromWire(u"nodata"_s), ReportPanelState::nodata);
    EXPECT_EQ(reportThresholdStateFromWire(u"critical"_s), ReportThresholdState::critical);
    EXPECT_EQ(TrailEntry({u"/a"_s, 5}).toString(), u"TrailEntry(/a, 5)"_s);
    EXPECT_EQ(qHash(TrailEntry{u"/a"_s, 5}), qHash(TrailEntry{u"/a"_s, 5}));
    EXPECT_NE(qHash(RecentFailure{u"GET"_s, u"/a"_s, 1, {}, 1, 0}), qHash(RecentFailure{u"GET"_s, u"/a"_s, 2, {}, 1, 0}));
}

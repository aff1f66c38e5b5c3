// The demo sites on the dev backend, started in-process over TLS: every demo
// dashboard reads with the app's dashboard model, the batch endpoint answers
// what the app's frame parser reads, and the routes refuse callers who may not
// see the site.
#include "demosite.h"
#include "simulatedplant.h"
#include "siteroutes.h"

#include "core/network/devtrust.h"
#include "core/network/httpclient.h"
#include "core/network/interceptor.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/interpolation/interpolation.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/model/sitedashboardsjson.h"
#include "data/sitedata/pipeline/korvopan.h"
#include "data/sitedata/pipeline/korvoquerydata.h"
#include "data/sitedata/source/grafanadatasourceprovider.h"
#include "domain/entities/site.h"
#include "data/sites/sitehealth.h"

#include "bearerinterceptor.h"
#include "devbackendtest.h"

#include <QJsonArray>
#include <QHash>
#include <QSet>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::testing::spinUntil;

namespace {

// Every panel, the ones folded into rows included.
QList<Panel> siteTestAllPanels(const QList<Panel> &panels)
{
    // Depth first: a row comes before the panels folded into it, and those before the next panel
    // at the top level. The walk calls itself for nested rows, so the order is the same at any
    // depth.
    QList<Panel> all;
    for (const Panel &panel : panels) {
        all.append(panel);
        // `panels` is optional and is followed only when set; for a panel that folds nothing there
        // is nothing to descend into.
        if (panel.panels)
            all.append(siteTestAllPanels(*panel.panels));
    }
    return all;
}

// Builds one element for the "requests" array that `batch` posts. The window bounds travel as
// decimal strings of epoch milliseconds, not as JSON numbers, and each query of the element gets
// the same format, point limit and interval. Tests that need different limits or formats therefore
// build separate elements.
QJsonObject siteTestRequest(qint64 from, qint64 to, const QList<std::pair<QString, QString>> &queries,
                            int maxDataPoints, qint64 intervalMs, const QString &format = u"time_series"_s)
{
    QJsonArray list;
    for (const auto &[refId, sql] : queries)
        list.append(QJsonObject{{u"datasource"_s, QJsonObject{{u"uid"_s, u"historian"_s}, {u"type"_s, u"mysql"_s}}},
                                {u"refId"_s, refId},
                                {u"rawSql"_s, sql},
                                {u"format"_s, format},
                                {u"maxDataPoints"_s, maxDataPoints},
                                {u"intervalMs"_s, intervalMs}});
    return {{u"from"_s, QString::number(from)}, {u"to"_s, QString::number(to)}, {u"queries"_s, list}};
}

// Unwraps one element of a batch answer. The frames sit under its "response" key, and they are
// written back to bytes because the app's parser takes text. An element without a "response"
// reaches the parser as an empty object.
QList<DataFrame> siteTestFrames(const QJsonValue &element)
{
    return parseGrafanaFrames(QJsonDocument(element[u"response"_s].toObject()).toJson(QJsonDocument::Compact));
}

// Fixture for the tests that need a running server. It adds the site routes to the base fixture
// and signs requests with a bearer token, so a test names only the path, the body and the caller.
class DevBackendSite : public korvo::test::DevBackendTest {
protected:
    void SetUp() override
    {
        // The order matters: the base set-up comes first because the routes are built from
        // `backend` and from `identity`, which is dereferenced here, and the routes exist before
        // `listen` so that no request can arrive without them.
        DevBackendTest::SetUp();
        routes = std::make_unique<dev::SiteRoutes>(backend, *identity);
        listen();
        token = idTokenOf(demo.email);
    }

    // Hides the base overload that takes a list of headers and puts a bearer token in its place;
    // the base version is still reached by its qualified name.
    korvo::test::DevAnswer send(const QByteArray &method, const QString &path, const QByteArray &bearer,
                                const QByteArray &body = {})
    {
        // An empty token means no Authorization header at all, not a header with an empty value.
        // The 401 cases depend on this to act as a caller who is not signed in.
        if (bearer.isEmpty())
            return DevBackendTest::send(method, path, {}, body);
        return DevBackendTest::send(method, path, {{"Authorization", "Bearer " + bearer}}, body);
    }

    // Posts the elements in one call to the site named by `slug`. The answer's "results" are
    // matched to `requests` by position, so a test must keep the order in which it built them.
    korvo::test::DevAnswer batch(const QString &slug, const QJsonArray &requests, const QByteArray &bearer)
    {
        return send("POST", u"/grafana/%1/ds/batch"_s.arg(slug), bearer,
                    QJsonDocument(QJsonObject{{u"requests"_s, requests}}).toJson(QJsonDocument::Compact));
    }

    // ID token of the demo user, who can see both north-basin and south-works; tests of narrower
    // rights fetch the manager's token themselves.
    QByteArray token;
    // Built from `backend` and `identity` of the base class. Members of a derived class are
    // destroyed before those of its base, so the routes go first.
    std::unique_ptr<dev::SiteRoutes> routes;
};

} // namespace

// Checks the demo data without a server. Each dashboard is read, written and read again, and while
// the loop runs it notes which features turn up; the expectations at the end then fail if the demo
// set as a whole stops covering one of them.
TEST(DemoSiteDashboards, EveryDashboardReadsAndWritesBackEqual)
{
    // These collect over all dashboards together, so a feature needs to appear in only one of
    // them.
    QSet<QString> panelTypes;
    QSet<std::size_t> mappingKinds;
    bool collapsedRowWithPanels = false;
    bool boundPanels = false;
    bool variablesInSql = false;
    bool overrides = false;
    for (const QJsonObject &json : dev::demoDashboards()) {
        SCOPED_TRACE(json[u"uid"_s].toString().toStdString());
        const Dashboard dashboard = Dashboard::fromJson(json);
        // Every element of the demo site reads; none shows as an error card.
        EXPECT_EQ(dashboard.refusedElementNotes(), QStringList());
        // The model goes through real JSON text and not just a `QJsonObject`. Models are compared,
        // not documents, so a key that the model does not read makes no difference here.
        const QByteArray text = QJsonDocument(dashboard.toJson()).toJson(QJsonDocument::Compact);
        EXPECT_EQ(Dashboard::fromJson(QJsonDocument::fromJson(text).object()), dashboard);

        for (const Panel &panel : siteTestAllPanels(dashboard.panels)) {
            panelTypes.insert(panel.type);
            // A row counts only when it is marked collapsed and really holds panels; an open row,
            // or a collapsed one with nothing in it, does not show that folding is covered.
            collapsedRowWithPanels |= panel.type == u"row"_s && panel.collapsed.value_or(false) && panel.panels
                && !panel.panels->isEmpty();
            if (panel.korvo) {
                boundPanels = true;
                // ASSERT, because the next line dereferences `dashboard.korvo`. A bound panel
                // names its query by id, and that id must be among the queries of its own
                // dashboard.
                ASSERT_TRUE(dashboard.korvo);
                EXPECT_TRUE(std::any_of(dashboard.korvo->queries.cbegin(), dashboard.korvo->queries.cend(),
                                        [&](const KorvoQuery &q) { return q.id == panel.korvo->query; }));
            }
            if (!panel.fieldConfig)
                continue;
            overrides |= !panel.fieldConfig->overrides.isEmpty();
            for (const ValueMapping &mapping : panel.fieldConfig->defaults.mappings.value_or(QList<ValueMapping>()))
                mappingKinds.insert(mapping.mapping().index());
            for (const Target &target : panel.targets) {
                // Looks for the bare `$name` spelling only; a variable written as `${name}` would
                // not be found by this search.
                for (const TemplateVariable &variable : dashboard.templating)
                    variablesInSql |= target.rawSql.contains(u'$' + variable.name);
            }
        }
    }
    // The types listed must all be present, but others may be too, so adding a new panel type to
    // the demo does not break this.
    for (const QString &type : {u"row"_s, u"stat"_s, u"gauge"_s, u"bargauge"_s, u"table"_s, u"state-timeline"_s,
                                u"piechart"_s, u"text"_s, u"timeseries"_s})
        EXPECT_TRUE(panelTypes.contains(type)) << type.toStdString();
    // The set holds the index of each mapping alternative seen, so repeats collapse and 4 means
    // four different kinds. The check is for equality: a fifth kind in the demo data would need
    // this number changed.
    EXPECT_EQ(mappingKinds.size(), 4u);
    EXPECT_TRUE(collapsedRowWithPanels);
    EXPECT_TRUE(boundPanels);
    EXPECT_TRUE(variablesInSql);
    EXPECT_TRUE(overrides);
}

// Walks from the list to each dashboard it names, as a client would, and checks that the list
// entry and the dashboard's own document agree. It does so for two sites with different sets, so
// an entry leaking from one to the other shows.
TEST_F(DevBackendSite, ServesTheListAndEachDashboardAsTheServiceDoes)
{
    // North basin serves every demo dashboard, its instrument and trend
    // walls included; south works serves the shared ones only.
    const QStringList walls{u"wall-intake-treatment"_s, u"wall-distribution"_s, u"trend-wall"_s};
    for (const QString &slug : {u"north-basin"_s, u"south-works"_s}) {
        SCOPED_TRACE(slug.toStdString());
        const bool north = slug == u"north-basin"_s;
        const korvo::test::DevAnswer list = send("GET", u"/dashboards/"_s + slug, token);
        ASSERT_EQ(list.status, 200);
        const SiteDashboards dashboards = siteDashboardsFromJson(list.body);
        EXPECT_EQ(dashboards.overviewUid, u"plant-overview"_s);
        // ASSERT, since the next line takes the first entry. South works must have exactly as many
        // entries fewer as there are names in `walls`.
        ASSERT_EQ(dashboards.dashboards.size(), north ? dev::demoDashboards().size() : dev::demoDashboards().size() - walls.size());
        EXPECT_TRUE(dashboards.dashboards.first().isOverview);
        QStringList listed;
        for (const SiteDashboard &entry : dashboards.dashboards) {
            listed.append(entry.uid);
            // Each listed uid must open under the same site's path. An entry without a url is
            // compared as an empty string, which is also what a missing "url" in the answer's
            // "meta" reads as.
            const korvo::test::DevAnswer answer =
                send("GET", u"/grafana/%1/api/dashboards/uid/%2"_s.arg(slug, entry.uid), token);
            ASSERT_EQ(answer.status, 200) << entry.uid.toStdString();
            EXPECT_EQ(Dashboard::fromJson(answer.body[u"dashboard"_s].toObject()).title, entry.title);
            EXPECT_EQ(answer.body[u"meta"_s][u"url"_s].toString(), entry.url.value_or(QString()));
        }
        // Being left out of the list is not enough: at south works a wall must also be refused
        // when asked for by its uid, with 404 as for a dashboard that does not exist.
        for (const QString &wall : walls) {
            EXPECT_EQ(listed.contains(wall), north) << wall.toStdString();
            if (!north) {
                EXPECT_EQ(send("GET", u"/grafana/south-works/api/dashboards/uid/"_s + wall, token).status, 404);
            }
        }
    }
    const korvo::test::DevAnswer wall =
        send("GET", u"/grafana/north-basin/api/dashboards/uid/wall-distribution"_s, token);
    // The title and its url are checked together because the dash needs care: "wall —
    // distribution" has a space, a dash and a space between the words, and the url must have a
    // single hyphen there.
    EXPECT_EQ(wall.body[u"dashboard"_s][u"title"_s].toString(), u"Instrument wall — distribution"_s);
    EXPECT_EQ(wall.body[u"meta"_s][u"url"_s].toString(), u"/d/wall-distribution/instrument-wall-distribution"_s);
}

// The numbers below follow from a wall of 44 panels. 45 full copies make 1980 panels and the last
// 20 of the 2000 come from copy 46, so changing the number of panels on the intake wall changes
// the indexes and the suffix expected here.
TEST(DevBackendLargeWall, RepeatsTheIntakeWallDownThePageWithIdsOfItsOwn)
{
    const Dashboard wall = Dashboard::fromJson(dev::demoRepeatedWall(u"wall-big"_s, 2000));
    EXPECT_EQ(wall.uid, u"wall-big"_s);
    ASSERT_EQ(wall.panels.size(), 2000);
    // A set drops duplicates, so it reaches 2000 only if each copy got new ids; ids carried over
    // from the first copy would leave at most 44.
    QSet<int> ids;
    for (const Panel &panel : wall.panels)
        ids.insert(panel.id);
    EXPECT_EQ(ids.size(), 2000);
    // The last panel has index 1999, and 1999 / 44 is 45 in whole numbers, counted from zero: the
    // 46th copy.
    EXPECT_TRUE(wall.panels.last().title.endsWith(u"(46)"_s)) << wall.panels.last().title.toStdString();
    // Index 43 is the last panel of the first copy and index 44 the first of the second. Copies go
    // downwards, so the last panel lies lower, while the second copy starts in the same column as
    // the first.
    EXPECT_GT(wall.panels.last().gridPos.y, wall.panels.at(43).gridPos.y);
    EXPECT_EQ(wall.panels.at(44).gridPos.x, wall.panels.at(0).gridPos.x);
}

// Sends two elements of different shape in one batch: a time series with two queries, and a table
// with one. The checks then go through order, field layout, time grid and values, and end by
// asking the same batch again.
TEST_F(DevBackendSite, ABatchAnswersEachRequestInOrderWithFramesTheAppReads)
{
    // A fixed instant, so the windows asked are the same on each run. It lies 40 seconds past a
    // whole minute, which makes the grid check on the first row below meaningful.
    const qint64 to = 1'765'000'000'000;
    // Two tags with the tag as `metric` must come back as one frame with a time field and a value
    // field per tag, three in all, each value field named after its tag.
    const QString trend = u"SELECT $__timeGroupAlias(ts, $__interval), tag AS metric, avg(value) AS value FROM readings "
                          "WHERE $__timeFilter(ts) AND tag IN ('intake.flow', 'distribution.flow') GROUP BY 1, 2"_s;
    const QString states = u"SELECT $__timeGroupAlias(ts, $__interval), max(value) FROM readings WHERE "
                           "$__timeFilter(ts) AND tag = 'filter.f1.state'"_s;
    const QJsonArray requests{
        // Six hours at one minute asks 361 points: capped at 300.
        siteTestRequest(to - 6 * 3'600'000, to, {{u"A"_s, trend}, {u"B"_s, states}}, 300, 60'000),
        siteTestRequest(to - 3'600'000, to, {{u"C"_s, u"SELECT tag, value, ts AS time FROM latest WHERE tag IN "
                                                        "('filter.f1.dp', 'filter.f2.dp') GROUP BY tag"_s}},
                        1000, 3600, u"table"_s),
    };
    const korvo::test::DevAnswer answer = batch(u"north-basin"_s, requests, token);
    ASSERT_EQ(answer.status, 200);
    const QJsonArray results = answer.body[u"results"_s].toArray();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0][u"status"_s].toInt(), 200);
    EXPECT_FALSE(results[0][u"cacheKey"_s].toString().isEmpty());
    // The two elements ask different things, so they must not share a cache key; a shared one
    // would let one answer stand for the other.
    EXPECT_NE(results[0][u"cacheKey"_s], results[1][u"cacheKey"_s]);

    const QList<DataFrame> first = siteTestFrames(results[0]);
    ASSERT_EQ(first.size(), 2);
    EXPECT_EQ(first[0].refId(), u"A"_s);
    EXPECT_EQ(first[1].refId(), u"B"_s);
    ASSERT_EQ(first[0].fields().size(), 3);
    EXPECT_EQ(first[0].fields()[0].type(), FieldType::time);
    EXPECT_EQ(first[0].fields()[1].name(), u"intake.flow"_s);
    const FieldValues &times = first[0].fields()[0].values();
    // The lower bound shows that the step is widened no more than needed. Six hours in 300 points
    // is about 72 seconds a step; jumping to two minutes would give some 181 rows and fail.
    EXPECT_GT(times.size(), 250);
    EXPECT_LE(times.size(), 300);
    EXPECT_GE(*times.time(0), to - 6 * 3'600'000);
    EXPECT_LE(*times.time(times.size() - 1), to);
    // Rows lie on multiples of the step counted from the epoch, not from the window's start. The
    // window starts 40 seconds past a minute, so with a step of whole minutes a first row placed
    // at `from` would leave a remainder.
    const qint64 step = *times.time(1) - *times.time(0);
    EXPECT_GE(step, 60'000);
    EXPECT_EQ(*times.time(0) % step, 0);
    // State tags hold whole codes from 0 to 3. Grouping with max() must keep them so, as a value
    // in between would not be a state.
    const FieldValues &codes = first[1].fields()[1].values();
    for (qsizetype row = 0; row < codes.size(); ++row)
        EXPECT_TRUE(QList<double>({0, 1, 2, 3}).contains(codes.number(row)));

    const QList<DataFrame> second = siteTestFrames(results[1]);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second[0].refId(), u"C"_s);
    // Fields follow the SELECT list: tag, value, time. Rows follow the IN list, so row 1 is the
    // second filter.
    ASSERT_EQ(second[0].fields().size(), 3);
    EXPECT_EQ(second[0].fields()[0].values().string(1), u"filter.f2.dp"_s);
    EXPECT_EQ(second[0].fields()[1].values().size(), 2);

    // The same question gives the same values; the other site's plant differs.
    EXPECT_EQ(siteTestFrames(batch(u"north-basin"_s, requests, token).body[u"results"_s][0]), first);
    EXPECT_NE(siteTestFrames(batch(u"south-works"_s, requests, token).body[u"results"_s][0]), first);
}

// Every panel of every demo dashboard that shows data asks a query, its own
// targets or a dashboard query it is bound to, and each is answered with a
// frame holding a value beside its time or name column; a bound panel's
// columns and series are in its query's answer.
TEST_F(DevBackendSite, EveryDemoPanelsQueryAnswersFrames)
{
    const qint64 to = 1'765'000'000'000;
    int panelsAsked = 0;
    for (const QJsonObject &json : dev::demoDashboards()) {
        const Dashboard dashboard = Dashboard::fromJson(json);
        SCOPED_TRACE(dashboard.uid.toStdString());
        // A variable without a current choice is entered as an empty string, so each of them has a
        // value when the SQL is filled in.
        TemplateValues values;
        for (const TemplateVariable &variable : dashboard.templating)
            values.insert(variable.name, variable.current.value_or(QString()));
        // `requests` and `refIds` are filled in step: entry i of `refIds` says who asked request
        // i, for the failure messages. The dashboard's own queries go in after all panel targets,
        // and the reading of the answers relies on that.
        QJsonArray requests;
        QStringList refIds;
        for (const Panel &panel : siteTestAllPanels(dashboard.panels)) {
            if (panel.type == u"row"_s || panel.type == u"text"_s)
                continue;
            EXPECT_TRUE(!panel.targets.isEmpty() || panel.korvo) << panel.id << " asks nothing";
            // Panels with targets are counted here and bound panels in the last loop.
            if (!panel.targets.isEmpty())
                ++panelsAsked;
            for (const Target &target : panel.targets) {
                // The batch endpoint gets finished SQL, so the variables are filled in on this
                // side first. One request per target keeps a failure tied to a single panel.
                requests.append(siteTestRequest(to - 3'600'000, to,
                                                {{target.refId, interpolateVariables(target.rawSql, values, dashboard.templating)}},
                                                1000, 3600, target.format.value_or(u"table"_s)));
                refIds.append(dashboard.uid + u'/' + QString::number(panel.id));
            }
        }
        // Empty when the dashboard has no spec; the loop then adds nothing and no result is taken
        // for one of these queries.
        const QList<KorvoQuery> korvoQueries = dashboard.korvo.value_or(KorvoSpec()).queries;
        for (const KorvoQuery &query : korvoQueries) {
            // The query's id doubles as its refId, which is how its frame is matched to the bound
            // panels later.
            requests.append(siteTestRequest(to - 3'600'000, to, {{query.id, query.sql}}, 1000, 3600, query.format));
            refIds.append(dashboard.uid + u"/korvo "_s + query.id);
        }
        const korvo::test::DevAnswer answer = batch(u"north-basin"_s, requests, token);
        ASSERT_EQ(answer.status, 200);
        const QJsonArray results = answer.body[u"results"_s].toArray();
        // ASSERT, because `refIds` is indexed by the position of the result.
        ASSERT_EQ(results.size(), requests.size());
        QHash<QString, QStringList> korvoColumns;
        for (qsizetype i = 0; i < results.size(); ++i) {
            const std::string what = refIds[i].toStdString();
            EXPECT_EQ(results[i][u"status"_s].toInt(), 200) << what;
            // Status is reported on two levels: for the element as a whole and for each query in
            // it. Both are checked, since the outer one alone would not show which query failed.
            const QJsonObject perQuery = results[i][u"response"_s][u"results"_s].toObject();
            for (const QJsonValue &one : perQuery)
                EXPECT_EQ(one[u"status"_s].toInt(), 200) << what;
            const QList<DataFrame> frames = siteTestFrames(results[i]);
            EXPECT_EQ(frames.size(), 1) << what;
            if (frames.isEmpty())
                continue;
            EXPECT_GE(frames[0].fields().size(), 2) << what;
            EXPECT_GE(frames[0].fields()[1].values().size(), 1) << what;
            // The dashboard's queries are the last ones sent. With 10 panel targets and 3 such
            // queries, there are 13 results and those at 10, 11 and 12 are theirs.
            if (i >= results.size() - korvoQueries.size()) {
                for (const Field &field : frames[0].fields())
                    korvoColumns[frames[0].refId().value_or(QString())].append(field.name());
            }
        }
        // A second pass over the panels, because the column names are known only once all the
        // results have been read.
        for (const Panel &panel : siteTestAllPanels(dashboard.panels)) {
            if (!panel.korvo)
                continue;
            ++panelsAsked;
            // For a query that gave no frame this is an empty list, so each name the panel wants
            // is then reported as not found.
            const QStringList columns = korvoColumns.value(panel.korvo->query);
            // A bound panel can name what it shows as series, as a single column or as a list of
            // columns. All three are gathered, and at least one name must result, or the panel
            // would be checked against nothing.
            QStringList wanted = panel.korvo->series.value_or(QStringList());
            if (panel.korvo->column)
                wanted.append(*panel.korvo->column);
            for (const KorvoColumn &column : panel.korvo->columns.value_or(QList<KorvoColumn>()))
                wanted.append(column.column);
            EXPECT_FALSE(wanted.isEmpty()) << panel.id;
            for (const QString &name : wanted)
                EXPECT_TRUE(columns.contains(name)) << panel.id << " " << name.toStdString();
        }
    }
    // The two instrument walls alone bring about eighty.
    EXPECT_GT(panelsAsked, 100);
}

TEST_F(DevBackendSite, RefusesCallersAndRequestsItCannotServe)
{
    const QByteArray managerToken = idTokenOf(manager.email);  // a role at north-basin only
    const QString dashboard = u"/api/dashboards/uid/plant-overview"_s;
    // 401 is for a caller without a valid token, 404 for a site that is not served even though the
    // token is good, and 403 for a site that exists but where the caller has no role. The
    // manager's 200 at north-basin shows that the same token does work where there is a role.
    const struct {
        QByteArray method;
        QString path;
        QByteArray bearer;
        int status;
    } cases[] = {
        {"GET", u"/grafana/north-basin"_s + dashboard, {}, 401},
        {"GET", u"/grafana/north-basin"_s + dashboard, "not.a.token", 401},
        {"POST", u"/grafana/north-basin/ds/batch"_s, {}, 401},
        {"GET", u"/dashboards/north-basin"_s, {}, 401},
        {"GET", u"/grafana/east-mill"_s + dashboard, token, 404},
        {"POST", u"/grafana/east-mill/ds/batch"_s, token, 404},
        {"GET", u"/grafana/south-works"_s + dashboard, managerToken, 403},
        {"POST", u"/grafana/south-works/ds/batch"_s, managerToken, 403},
        {"GET", u"/grafana/north-basin"_s + dashboard, managerToken, 200},
        {"POST", u"/grafana/north-basin/ds/batch"_s, token, 400},  // no "requests"
    };
    // Each POST carries "{}", which lacks "requests". Only the caller with access gets 400 for it;
    // the others still get 401, 404 or 403, so the caller and the site are judged before the body.
    for (const auto &c : cases)
        EXPECT_EQ(send(c.method, c.path, c.bearer, c.method == "POST" ? "{}" : "").status, c.status)
            << c.method.constData() << ' ' << c.path.toStdString();

    // The site is known and open to the caller here, so this 404 is about the dashboard alone and
    // its message says so.
    const korvo::test::DevAnswer unknown = send("GET", u"/grafana/north-basin/api/dashboards/uid/no-such"_s, token);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body[u"message"_s], u"Dashboard not found"_s);

    // A malformed request fails its own element; the others are answered.
    const QJsonArray requests{QJsonObject{{u"from"_s, u"later"_s}, {u"to"_s, u"1"_s}, {u"queries"_s, QJsonArray()}},
                              siteTestRequest(0, 60'000, {{u"A"_s, u"SELECT value FROM latest WHERE tag = 'intake.level'"_s}},
                                              10, 1000)};
    const QJsonArray results = batch(u"north-basin"_s, requests, token).body[u"results"_s].toArray();
    // Both elements must have a result, the failed one included, since answers are matched to
    // requests by position.
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0][u"status"_s].toInt(), 400);
    EXPECT_FALSE(results[0][u"error"_s].toString().isEmpty());
    EXPECT_EQ(siteTestFrames(results[1]).size(), 1);
}

// Calls the simulation directly, without server or token. It covers the reading of tags, the
// limits on rows at the edges of a window, repeatable values and the start of the history.
TEST(SimulatedPlant, ReadsTagsFromTheSqlAndKeepsWithinTheAskedPoints)
{
    // A tag is a quoted text with a dot in it. 'plain' has none and is left out, 'f.$filter.dp'
    // still holds an unfilled variable and is left out too, and 'a.b' appears twice but is
    // returned once, in the place where it was first seen.
    EXPECT_EQ(dev::tagsInSql(u"WHERE tag IN ('a.b', 'c.d_e', 'a.b') AND x = 'plain' AND y = 'f.$filter.dp'"_s),
              QStringList({u"a.b"_s, u"c.d_e"_s}));

    // Within the site's history, a whole number of days after its start.
    const qint64 at = dev::historyStartMs(u"north-basin"_s) + 400 * 86'400'000LL;
    // Each window strains one limit. An hour at 1 ms would be 3,600,001 rows against 1000 allowed,
    // and a day at one minute 1441 rows against a single one; the loop expects at least one row
    // and no more than the limit for all of them.
    const struct {
        qint64 from;
        qint64 to;
        qint64 intervalMs;
        int maxDataPoints;
    } windows[] = {
        {at, at + 3'600'000, 1, 1000},               // a step of 1 ms would be far too many
        {at + 1000, at + 1000, 1000, 1000},          // an empty window: one row
        {at, at + 86'400'000, 60'000, 1},            // one point asked
        {at + 59'999, at + 120'001, 60'000, 1000},   // aligned to the step: at + 60 000 and at + 120 000
    };
    const QString sql = u"SELECT $__timeGroup(ts, $__interval), value FROM r WHERE tag = 'x.flow' AND tag2 = 'x.p1.state'"_s;
    for (const auto &w : windows) {
        const QJsonObject answer = dev::simulatedAnswer(
            u"north-basin"_s, {{.refId = u"A"_s, .rawSql = sql, .intervalMs = w.intervalMs, .maxDataPoints = w.maxDataPoints}},
            {w.from, w.to});
        // The simulation returns what a batch element carries under "response", so it goes to the
        // parser without unwrapping.
        const QList<DataFrame> frames = parseGrafanaFrames(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        ASSERT_EQ(frames.size(), 1);
        const FieldValues &times = frames[0].fields()[0].values();
        EXPECT_GE(times.size(), 1);
        EXPECT_LE(times.size(), w.maxDataPoints);
        // However the step is widened or aligned, no row may fall outside the asked window;
        // rounding the first row down to the step would break this.
        EXPECT_GE(*times.time(0), w.from);
        EXPECT_LE(*times.time(times.size() - 1), w.to);
    }
    // A value depends only on the site, the tag and the time, so asking again gives the same
    // number. The batch test that compares two identical questions rests on this.
    EXPECT_EQ(dev::simulatedValue(u"north-basin"_s, u"intake.flow"_s, 5000),
              dev::simulatedValue(u"north-basin"_s, u"intake.flow"_s, 5000));

    // Nothing before the history starts; a window across the start begins at it.
    const qint64 start = dev::historyStartMs(u"south-works"_s);
    // Returns the time column for a window at south-works. An answer without frames cannot be
    // indexed, so it gives a fresh `FieldValues` and the caller can still ask for its size.
    const auto rows = [&sql](qint64 from, qint64 to, qint64 intervalMs) {
        const QJsonObject answer = dev::simulatedAnswer(
            u"south-works"_s, {{.refId = u"A"_s, .rawSql = sql, .intervalMs = intervalMs, .maxDataPoints = 1000}},
            {from, to});
        const QList<DataFrame> frames = parseGrafanaFrames(QJsonDocument(answer).toJson(QJsonDocument::Compact));
        return frames.isEmpty() ? FieldValues(true) : frames[0].fields()[0].values();
    };
    // The window is a day long and ends one millisecond before the start, the closest it can come
    // without touching the history.
    EXPECT_EQ(rows(start - 86'400'000, start - 1, 60'000).size(), 0);
    const FieldValues across = rows(start - 3'600'000, start + 3'600'000, 60'000);
    // Two hours are asked but only the second lies in the history: 60 minutes with both ends
    // counted are 61 rows. Without the cut at the start there would be 121.
    ASSERT_EQ(across.size(), 61);
    EXPECT_EQ(*across.time(0), start);
    // A week's step is honoured, as the floor's fetch asks.
    const FieldValues weekly = rows(start, start + 70 * 86'400'000LL, 604'800'000);
    // Two rows are needed to measure the step. Ten weeks leave room for that wherever the weekly
    // grid falls.
    ASSERT_GE(weekly.size(), 2);
    EXPECT_EQ(*weekly.time(1) - *weekly.time(0), 604'800'000);
}

// The app's own data source against the dev backend: every demo dashboard
// comes through it, and every panel query of them, sent in one turn, is
// answered with frames.
TEST_F(DevBackendSite, TheAppsDataSourceReadsEveryDashboardAndItsPanelQueries)
{
    // The client speaks TLS to the server, so the authority file in the test's folder must be
    // trusted before the first request; without it there is no point in going on.
    ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    // The base address ends in the site's prefix, so what the provider asks goes to this site. The
    // interceptor adds the token to the requests, which the provider itself is not given.
    const auto client = HttpClient::create(u"https://127.0.0.1:%1/grafana/north-basin"_s.arg(port),
                                           HttpTimeouts{10'000, 10'000, 10'000},
                                           {std::make_shared<korvo::test::BearerInterceptor>(token)},
                                           defaultTimerFactory());
    GrafanaDataSourceProvider source(client);
    const QDateTime end = QDateTime::currentDateTimeUtc();
    const TimeRange window{end.addSecs(-6 * 3600), end, std::nullopt};
    // Queries are collected and waited for together at the end. Only the dashboards are waited for
    // one by one, because their panels must be known before anything can be asked for them.
    QList<Future<QueryResult>> answers;
    for (const QJsonObject &json : dev::demoDashboards()) {
        Future<Dashboard> fetched = source.getDashboard(json[u"uid"_s].toString());
        ASSERT_TRUE(spinUntil([&] { return fetched.isSettled(); }));
        const Dashboard dashboard = fetched.value();
        TemplateValues values;
        // Only variables with a current choice are entered here; one without is left out instead
        // of being given an empty text.
        for (const TemplateVariable &variable : dashboard.templating) {
            if (variable.current)
                values.insert(variable.name, *variable.current);
        }
        for (const Panel &panel : siteTestAllPanels(dashboard.panels)) {
            // A panel without targets, such as a row or one bound to a dashboard query, has
            // nothing to send on this path.
            if (panel.targets.isEmpty())
                continue;
            // The targets go in with their SQL as stored, and the values and variables beside it,
            // unlike the batch test above, which fills in the SQL before sending.
            answers.append(source.query(DataSourceRef{u"historian"_s, u"mysql"_s}, values, panel.targets, window,
                                        dashboard.templating));
        }
    }
    // Needed because `all_of` is true for an empty list: without this the rest would pass with
    // nothing asked.
    ASSERT_FALSE(answers.isEmpty());
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(answers.cbegin(), answers.cend(), [](const auto &answer) { return answer.isSettled(); });
    }));
    for (const Future<QueryResult> &answer : answers) {
        // Settled can also mean failed, so the presence of a value is checked before it is read.
        ASSERT_TRUE(answer.hasValue());
        EXPECT_FALSE(answer.value().frames.isEmpty());
        EXPECT_TRUE(answer.value().cacheKey.has_value());
    }
}

// The recorder's fetches of every pannable "timeseries" panel, through the
// app's own data source: the floor lies a week past the site's history
// start, a chunk a year back is filled at its bucket, a chunk before the
// start is empty, and the three comparison windows each have data.
TEST_F(DevBackendSite, AnswersTheRecordersChunkFloorAndHistoryFetches)
{
    ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    const QString slug = u"north-basin"_s;
    const auto client = HttpClient::create(u"https://127.0.0.1:%1/grafana/%2"_s.arg(port).arg(slug),
                                           HttpTimeouts{10'000, 10'000, 10'000},
                                           {std::make_shared<korvo::test::BearerInterceptor>(token)},
                                           defaultTimerFactory());
    const auto source = std::make_shared<GrafanaDataSourceProvider>(client);
    // Runs a task to its end: it is turned into a future, the event loop spins until that settles,
    // and the settled future is returned for the caller to judge. EXPECT and not ASSERT, because
    // ASSERT can only be used in a function that returns nothing.
    const auto settle = [](auto task) {
        auto future = Future<typename decltype(task)::value_type>::fromTask(std::move(task));
        EXPECT_TRUE(spinUntil([&] { return future.isSettled(); }));
        return future;
    };
    const QDateTime end = QDateTime::currentDateTimeUtc();
    const qint64 start = dev::historyStartMs(slug);
    constexpr qint64 week = 604'800'000;
    constexpr qint64 bucket = 60'000;
    int pannable = 0;
    // Takes the dashboards of this one site, since the history start and the data source used
    // below belong to the same slug.
    for (const QJsonObject &json : dev::demoDashboardsAt(slug)) {
        const Dashboard dashboard = Dashboard::fromJson(json);
        for (const Panel &panel : siteTestAllPanels(dashboard.panels)) {
            if (panel.type != u"timeseries"_s)
                continue;
            // A chart off the consolidated path has targets of its own.
            if (!panel.korvo) {
                EXPECT_FALSE(panel.targets.isEmpty()) << panel.id;
                continue;
            }
            ASSERT_TRUE(dashboard.korvo) << panel.id;
            const auto query = std::find_if(dashboard.korvo->queries.cbegin(), dashboard.korvo->queries.cend(),
                                            [&](const KorvoQuery &q) { return q.id == panel.korvo->query; });
            // ASSERT, because the iterator is dereferenced on the next line.
            ASSERT_NE(query, dashboard.korvo->queries.cend()) << panel.id;
            EXPECT_TRUE(isPannableKorvoQuery(*query)) << panel.id;
            ++pannable;
            SCOPED_TRACE(panel.id);

            const auto floor = settle(fetchKorvoFloorMs(dashboard, korvoDatasource(slug), end, panel, source, {}));
            // The accepted range is one week wide, from one week after the start up to but not
            // including two. A floor need not be an exact week from the start: 12 days after it
            // passes, 14 days does not.
            ASSERT_TRUE(floor.hasValue());
            EXPECT_GE(floor.value(), start + week);
            EXPECT_LT(floor.value(), start + 2 * week);

            // Whole-number division cuts the time down to a bucket edge, as 125,000 / 60,000 *
            // 60,000 gives 120,000. The first row can equal `yearBack` only on such an edge. The
            // LL suffix matters too: 365 days are 31,536,000,000 ms, more than a 32-bit int holds.
            const qint64 yearBack = (end.toMSecsSinceEpoch() - 365 * 86'400'000LL) / bucket * bucket;
            const auto chunk = settle(fetchKorvoPanChunk(dashboard, korvoDatasource(slug), yearBack,
                                                         yearBack + 257 * bucket, bucket, panel, source, {}));
            // Two separate questions: whether the fetch succeeded, and whether it brought a chunk,
            // which is optional. Only then may the frames be read.
            ASSERT_TRUE(chunk.hasValue());
            ASSERT_TRUE(chunk.value().has_value());
            // One frame per series the panel is bound to, each with 258 rows: 257 buckets lie
            // between the ends and both ends are counted.
            ASSERT_EQ(chunk.value()->frames.size(), panel.korvo->series.value_or(QStringList()).size());
            for (const DataFrame &frame : chunk.value()->frames) {
                const FieldValues &times = frame.fields()[0].values();
                ASSERT_EQ(times.size(), 258);
                EXPECT_EQ(*times.time(0), yearBack);
                EXPECT_EQ(*times.time(1) - *times.time(0), bucket);
            }
            // Ends one millisecond before the history starts. The fetch must still succeed and
            // bring a chunk, only one without frames, so that having no data is not taken for a
            // failure.
            const auto before = settle(fetchKorvoPanChunk(dashboard, korvoDatasource(slug), start - 257 * bucket,
                                                          start - 1, bucket, panel, source, {}));
            ASSERT_TRUE(before.hasValue());
            EXPECT_TRUE(before.value()->frames.isEmpty());

            const TimeRange window{end.addSecs(-6 * 3600), end, std::nullopt};
            const auto history =
                settle(fetchKorvoHistory(dashboard, korvoDatasource(slug), panel, window, source, {}));
            ASSERT_TRUE(history.hasValue());
            QStringList labels;
            // Each track keeps the times at which its values were recorded. They lie in the window
            // moved back by the track's shift, which is why the shift is subtracted from both
            // bounds.
            for (const KorvoHistoryTrack &track : history.value()) {
                labels.append(track.label);
                ASSERT_FALSE(track.frames.isEmpty());
                const FieldValues &times = track.frames[0].fields()[0].values();
                ASSERT_GT(times.size(), 100);
                EXPECT_GE(*times.time(0), window.from.toMSecsSinceEpoch() - track.shift.count());
                EXPECT_LE(*times.time(times.size() - 1), window.to.toMSecsSinceEpoch() - track.shift.count());
            }
            // Compares the order as well as the names: the nearest comparison comes first.
            EXPECT_EQ(labels, (QStringList{u"30d"_s, u"6mo"_s, u"1y"_s}));
        }
    }
    // Keeps the loop from passing without checking anything, should the demo lose its bound
    // timeseries panels.
    EXPECT_GE(pannable, 2);
}

// Sends the query stored in a dashboard variable through the app's data source and compares the
// answer with the options stored beside it, so the two cannot drift apart unnoticed.
TEST_F(DevBackendSite, AnswersADemoVariablesQueryWithItsChoices)
{
    ASSERT_TRUE(trustCaFile(folder.path() + u"/ca.pem"_s));
    const auto client = HttpClient::create(u"https://127.0.0.1:%1/grafana/north-basin"_s.arg(port),
                                           HttpTimeouts{10'000, 10'000, 10'000},
                                           {std::make_shared<korvo::test::BearerInterceptor>(token)},
                                           defaultTimerFactory());
    GrafanaDataSourceProvider source(client);
    const Dashboard dashboard = Dashboard::fromJson(*dev::demoDashboard(u"filtration"_s));
    // Only a variable of type "query" gets its choices from SQL; the first one on the dashboard is
    // used.
    const auto variable = std::find_if(dashboard.templating.cbegin(), dashboard.templating.cend(),
                                       [](const TemplateVariable &v) { return v.type == u"query"_s; });
    ASSERT_NE(variable, dashboard.templating.cend());
    // A variable's query belongs to no panel, so a target is made up for it with a refId of its
    // own. It is sent with no values and no variables, and so must not depend on another one.
    Target target;
    target.refId = u"var"_s;
    target.rawSql = variable->query.value_or(QString());
    const QDateTime end = QDateTime::currentDateTimeUtc();
    const Future<QueryResult> answer = source.query(DataSourceRef{u"north-basin"_s, u"mysql"_s}, {}, {target},
                                                    TimeRange{end.addSecs(-3600), end, std::nullopt}, {});
    ASSERT_TRUE(spinUntil([&] { return answer.isSettled(); }));
    ASSERT_TRUE(answer.hasValue());
    ASSERT_FALSE(answer.value().frames.isEmpty());
    // The choices are the rows of the first column in the first frame.
    const FieldValues &names = answer.value().frames.first().fields().first().values();
    QStringList seen;
    for (qsizetype row = 0; row < names.size(); ++row)
        seen.append(names.string(row));
    // Order counts as well as content, so the backend must return the choices in the order in
    // which the dashboard stores them.
    EXPECT_EQ(seen, variable->options);
}

// Reads both lists with the app's own parsers and for two users, so the answer's form and the
// limits of each role are checked together.
TEST_F(DevBackendSite, ListsTheCallersSitesAndTheirFleetHealthAsTheAppReadsThem)
{
    const korvo::test::DevAnswer demoSites = send("GET", u"/clients"_s, token);
    ASSERT_EQ(demoSites.status, 200);
    // A list comparison: the names, the slugs and the order of the sites must all match.
    EXPECT_EQ(parseClients(demoSites.body), (QList<Site>{{u"North Basin Water Works"_s, u"north-basin"_s},
                                                        {u"South Works Treatment Plant"_s, u"south-works"_s}}));
    const korvo::test::DevAnswer fleet = send("GET", u"/me/fleet"_s, token);
    ASSERT_EQ(fleet.status, 200);
    const FleetStatus status = parseFleetStatus(fleet.body);
    EXPECT_EQ(status.slugs(), (QList<QString>{u"north-basin"_s, u"south-works"_s}));
    // One site with alarms and one without, so that both states are covered. These counts are part
    // of the demo data and change with it.
    EXPECT_EQ(status.value(u"north-basin"_s)->activeAlarms, 2);
    EXPECT_EQ(status.value(u"south-works"_s)->activeAlarms, 0);
    // Only compared with the present moment: the last alarm must have been resolved in the past.
    EXPECT_LT(status.value(u"south-works"_s)->lastResolvedAt, QDateTime::currentDateTimeUtc());

    // The manager has a role at north-basin only, so south-works must be missing from the fleet as
    // well as from the site list.
    const QByteArray managerToken = idTokenOf(manager.email);
    const korvo::test::DevAnswer managerSites = send("GET", u"/clients"_s, managerToken);
    EXPECT_EQ(parseClients(managerSites.body), (QList<Site>{{u"North Basin Water Works"_s, u"north-basin"_s}}));
    EXPECT_EQ(parseFleetStatus(send("GET", u"/me/fleet"_s, managerToken).body).slugs(),
              (QList<QString>{u"north-basin"_s}));

    EXPECT_EQ(send("GET", u"/clients"_s, {}).status, 401);
    EXPECT_EQ(send("GET", u"/me/fleet"_s, {}).status, 401);
}

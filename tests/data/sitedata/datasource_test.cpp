// The site data source through the real site client against a loopback
// proxy: batching per turn, chunks, cancellation, the answers' per-query and
// whole-request failures, the batch request's time-out, and dashboards by uid.
#include "data/sitedata/source/queryfailures.h"
#include "data/sitedata/source/sitedatasourceprovider.h"

#include "auth/clientsteps.h"
#include "auth/fakeauthtokencontroller.h"
#include "clock/virtualclock.h"
#include "core/config/configproviders.h"
#include "core/json/modelreaderror.h"
#include "core/kernel/nextturn.h"
#include "core/network/appexception.h"
#include "core/network/clients/clientsteps.h"
#include "core/network/clients/httpclientproviders.h"
#include "core/network/httptransport.h"
#include "data/sitedata/frames/frameparser.h"
#include "http/fakehttpserver.h"
#include "http/spin.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// The server matches the whole path, proxy prefix and site included, while the ApiException texts
// expected below carry only "/ds/batch".
const QString dsBatchPath = u"/grafana/plant-7/ds/batch"_s;

// Text that doesn't parse, or whose top level is no object, gives an empty object here, so a bad
// body shows up as missing members in the assertions that follow.
QJsonObject dsParse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

// A data-query answer with one frame of refId `refId`.
QJsonObject dsFramesOf(const QString &refId)
{
    // Values are held by column: one inner array per field, so field "v" has the single row 1.5.
    const QJsonObject frame{{u"schema"_s, QJsonObject{{u"refId"_s, refId},
                                                      {u"fields"_s, QJsonArray{QJsonObject{{u"name"_s, u"v"_s}}}}}},
                            {u"data"_s, QJsonObject{{u"values"_s, QJsonArray{QJsonArray{1.5}}}}}};
    // The refId is both the key of the result and the one in the frame's schema; dsOutcome()
    // prints the latter.
    return QJsonObject{{u"results"_s, QJsonObject{{refId, QJsonObject{{u"frames"_s, QJsonArray{frame}}}}}}};
}

// The "requests" of a recorded batch request.
QJsonArray dsRequestsOf(const RecordedRequest &request)
{
    // A missing or non-array member gives an empty array, so tests assert the size before they
    // look at elements.
    return dsParse(request.body).value(u"requests"_s).toArray();
}

// Answers each query with frames named after its refId and a cache key
// naming its SQL, so every caller can tell its own result.
ScriptedResponse dsEchoAnswer(const RecordedRequest &request)
{
    // Result elements carry no id of the query they answer. Position is the only link, so this
    // loop has to keep the order of the request.
    QJsonArray results;
    for (const QJsonValue body : dsRequestsOf(request)) {
        // Only the first query of an element is echoed. That suffices for ask(), which sends one
        // target; the test that sends two targets in one element ignores its answers.
        const QJsonObject query = body.toObject().value(u"queries"_s).toArray().at(0).toObject();
        results.append(QJsonObject{{u"status"_s, 200},
                                   {u"response"_s, dsFramesOf(query.value(u"refId"_s).toString())},
                                   {u"cacheKey"_s, u"key:"_s + query.value(u"rawSql"_s).toString()}});
    }
    return answer(200, QJsonDocument(QJsonObject{{u"results"_s, results}}).toJson(QJsonDocument::Compact));
}

// What a caller got, as one line.
QString dsOutcome(const Future<QueryResult> &future)
{
    // Checked first because an unsettled future has neither value nor error to read. Tests can
    // therefore call this at any moment, also to see whether something settled without a turn of
    // the event loop.
    if (!future.isSettled())
        return u"pending"_s;
    if (future.hasValue()) {
        const QueryResult &result = future.value();
        QStringList refIds;
        for (const DataFrame &frame : result.frames)
            refIds << frame.refId().value_or(u"?"_s);
        // An absent cache key prints as "none" and a result without frames as "[]", so an empty
        // success reads "frames [] key none".
        return u"frames [%1] key %2"_s.arg(refIds.join(u','), result.cacheKey.value_or(u"none"_s));
    }
    // Rethrowing brings back the exception's own type, and the first matching clause wins. The
    // std::exception clause must stay last, or it would take the types derived from it and their
    // details would be lost.
    try {
        std::rethrow_exception(future.error());
    } catch (const QueryCancelledException &e) {
        return e.toString();
    } catch (const QueryTimeoutException &e) {
        return e.toString();
    } catch (const QueryRejectedException &e) {
        return e.toString();
    } catch (const ApiException &e) {
        return u"ApiException %1: %2"_s.arg(e.path().value_or(u"-"_s), e.message());
    } catch (const FrameTypeError &) {
        return u"FrameTypeError"_s;
    } catch (const HttpFailure &e) {
        // A failure that came without a response has no status code and prints 0, as in
        // "HttpFailure receiveTimeout 0".
        return u"HttpFailure %1 %2"_s.arg(httpFailureKindName(e.kind())).arg(e.statusCode().value_or(0));
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// Without a format the target leaves the choice to the source, which sends "table".
Target dsTarget(const QString &refId, const QString &sql, std::optional<QString> format = std::nullopt)
{
    return Target{refId, sql, std::nullopt, std::move(format)};
}

// Gives each test its own server, virtual clock, signed-in session and provider container. The
// container is built last in SetUp() and dropped early in TearDown(), since what it creates talks
// to the server and times itself by the clock.
class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Listening comes before the config is made, because the config takes the server's base
        // URL. If it fails, the fatal assertion keeps the test body from running.
        ASSERT_TRUE(server.listen());
        // The default for all tests. A test that needs other answers registers its own handler for
        // the same path or enqueues single answers, which are used ahead of this one.
        server.on("POST", dsBatchPath, dsEchoAnswer);
        // Installed before the container exists, so nothing the container builds can start a timer
        // on another clock.
        clock.installAsDefault();
        const std::shared_ptr<const AppConfig> config =
            std::make_shared<FixedConfig>(server.baseUrl().toString(), u"p"_s, u"t"_s, u"s"_s);
        std::vector<Override> overrides{
            overrideWithValue(appConfigProvider, config),
            overrideWithValue(preferencesProvider, std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s))),
            overrideWithValue(authTokenControllerProvider, std::shared_ptr<AuthTokenController>(session)),
        };
        // The steps are moved out one by one, which is why the loop takes them by non-const
        // reference.
        for (Override &step : featureClientSteps())
            overrides.push_back(std::move(step));
        container = std::make_unique<ProviderContainer>(std::move(overrides));
        // The callback is empty because tests fetch the source through source(); only the
        // subscription itself matters here, and it is held until TearDown().
        subscription = container->listen(siteDataSourceProvider(u"plant-7"_s),
                                         [](const std::shared_ptr<DataSourceProvider> &) {});
    }
    // Requests still out end here, before the clock they time with goes:
    // answered ones arrive, the ones the server keeps back lose their connection.
    void TearDown() override
    {
        // The subscription goes before the container it was made on.
        subscription = Subscription();
        container.reset();
        settleUntilQuiet();
        server.close();
        // The count is a free function's, tied to no server or container, so a transfer left over
        // here would also be counted by a later test that expects exactly one in flight.
        waitUntil([] { return httpTransfersInFlight() == 0; }, u"the test's requests to end"_s);
        // The requests that have just ended may still have queued work; it runs now, while the
        // clock and the server exist.
        settleUntilQuiet();
    }

    // Read from the container each time rather than kept in a member, so after an invalidation the
    // caller gets the rebuilt source.
    [[nodiscard]] std::shared_ptr<DataSourceProvider> source() const
    {
        return container->read(siteDataSourceProvider(u"plant-7"_s));
    }
    // One query of one target whose refId and SQL are `name`.
    Future<QueryResult> ask(const QString &name, std::optional<QueryCancel> cancel = std::nullopt)
    {
        // Returns without running the event loop. Calls made one after the other therefore belong
        // to the same turn and end up in the same batch, up to its size limit.
        return source()->query(DataSourceRef{u"ds-1"_s, u"mysql"_s}, {}, {dsTarget(name, name)}, window, {},
                               std::move(cancel));
    }
    static bool allSettled(const QList<Future<QueryResult>> &futures)
    {
        return std::all_of(futures.cbegin(), futures.cend(), [](const auto &f) { return f.isSettled(); });
    }

    // Declaration order matters: window's initializer reads clock, and members are destroyed in
    // reverse, so the subscription and the container go before the session, the directory, the
    // clock and the server.
    FakeHttpServer server;
    VirtualClock clock;
    // The 24 hours before the clock's start.
    TimeRange window{clock.nowUtc().addSecs(-86'400), clock.nowUtc(), std::nullopt};
    QTemporaryDir dir;
    // The token "t0" is what the first test looks for in the authorization header.
    std::shared_ptr<FakeAuthTokenController> session = std::make_shared<FakeAuthTokenController>(u"t0"_s);
    std::unique_ptr<ProviderContainer> container;
    Subscription subscription;
};

} // namespace

// Nothing runs the event loop between the first two calls, so they share a batch. The third is
// made only after both have settled and can't join it.
TEST_F(DataSourceTest, QueriesOfOneTurnShareOneRequestAndALaterTurnSendsItsOwn)
{
    const Future<QueryResult> first = ask(u"first"_s);
    const Future<QueryResult> second = ask(u"second"_s);
    // Spinning is what lets the turn end, and with it the batch go out; without it the futures
    // would stay pending.
    ASSERT_TRUE(spinUntil([&] { return first.isSettled() && second.isSettled(); }));
    EXPECT_EQ(dsOutcome(first), u"frames [first] key key:first"_s);
    EXPECT_EQ(dsOutcome(second), u"frames [second] key key:second"_s);

    const Future<QueryResult> later = ask(u"later"_s);
    ASSERT_TRUE(spinUntil([&] { return later.isSettled(); }));
    EXPECT_EQ(dsOutcome(later), u"frames [later] key key:later"_s);

    const QList<RecordedRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 2);
    // Through the proxy, signed in, one element per query in the order entered.
    EXPECT_EQ(seen.at(0).path, dsBatchPath);
    EXPECT_EQ(seen.at(0).headers.value("authorization"), "Bearer t0");
    const QJsonArray requests = dsRequestsOf(seen.at(0));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests.at(0)[u"queries"_s][0][u"rawSql"_s].toString(), u"first"_s);
    EXPECT_EQ(requests.at(1)[u"queries"_s][0][u"rawSql"_s].toString(), u"second"_s);
    EXPECT_EQ(dsRequestsOf(seen.at(1)).size(), 1);
}

// The interval is the range divided by 1000 data points: 86,400,000 ms gives 86400. A range of 400
// ms would give 0.4 and is sent as 1, never 0. A data source without a type goes out as "mysql",
// and a target without a format as "table".
TEST_F(DataSourceTest, TheQueryBodyFillsInTheDefaultsAndTheVariables)
{
    // The value replaces $unit inside the quotes already in the SQL, giving u = 'boiler'.
    const TemplateValues values{{u"unit"_s, u"boiler"_s}};
    const QList<Target> targets{dsTarget(u"A"_s, u"SELECT * FROM t WHERE u = '$unit'"_s),
                                dsTarget(u"B"_s, u"SELECT 1"_s, u"time_series"_s)};
    (void)source()->query(DataSourceRef{u"ds-1"_s, std::nullopt}, values, targets, window, {});
    const TimeRange short400{window.to.addMSecs(-400), window.to, std::nullopt};
    (void)source()->query(DataSourceRef{u"ds-2"_s, u"postgres"_s}, {}, {dsTarget(u"C"_s, u"x"_s)}, short400, {});
    // Only the request matters here, so the futures are discarded and the answers not awaited.
    // Both queries arrive in one request although they name different data sources.
    ASSERT_TRUE(server.waitForRequests(1));

    const QJsonArray requests = dsRequestsOf(server.requests().at(0));
    ASSERT_EQ(requests.size(), 2);
    // The bounds travel as strings of epoch milliseconds, hence the quotes around them in the
    // expected text.
    const QByteArray to = QByteArray::number(window.to.toMSecsSinceEpoch());
    const QByteArray from = QByteArray::number(window.from.toMSecsSinceEpoch());
    const QByteArray expected = R"({"from":")" + from + R"(","to":")" + to + R"(","queries":[)"
        R"({"datasource":{"uid":"ds-1","type":"mysql"},"refId":"A","rawSql":"SELECT * FROM t WHERE u = 'boiler'",)"
        R"("format":"table","maxDataPoints":1000,"intervalMs":86400},)"
        R"({"datasource":{"uid":"ds-1","type":"mysql"},"refId":"B","rawSql":"SELECT 1",)"
        R"("format":"time_series","maxDataPoints":1000,"intervalMs":86400}]})";
    // Members in this order, as sent.
    EXPECT_TRUE(server.requests().at(0).body.startsWith(R"({"requests":[)" + expected + ','));
    // QJsonObject sorts its keys, so this comparison can't see member order; the one on the raw
    // body above does. The comma that one ends with also shows that a second element follows
    // directly.
    EXPECT_EQ(requests.at(0).toObject(), dsParse(expected));
    const QJsonObject shortQuery = requests.at(1)[u"queries"_s][0].toObject();
    EXPECT_EQ(shortQuery.value(u"intervalMs"_s).toInteger(), 1);
    EXPECT_EQ(shortQuery.value(u"datasource"_s).toObject().value(u"type"_s).toString(), u"postgres"_s);
}

// A batch takes at most 200 queries, so 450 make 200 + 200 + 50.
TEST_F(DataSourceTest, FourHundredFiftyQueriesGoOutAsThreeRequestsAllInFlightTogether)
{
    server.setHoldAnswers(true);
    QList<Future<QueryResult>> futures;
    for (int i = 0; i < 450; ++i)
        futures.append(ask(u"q%1"_s.arg(i)));
    // No answer is released yet, so three held requests at once prove that a chunk doesn't wait
    // for the one before it.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 3; }));
    EXPECT_TRUE(std::none_of(futures.cbegin(), futures.cend(), [](const auto &f) { return f.isSettled(); }));

    QList<qsizetype> sizes;
    QStringList firsts;
    for (const RecordedRequest &request : server.requests()) {
        sizes << dsRequestsOf(request).size();
        firsts << dsRequestsOf(request).at(0)[u"queries"_s][0][u"rawSql"_s].toString();
    }
    // Requests sent together may arrive in any order, so both lists are sorted before they are
    // compared. Here mid(1) drops the "q" to sort by number.
    std::sort(firsts.begin(), firsts.end(), [](const QString &a, const QString &b) { return a.mid(1).toInt() < b.mid(1).toInt(); });
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (QList<qsizetype>{50, 200, 200}));
    // Chunks are cut in the order of asking: they begin at queries 0, 200 and 400.
    EXPECT_EQ(firsts, (QStringList{u"q0"_s, u"q200"_s, u"q400"_s}));

    server.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return allSettled(futures); }));
    EXPECT_EQ(dsOutcome(futures.at(0)), u"frames [q0] key key:q0"_s);
    // Query 317 is element 117 of the second chunk, and 449 is element 49 of the third, so these
    // two catch a result looked up by its overall index or in the wrong chunk.
    EXPECT_EQ(dsOutcome(futures.at(317)), u"frames [q317] key key:q317"_s);
    EXPECT_EQ(dsOutcome(futures.at(449)), u"frames [q449] key key:q449"_s);
}

// Covers both ways to be cancelled before sending: a handle that is already cancelled when the
// query is made, and one cancelled later in the same turn.
TEST_F(DataSourceTest, AQueryCancelledBeforeItsFlushIsNotSent)
{
    QueryCancel early;
    early.cancel();
    const Future<QueryResult> refused = ask(u"refused"_s, early);
    // No spin before this check: the future has to be settled when query() returns.
    EXPECT_EQ(dsOutcome(refused), u"QueryCancelledException"_s); // at once, nothing queued

    QueryCancel handle;
    const Future<QueryResult> dropped = ask(u"dropped"_s, handle);
    const Future<QueryResult> kept = ask(u"kept"_s, QueryCancel());
    // Still the turn of the two calls above, so the batch hasn't been sent.
    handle.cancel();
    ASSERT_TRUE(spinUntil([&] { return dropped.isSettled() && kept.isSettled(); }));
    EXPECT_EQ(dsOutcome(dropped), u"QueryCancelledException"_s);
    EXPECT_EQ(dsOutcome(kept), u"frames [kept] key key:kept"_s);
    ASSERT_EQ(server.requests().size(), 1);
    const QJsonArray requests = dsRequestsOf(server.requests().at(0));
    // The dropped query leaves no gap in the batch. "kept" moves up to element 0, and its answer
    // has to be matched to that position.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.at(0)[u"queries"_s][0][u"rawSql"_s].toString(), u"kept"_s);
}

// The echo still answers all three elements, and "c" is the third. Cancelled callers must
// therefore keep their places in the batch, or "c" would be given the result of "a".
TEST_F(DataSourceTest, QueriesCancelledInFlightFailAtOnceWhileTheRequestGoesOn)
{
    server.setHoldAnswers(true);
    QueryCancel a, b, c;
    const Future<QueryResult> first = ask(u"a"_s, a);
    const Future<QueryResult> second = ask(u"b"_s, b);
    const Future<QueryResult> third = ask(u"c"_s, c);
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    a.cancel();
    b.cancel();
    ASSERT_TRUE(spinUntil([&] { return first.isSettled() && second.isSettled(); }));
    EXPECT_EQ(dsOutcome(first), u"QueryCancelledException"_s);
    EXPECT_EQ(dsOutcome(second), u"QueryCancelledException"_s);
    // Its neighbours' cancellation must neither settle this one nor end the request it waits for.
    EXPECT_FALSE(third.isSettled());

    server.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return third.isSettled(); }));
    EXPECT_EQ(dsOutcome(third), u"frames [c] key key:c"_s);
    // The answer came on the request that was still open.
    EXPECT_EQ(server.requests().size(), 1);
}

// The request is aborted only when its last interested caller is gone, so the test cancels one at
// a time and looks in between.
TEST_F(DataSourceTest, ARequestWhoseQueriesAreAllCancelledIsAborted)
{
    server.setHoldAnswers(true);
    QueryCancel a, b;
    const Future<QueryResult> first = ask(u"a"_s, a);
    const Future<QueryResult> second = ask(u"b"_s, b);
    // Waits for the open connection too, since the later checks measure the abort by its closing.
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1 && server.openConnectionCount() == 1; }));
    a.cancel();
    // Gives an abort that came too early the time to take effect, so that the two checks below
    // would notice it.
    settleUntilQuiet();
    EXPECT_EQ(httpTransfersInFlight(), 1);
    EXPECT_EQ(server.openConnectionCount(), 1);
    b.cancel();
    // The client closes the connection of the aborted request.
    ASSERT_TRUE(spinUntil([&] { return server.openConnectionCount() == 0; }));
    EXPECT_EQ(dsOutcome(first), u"QueryCancelledException"_s);
    EXPECT_EQ(dsOutcome(second), u"QueryCancelledException"_s);
}

// A query made without a handle can't be cancelled, so it keeps its request wanted whatever the
// others do.
TEST_F(DataSourceTest, ARequestHoldingAQueryWithoutHandleIsNeverAborted)
{
    server.setHoldAnswers(true);
    QueryCancel a;
    const Future<QueryResult> cancelled = ask(u"a"_s, a);
    const Future<QueryResult> unhandled = ask(u"free"_s);
    ASSERT_TRUE(spinUntil([&] { return server.heldCount() == 1; }));
    a.cancel();
    ASSERT_TRUE(spinUntil([&] { return cancelled.isSettled(); }));
    // As in the test before, an unwanted abort would need these turns to show.
    settleUntilQuiet();
    EXPECT_EQ(httpTransfersInFlight(), 1);
    EXPECT_EQ(server.openConnectionCount(), 1);
    server.releaseHeld();
    ASSERT_TRUE(spinUntil([&] { return unhandled.isSettled(); }));
    EXPECT_EQ(dsOutcome(unhandled), u"frames [free] key key:free"_s);
}

// A status of 504 or the error "upstream_timeout" makes a time-out, the error even beside status
// 200 or 403. Any other 403 is a rejection. A 500 or another error text becomes an ApiException,
// with "query failed (HTTP 500)" when the text is missing or empty.
TEST_F(DataSourceTest, EachResultElementSettlesItsOwnCaller)
{
    const QString bad = u"[1]"_s;
    // Row i is the answer to query i. The wait is 30 s when none is given, loses its fraction
    // (12.7 gives 12) and doesn't go below zero (-5 gives 0). Members of the wrong type count as
    // absent for status and error, so "504" as a string with error 7 is a success without frames,
    // but a cache key that is a number fails its query.
    const QList<QPair<QByteArray, QString>> rows{
        {R"({"status":200,"response":)" + QJsonDocument(dsFramesOf(u"A"_s)).toJson(QJsonDocument::Compact)
             + R"(,"cacheKey":"k1"})",
         u"frames [A] key k1"_s},
        {R"({"status":200,"response":)" + QJsonDocument(dsFramesOf(u"A"_s)).toJson(QJsonDocument::Compact) + "}",
         u"frames [A] key none"_s},
        {R"({"status":200})", u"frames [] key none"_s},
        {R"({"status":504})", u"QueryTimeoutException(This range took too long to load. Try again shortly., 30s)"_s},
        {R"({"status":200,"error":"upstream_timeout","retryAfterSeconds":12.7})",
         u"QueryTimeoutException(This range took too long to load. Try again shortly., 12s)"_s},
        {R"({"status":504,"message":"Slow range","retryAfterSeconds":-5})", u"QueryTimeoutException(Slow range, 0s)"_s},
        {R"({"status":403,"error":"forbidden"})", u"QueryRejectedException(HTTP 403)"_s},
        {R"({"status":403,"error":"upstream_timeout"})",
         u"QueryTimeoutException(This range took too long to load. Try again shortly., 30s)"_s},
        {R"({"status":500})", u"ApiException /ds/batch: query failed (HTTP 500)"_s},
        {R"({"status":500,"error":""})", u"ApiException /ds/batch: query failed (HTTP 500)"_s},
        {R"({"error":"bad column"})", u"ApiException /ds/batch: bad column"_s},
        {R"({"status":"504","error":7})", u"frames [] key none"_s},
        // Malformed elements and failing responses fail their own caller only.
        {R"("not an element")", u"FrameTypeError"_s},
        {R"({"status":200,"response":{"results":{"A":{"error":"syntax error"}}}})",
         u"ApiException /api/ds/query: syntax error"_s},
        {R"({"status":200,"response":[1]})", u"FrameTypeError"_s},
        {R"({"status":200,"cacheKey":5})", u"FrameTypeError"_s},
        {"null", u"ApiException /ds/batch: batch result missing"_s},
        {R"({"status":200,"response":)" + QJsonDocument(dsFramesOf(u"Z"_s)).toJson(QJsonDocument::Compact)
             + R"(,"cacheKey":"after"})",
         u"frames [Z] key after"_s},
    };
    // The text starts as "[", length 1, so a comma is put before every element but the first.
    QByteArray results = "[";
    for (const auto &[element, expected] : rows)
        results += (results.size() > 1 ? "," : "") + element;
    results += "]";
    server.on("POST", dsBatchPath, [results](const RecordedRequest &) { return answer(200, R"({"results":)" + results + "}"); });

    QList<Future<QueryResult>> futures;
    // One more query than there are elements.
    for (qsizetype i = 0; i <= rows.size(); ++i)
        futures.append(ask(u"q%1"_s.arg(i)));
    ASSERT_TRUE(spinUntil([&] { return allSettled(futures); }));
    // All rows must share one batch; split over several, the positions would start again at 0 in
    // each.
    EXPECT_EQ(server.requests().size(), 1);
    for (qsizetype i = 0; i < rows.size(); ++i)
        EXPECT_EQ(dsOutcome(futures.at(i)), rows.at(i).second) << rows.at(i).first.constData();
    // The query past the end of the array fails just as the one whose element is null, rather than
    // staying pending.
    EXPECT_EQ(dsOutcome(futures.last()), u"ApiException /ds/batch: batch result missing"_s);
}

TEST_F(DataSourceTest, AFailedBatchRequestFailsEveryCallerAlike)
{
    // The body's retryAfterSeconds goes before the Retry-After header: 3 against 7 gives 3. The
    // header is used trimmed, and a date in it isn't read as seconds, which leaves the default of
    // 30. As with single elements, "upstream_timeout" makes a time-out of a 500. A 200 whose body
    // isn't JSON, or whose "results" is no array, fails as FrameTypeError.
    const QList<std::tuple<ScriptedResponse, QString>> rows{
        {answer(504, "{}", {{"Retry-After", " 7 "}}),
         u"QueryTimeoutException(This range took too long to load. Try again shortly., 7s)"_s},
        {answer(504, R"({"retryAfterSeconds":3,"message":"Busy"})", {{"Retry-After", "7"}}),
         u"QueryTimeoutException(Busy, 3s)"_s},
        {answer(504, "gateway", {{"Content-Type", "text/plain"}, {"Retry-After", "Wed, 21 Oct 2026 07:28:00 GMT"}}),
         u"QueryTimeoutException(This range took too long to load. Try again shortly., 30s)"_s},
        {answer(500, R"({"error":"upstream_timeout"})"),
         u"QueryTimeoutException(This range took too long to load. Try again shortly., 30s)"_s},
        {answer(429, R"({"error":"slow down"})"), u"QueryRejectedException(HTTP 429)"_s},
        {answer(502, "{}"), u"HttpFailure badResponse 502"_s},
        {answer(200, "not json", {{"Content-Type", "text/plain"}}), u"FrameTypeError"_s},
        {answer(200, R"({"results":{}})"), u"FrameTypeError"_s},
    };
    for (const auto &[response, expected] : rows) {
        // Cleared for each row so that the count at the end of the loop covers this row's batch
        // alone.
        server.clearRequests();
        server.enqueue("POST", dsBatchPath, response);
        const Future<QueryResult> first = ask(u"a"_s);
        const Future<QueryResult> second = ask(u"b"_s);
        ASSERT_TRUE(spinUntil([&] { return first.isSettled() && second.isSettled(); }));
        EXPECT_EQ(dsOutcome(first), expected) << response.status << ' ' << response.body.constData();
        EXPECT_EQ(dsOutcome(second), expected);
        EXPECT_EQ(server.requests().size(), 1) << "the batch request is never retried";
    }
}

TEST_F(DataSourceTest, TheBatchRequestWaitsSixtyFiveSecondsForItsAnswer)
{
    ScriptedResponse silent;
    silent.neverAnswer = true;
    server.on("POST", dsBatchPath, [silent](const RecordedRequest &) { return silent; });
    const Future<QueryResult> query = ask(u"slow"_s);
    ASSERT_TRUE(server.waitForRequests(1));
    // The client has noted that the request is written: only the receive timer is left.
    ASSERT_TRUE(spinUntil([&] { return clock.msUntilNextTimer() == std::optional<qint64>(65'000); }));
    // 64,000 ms leaves the query pending and the next 1,000 ms reach the limit exactly, so the two
    // steps pin it from both sides. Only virtual time passes.
    clock.advance(64'000);
    settleUntilQuiet();
    EXPECT_FALSE(query.isSettled());
    clock.advance(1'000);
    ASSERT_TRUE(spinUntil([&] { return query.isSettled(); }));
    // The client's own time-out reaches the caller as a plain HttpFailure, not as the
    // QueryTimeoutException that a 504 gives.
    EXPECT_EQ(dsOutcome(query), u"HttpFailure receiveTimeout 0"_s);
    // Two more minutes would bring out a delayed second attempt.
    clock.advance(120'000);
    settleUntilQuiet();
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(DataSourceTest, ADashboardIsFetchedByItsUidAsOneSegment)
{
    const QByteArray dashboard = R"({"dashboard":{"uid":"a/b?c","title":"Boiler","panels":[]}})";
    // Registered by prefix, because the uid itself holds a slash and a question mark.
    server.onPrefix("GET", u"/grafana/plant-7/api/dashboards/uid/"_s, [dashboard](const RecordedRequest &) {
        return answer(200, dashboard);
    });
    const Future<Dashboard> fetched = source()->getDashboard(u"a/b?c"_s);
    ASSERT_TRUE(spinUntil([&] { return fetched.isSettled(); }));
    ASSERT_TRUE(fetched.hasValue());
    EXPECT_EQ(fetched.value().title, u"Boiler"_s);
    ASSERT_EQ(server.requests().size(), 1);
    // Checked on the raw path: "/" must arrive as %2F and "?" as %3F, or the uid would split into
    // two segments and a query string.
    EXPECT_EQ(server.requests().at(0).rawPath, "/grafana/plant-7/api/dashboards/uid/a%2Fb%3Fc");

    // A dot segment cannot be sent as one segment: refused before the wire.
    const Future<Dashboard> dots = source()->getDashboard(u".."_s);
    ASSERT_TRUE(spinUntil([&] { return dots.isSettled(); }));
    // The refusal comes through the future, not as an exception from the call. The one request
    // counted next is the fetch above.
    EXPECT_TRUE(dots.hasError());
    EXPECT_EQ(server.requests().size(), 1);
}

// The server keeps answering 503, so any further attempt would be recorded as well.
TEST_F(DataSourceTest, AOneAttemptFetchDoesNotRetry)
{
    server.on("GET", u"/grafana/plant-7/api/dashboards/uid/boiler"_s, [](const RecordedRequest &) { return answer(503, "{}"); });
    const Future<Dashboard> once = source()->getDashboardOnce(u"boiler"_s);
    ASSERT_TRUE(spinUntil([&] { return once.isSettled(); }));
    EXPECT_TRUE(once.hasError());
    // Ten short steps instead of one long one: a timer armed while handling an earlier step gets
    // its chance to fire in a later one.
    for (int i = 0; i < 10; ++i) {
        clock.advance(1'000);
        settleUntilQuiet();
    }
    EXPECT_EQ(server.requests().size(), 1) << "past every pause of the retry policy";
}

TEST_F(DataSourceTest, ADashboardAnswerWithoutADashboardFails)
{
    // A missing key, a null and an empty body all count as a missing dashboard, while a value of
    // the wrong type, inside or at the top level, is a ModelTypeError.
    const QList<QPair<QByteArray, QString>> rows{
        {R"({"meta":{}})", u"ApiException /api/dashboards/uid: Dashboard payload missing \"dashboard\" key"_s},
        {R"({"dashboard":null})", u"ApiException /api/dashboards/uid: Dashboard payload missing \"dashboard\" key"_s},
        {"", u"ApiException /api/dashboards/uid: Dashboard payload missing \"dashboard\" key"_s},
        {R"({"dashboard":5})", u"ModelTypeError"_s},
        {R"([1])", u"ModelTypeError"_s},
    };
    for (const auto &[body, expected] : rows) {
        server.enqueue("GET", u"/grafana/plant-7/api/dashboards/uid/boiler"_s, answer(200, body));
        const Future<Dashboard> fetched = source()->getDashboard(u"boiler"_s);
        ASSERT_TRUE(spinUntil([&] { return fetched.isSettled(); }));
        // Stays "value" if the fetch succeeds, so a wrong success shows in the failed comparison.
        QString outcome = u"value"_s;
        try {
            (void)fetched.value();
        } catch (const ApiException &e) {
            outcome = u"ApiException %1: %2"_s.arg(e.path().value_or(u"-"_s), e.message());
        } catch (const ModelTypeError &) {
            outcome = u"ModelTypeError"_s;
        } catch (const std::exception &e) {
            outcome = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(outcome, expected) << body.constData();
    }
}

TEST_F(DataSourceTest, TheSourceIsRebuiltWithItsSiteClient)
{
    // Holding the old source also keeps its address taken, so a rebuilt one can't appear at the
    // same address and pass for it in the last check.
    const std::shared_ptr<DataSourceProvider> before = source();
    EXPECT_EQ(source().get(), before.get());
    container->invalidate(siteApiHttpProvider(u"plant-7"_s));
    // Lets the invalidation reach the source, which depends on the site client, before it is read
    // again.
    runPendingTurns();
    EXPECT_NE(source().get(), before.get());
}

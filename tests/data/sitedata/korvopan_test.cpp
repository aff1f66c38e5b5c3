// Pan chunks, the history floor and history overlays of consolidated-query
// panels, over a fake site data source with answers queued per request.
#include "core/kernel/nextturn.h"
#include "settle/settle.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/pipeline/korvopan.h"
#include "core/errors/stateerror.h"

#include <gtest/gtest.h>

#include <deque>

using namespace korvo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Answers each query with the next frame list in the answers queue and notes the datasource,
// values, window and targets of request n at index n of four lists. With the queue empty a query
// still succeeds, but with no frames, so tests tell whether a request went out by the size of
// windows and not by a failure.
class PanFakeSource final : public DataSourceProvider {
public:
    Future<Dashboard> getDashboard(const QString &) override
    {
        return Future<Dashboard>::failed(std::make_exception_ptr(std::runtime_error("not used")));
    }
    Future<QueryResult> query(const DataSourceRef &datasource, const TemplateValues &values,
                              const QList<Target> &targets, const TimeRange &window, const QList<TemplateVariable> &,
                              std::optional<QueryCancel>) override
    {
        datasources.append(datasource);
        seenValues.append(values);
        windows.append(window);
        // The parameter hides the member of the same name, hence the explicit this.
        this->targets.append(targets);
        QueryResult result;
        if (!answers.empty()) {
            result.frames = answers.front();
            answers.pop_front();
        }
        return Future<QueryResult>::ready(result);
    }
    std::deque<QList<DataFrame>> answers;
    QList<DataSourceRef> datasources;
    QList<TemplateValues> seenValues;
    QList<TimeRange> windows;
    QList<QList<Target>> targets;
};

// One frame of the "trend" query with the given times and a value of 1 at each.
QList<DataFrame> panTimes(const QString &times)
{
    // Rows are the commas plus one, so "1000,2000" gives 2 rows and the values 1,1. The empty
    // string needs its own case: it has no commas and would otherwise yield one value beside zero
    // times.
    const qsizetype rows = times.isEmpty() ? 0 : times.count(u',') + 1;
    const QString ones = QStringList(rows, u"1"_s).join(u',');
    // The times go into the JSON as raw text, so a test can also pass numbers that no integer type
    // holds, such as -1e300.
    return DataFrameCodec::decode(
        uR"([{"refId":"trend","name":null,"fields":[{"name":"time","type":"time","values":[%1],"config":null},
             {"name":"v","type":"number","values":[%2],"config":null}]}])"_s.arg(times, ones)
            .toUtf8());
}

Dashboard panDashboard()
{
    Dashboard dashboard;
    dashboard.uid = u"pumps"_s;
    // One query with time macros and one without, so that the same dashboard serves both the
    // accepted case (trend) and the refused one (tags).
    dashboard.korvo = KorvoSpec{{
        KorvoQuery{u"trend"_s, u"SELECT $__timeGroup(ts, '1m') AS time, v FROM flow WHERE $__timeFilter(ts)"_s,
                   u"time_series"_s},
        KorvoQuery{u"tags"_s, u"SELECT name FROM tags"_s, u"table"_s},
    }};
    return dashboard;
}

Panel panPanel(const QString &query)
{
    Panel panel;
    panel.id = 3;
    panel.type = u"timeseries"_s;
    KorvoBinding binding;
    binding.query = query;
    panel.korvo = binding;
    return panel;
}

// Starts the task and settles until nothing is left to run, which lets a test read the result on
// the next line without awaiting it.
template<typename T>
Future<T> panRun(QCoro::Task<T> task)
{
    auto future = Future<T>::fromTask(std::move(task));
    korvo::testing::settleUntilQuiet();
    return future;
}

// Only a StateError gives its message; another exception type gives "<other>", so comparing the
// text checks the type as well. The pointer must hold an exception, since rethrowing a null one is
// undefined.
QString panStateText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const StateError &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"<other>"_s;
    }
}

const DataSourceRef panSource{u"north-tsdb"_s, u"grafana-postgresql-datasource"_s};

} // namespace

TEST(KorvoPan, PannableQueries)
{
    // The fragment lands in the select list while the fixed tail supplies $__timeFilter, so a
    // refusal below comes from the fragment and not from a lacking time macro.
    const auto pannable = [](const QString &where) {
        return isPannableKorvoQuery(KorvoQuery{u"q"_s, u"SELECT "_s + where + u" FROM t WHERE $__timeFilter(ts)"_s});
    };
    EXPECT_FALSE(pannable(u"avg(v) over (partition by tag)"_s));
    // Capitals here, and a space before the bracket in the next case, must not hide the function
    // name.
    EXPECT_FALSE(pannable(u"LAG(v)"_s));
    EXPECT_FALSE(pannable(u"lead (v)"_s));
    EXPECT_FALSE(pannable(u"v, (WITH RECURSIVE r AS (SELECT 1) SELECT 1)"_s));
    EXPECT_FALSE(pannable(u"sum(v) OVER w ROWS BETWEEN 1 PRECEDING AND CURRENT ROW"_s));
    // There is no OVER here and two spaces between the words, so the frame clause has to be
    // recognised by itself and with loose spacing.
    EXPECT_FALSE(pannable(u"x range  between y"_s));
    // Both names contain "over" inside a longer word; only the whole word may count, or ordinary
    // columns would lose panning.
    EXPECT_TRUE(pannable(u"rollover, overhead"_s));
    EXPECT_TRUE(pannable(u"v"_s));
    EXPECT_FALSE(isPannableKorvoQuery(KorvoQuery{u"q"_s, u"SELECT v FROM t"_s})) << "no time macro";
}

TEST(KorvoPan, MinusMonthsAndHistoryShifts)
{
    const auto at = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); };
    // February 2025 has no 31st, so the day is cut to the month's last, the 28th, instead of
    // running over into March.
    EXPECT_EQ(minusMonths(at(2025, 3, 31, 10, 0), 1), at(2025, 2, 28, 10, 0));
    // Six months back from month 1 crosses the year: July 2024, with day and time kept.
    EXPECT_EQ(minusMonths(at(2025, 1, 15, 8, 30), 6), at(2024, 7, 15, 8, 30));
    EXPECT_EQ(minusMonths(at(2024, 2, 29, 12, 0), 12), at(2023, 2, 28, 12, 0));
    EXPECT_EQ(minusMonths(at(2025, 1, 31, 0, 0), 1), at(2024, 12, 31, 0, 0));
    // A local time with 250 ms shows that both the time spec and the milliseconds survive the
    // step.
    const QDateTime local(QDate(2025, 3, 31), QTime(9, 0, 0, 250), Qt::LocalTime);
    EXPECT_EQ(minusMonths(local, 1).timeSpec(), Qt::LocalTime);
    EXPECT_EQ(minusMonths(local, 1).time(), local.time());

    const TimeRange window{at(2025, 3, 31, 12, 0), at(2025, 4, 1, 12, 0), std::nullopt};
    const QList<KorvoHistoryShift> shifts = korvoHistoryShifts(window);
    ASSERT_EQ(shifts.size(), 3);
    // The first shift is a plain 30 days, whereas the other two lengths agree with calendar steps
    // from the window's start: six months before 31 March 2025 is 30 September 2024, 182 days
    // earlier, and a year before is 31 March 2024, 365 days earlier.
    EXPECT_EQ(shifts[0], (KorvoHistoryShift{u"30d"_s, 30 * 24h}));
    EXPECT_EQ(shifts[1], (KorvoHistoryShift{u"6mo"_s, 182 * 24h}));
    EXPECT_EQ(shifts[2], (KorvoHistoryShift{u"1y"_s, 365 * 24h}));
}

TEST(KorvoPan, ChunkQueriesThePanelsQueryOverTheChunkAndSlicesIt)
{
    auto source = std::make_shared<PanFakeSource>();
    source->answers.push_back(panTimes(u"1000,2000"_s));
    const TemplateValues values{{u"line"_s, u"2"_s}};
    auto chunk = panRun(fetchKorvoPanChunk(panDashboard(), panSource, 1000, 5000, 60'000, panPanel(u"trend"_s),
                                           source, values));
    ASSERT_TRUE(chunk.isSettled());
    ASSERT_TRUE(chunk.value().has_value());
    EXPECT_EQ(chunk.value()->frames.size(), 1);
    ASSERT_EQ(source->windows.size(), 1);
    EXPECT_EQ(source->windows[0].from.toMSecsSinceEpoch(), 1000);
    EXPECT_EQ(source->windows[0].to.toMSecsSinceEpoch(), 5000);
    EXPECT_EQ(source->windows[0].intervalMs(), 60'000);
    EXPECT_EQ(source->datasources[0], panSource);
    EXPECT_EQ(source->seenValues[0], values);
    // The SQL is expected exactly as the dashboard holds it, with its macros unexpanded.
    EXPECT_EQ(source->targets[0],
              (QList<Target>{Target{u"trend"_s, panDashboard().korvo->queries[0].sql, std::nullopt, u"time_series"_s}}));

    // Off the windowed consolidated path: nothing, and no request.
    auto nonWindowed = panRun(fetchKorvoPanChunk(panDashboard(), panSource, 1000, 5000, 60'000,
                                                 panPanel(u"tags"_s), source, {}));
    EXPECT_FALSE(nonWindowed.value().has_value());
    Panel unbound = panPanel(u"trend"_s);
    unbound.korvo.reset();
    EXPECT_FALSE(panRun(fetchKorvoPanChunk(panDashboard(), panSource, 0, 1, 1, unbound, source, {})).value());
    // Still the one request from the first chunk, which proves that the two refused panels asked
    // for nothing.
    EXPECT_EQ(source->windows.size(), 1);
}

TEST(KorvoPan, FloorIsTheEarliestTimePlusAWeek)
{
    auto source = std::make_shared<PanFakeSource>();
    // The earliest time stands in the middle, so taking the first or last row would give a wrong
    // floor.
    source->answers.push_back(panTimes(u"1700000500000,1700000000000,1700000900000"_s));
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(1'760'000'000'000, Qt::UTC);
    auto floor = panRun(fetchKorvoFloorMs(panDashboard(), panSource, end, panPanel(u"trend"_s), source, {}));
    ASSERT_TRUE(floor.isSettled());
    // 1,700,000,000,000 plus one week of 604,800,000 ms.
    EXPECT_EQ(floor.value(), 1'700'604'800'000);
    EXPECT_EQ(source->windows[0].to, end);
    // The search reaches back 3650 days from the end, in steps of 7 days, which keeps the answer
    // to some 520 buckets.
    EXPECT_EQ(source->windows[0].durationMs(), 315'360'000'000);
    EXPECT_EQ(source->windows[0].intervalMs(), 604'800'000);

    // A frame with fields but no rows counts as no history and ends in an error, not in a floor of
    // zero.
    source->answers.push_back(panTimes(QString()));
    auto none = panRun(fetchKorvoFloorMs(panDashboard(), panSource, end, panPanel(u"trend"_s), source, {}));
    EXPECT_EQ(panStateText(none.error()), u"no history found for this panel"_s);
    // An earliest time that no 64-bit date holds, a week added, is no history
    // (rather than an overflow or a made-up floor).
    for (const QString &absurd : {u"9223372036854774784"_s, u"-1e300"_s}) {
        // The first number is 2^63 - 1024: it fits in 64 bits but leaves room for only 1023 ms
        // more, far less than a week. The second lies below the range before anything is added.
        source->answers.push_back(panTimes(absurd));
        auto far = panRun(fetchKorvoFloorMs(panDashboard(), panSource, end, panPanel(u"trend"_s), source, {}));
        // The value is read only when there is one, so the failure message cannot itself fail.
        ASSERT_TRUE(far.hasError()) << absurd.toStdString() << " gave " << (far.hasValue() ? far.value() : 0);
        EXPECT_EQ(panStateText(far.error()), u"no history found for this panel"_s);
    }
    auto other = panRun(fetchKorvoFloorMs(panDashboard(), panSource, end, panPanel(u"tags"_s), source, {}));
    EXPECT_EQ(panStateText(other.error()), u"panel has no windowed query"_s);
    Dashboard plain = panDashboard();
    plain.korvo.reset();
    auto off = panRun(fetchKorvoFloorMs(plain, panSource, end, panPanel(u"trend"_s), source, {}));
    EXPECT_EQ(panStateText(off.error()), u"panel is not on the consolidated path"_s);
}

TEST(KorvoPan, HistorySkipsShiftsWithoutDataAndKeepsTheOrder)
{
    auto source = std::make_shared<PanFakeSource>();
    source->answers.push_back(panTimes(u"1000"_s));
    source->answers.push_back(panTimes(u"2000"_s));
    // Answers are handed out in request order, so this empty one belongs to the third shift, "1y",
    // which must then be missing from the tracks.
    source->answers.push_back({});
    const QDateTime from(QDate(2025, 3, 31), QTime(12, 0), Qt::UTC);
    const TimeRange window{from, from.addDays(1), std::nullopt};
    auto history = panRun(fetchKorvoHistory(panDashboard(), panSource, panPanel(u"trend"_s), window, source, {}));
    ASSERT_TRUE(history.isSettled());
    const QList<KorvoHistoryTrack> tracks = history.value();
    ASSERT_EQ(tracks.size(), 2);
    EXPECT_EQ(tracks[0].label, u"30d"_s);
    EXPECT_EQ(tracks[1].label, u"6mo"_s);
    EXPECT_EQ(tracks[1].shift, 182 * 24h);
    ASSERT_EQ(source->windows.size(), 3);
    // The request for the empty shift was still made, 365 days before the window's start and in
    // the same time spec.
    EXPECT_EQ(source->windows[2].from, from.addDays(-365));
    EXPECT_EQ(source->windows[2].from.timeSpec(), Qt::UTC);
    // The window passed in has no interval override, and the shifted one must not gain one.
    EXPECT_FALSE(source->windows[2].intervalMsOverride);

    // A query without a window gives an empty list here, where the floor lookup reports an error.
    EXPECT_TRUE(panRun(fetchKorvoHistory(panDashboard(), panSource, panPanel(u"tags"_s), window, source, {}))
                    .value()
                    .isEmpty());
}

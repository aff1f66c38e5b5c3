// Reading a large query answer into columnar frames, beside a plain validating
// simdjson DOM parse of the same bytes and a plain On-Demand pass that reads
// every value. The frame readers report their speed as a share of the DOM
// pass ("vs_validating_pass"): the frame parser (one On-Demand pass into the
// columns) and the validating reader it falls back on (a DOM parse, then a
// walk over the elements).
// Also the offline cache round trip of a large query result.
#include "core/kernel/clockprovider.h"
#include "core/kernel/nextturn.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/frames/domframes.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/frames/ondemandframes.h"
#include "data/sitedata/model/dashboard.h"
#include "data/sitedata/store/korvodatabase.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <cstdio>
#include <ctime>

using namespace korvo;

namespace {

// Three targets, each one frame of a time column and two number columns with
// the odd null: about 10 MB.
QByteArray generatedAnswer()
{
    // A row takes at most about 38 bytes: a 13-digit time and two numbers of up to 11 characters,
    // each with its separator. Over 93,000 rows and three frames that makes about 10.6 MB.
    constexpr int rows = 93'000;
    QByteArray json = "{\"results\":{";
    const char *refIds[] = {"A", "B", "C"};
    for (int t = 0; t < 3; ++t) {
        if (t > 0)
            json += ',';
        // Opens the target, its schema and the first column. The two opening brackets at the end
        // are the list of columns and the time column; the number columns that follow only switch
        // from one column to the next.
        json += QByteArray("\"") + refIds[t] + "\":{\"status\":200,\"frames\":[{\"schema\":{\"refId\":\"" + refIds[t]
            + "\",\"fields\":[{\"name\":\"Time\",\"type\":\"time\"},{\"name\":\"flow\",\"type\":\"number\"},"
              "{\"name\":\"pressure\",\"type\":\"number\"}]},\"data\":{\"values\":[[";
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                json += ',';
            // Milliseconds, one second apart: row 0 is 1717243200000 and row 1 is 1717243201000.
            json += QByteArray::number(1717243200000LL + 1000LL * r);
        }
        for (int c = 0; c < 2; ++c) {
            // Closes the column before and opens the next one, so the last column is still open
            // when the loop ends.
            json += "],[";
            for (int r = 0; r < rows; ++r) {
                if (r > 0)
                    json += ',';
                // Rows 0, 997, 1994 and so on are null, 94 in each number column. The other values
                // lie between 12.5 and about 155.2, and the factor c + 3 keeps the two columns
                // apart: row 1 gives 12.92857143 in the first and 13.07142857 in the second. Ten
                // significant digits make the reader parse real fractions, not short integers.
                json += r % 997 == 0 ? QByteArray("null") : QByteArray::number(12.5 + (r * (c + 3) % 1000) / 7.0, 'g', 10);
            }
        }
        // Closes, in this order, the last column, the list of columns, the data object, the frame,
        // the list of frames and the target.
        json += "]]}}]}";
    }
    json += "}}";
    return json;
}

const QByteArray &answer()
{
    // Built on the first call and kept, so the passes compared with each other read the same
    // bytes, and building them falls outside their timed loops.
    static const QByteArray bytes = generatedAnswer();
    return bytes;
}

// CPU seconds that validatingPass needs for one answer, and the base of the shares below. It stays
// 0 when a filter leaves that benchmark out, and the readers then report no share.
double plainSecondsPerAnswer = 0;

// This thread's CPU time: the shares are taken from it, as the machine's
// load stretches the wall clock.
double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Has to run before the readers that compare themselves with it, which its place as the first one
// registered gives. The library may call a benchmark several times with growing iteration counts;
// each call overwrites the base, so the last call's figure is the one that remains.
void validatingPass(benchmark::State &state)
{
    const QByteArray &json = answer();
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    // Besides checking the answer, this first parse lets the parser grow its buffers to the size
    // of the answer, so the timed parses reuse them.
    if (parser.parse(json.constData(), static_cast<size_t>(json.size())).get(root) != simdjson::SUCCESS)
        state.SkipWithError("the generated answer is not JSON");
    const double start = threadCpuSeconds();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parse(json.constData(), static_cast<size_t>(json.size())).get(root));
        benchmark::ClobberMemory();
    }
    const double spent = threadCpuSeconds() - start;
    // Divided by the iterations because the loop's total depends on how many passes the library
    // chose to run.
    plainSecondsPerAnswer = spent / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(validatingPass)->Unit(benchmark::kMillisecond);

// Reads every value once, numbers as doubles: what any On-Demand reader of
// the answer does at the least.
double readEveryValue(simdjson::ondemand::value value)
{
    // Walks the value depth first and returns a sum to which numbers add themselves, strings their
    // length and true adds 1. The sum has no meaning of its own; it ties the result to what was
    // read, so the compiler cannot drop the work. value_unsafe() skips the error check, so the
    // input must be well-formed JSON, as the generated answer is.
    double sum = 0;
    switch (value.type().value_unsafe()) {
    case simdjson::ondemand::json_type::array:
        // On-Demand moves forward through the text, so each element is read to its end by the
        // recursive call before the loop goes on to the next.
        for (auto element : value.get_array().value_unsafe())
            sum += readEveryValue(element.value_unsafe());
        break;
    case simdjson::ondemand::json_type::object:
        // Only the field's value is read out; its key is passed over and adds nothing to the sum.
        for (auto field : value.get_object().value_unsafe())
            sum += readEveryValue(field.value().value_unsafe());
        break;
    case simdjson::ondemand::json_type::number:
        sum += value.get_double().value_unsafe();
        break;
    case simdjson::ondemand::json_type::string:
        sum += static_cast<double>(value.get_string().value_unsafe().size());
        break;
    case simdjson::ondemand::json_type::boolean:
        sum += value.get_bool().value_unsafe() ? 1 : 0;
        break;
    case simdjson::ondemand::json_type::null:
        break;
    }
    return sum;
}

void onDemandPass(benchmark::State &state)
{
    const QByteArray &json = answer();
    // iterate() needs spare bytes after the text, which a QByteArray does not promise. The padded
    // copy is made once, outside the timed loop.
    const simdjson::padded_string padded(json.constData(), static_cast<size_t>(json.size()));
    simdjson::ondemand::parser parser;
    // A document can be walked through once, so each call starts a new one over the same bytes,
    // while the parser and its buffers are reused.
    const auto read = [&] {
        simdjson::ondemand::document document = parser.iterate(padded);
        return readEveryValue(document.get_value());
    };
    // The times alone make the sum positive. Written as a negated comparison, the test also
    // catches a NaN, for which a plain "<= 0" would be false.
    if (!(read() > 0))
        state.SkipWithError("the generated answer does not read");
    const double start = threadCpuSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(read());
    const double spent = threadCpuSeconds() - start;
    state.SetBytesProcessed(state.iterations() * json.size());
    // On-Demand uses the implementation chosen at compile time, so the label names the one these
    // figures belong to.
    state.SetLabel(std::string(simdjson::builtin_implementation()->name()) + " kernel");
    // Above 1 means faster than the validating pass: if that takes 10 ms of CPU time and this
    // reader 5 ms, the share is 2.
    if (plainSecondsPerAnswer > 0)
        state.counters["vs_validating_pass"] = plainSecondsPerAnswer / (spent / static_cast<double>(state.iterations()));
}
BENCHMARK(onDemandPass)->Unit(benchmark::kMillisecond);

// Shared timing for the frame readers: `read` takes the answer's bytes and returns the list of
// frames. Both readers go through the same check, loop and counters, so their figures differ only
// by what `read` does.
template<typename Read>
void timeFrameReader(benchmark::State &state, Read read)
{
    const QByteArray &json = answer();
    // One frame for each of the targets A, B and C. This untimed call also warms up whatever the
    // reader keeps between calls.
    if (read(json).size() != 3)
        state.SkipWithError("expected three frames");
    const double start = threadCpuSeconds();
    for (auto _ : state)
        benchmark::DoNotOptimize(read(json));
    const double spent = threadCpuSeconds() - start;
    state.SetBytesProcessed(state.iterations() * json.size());
    state.counters["MB"] = static_cast<double>(json.size()) / 1e6;
    if (plainSecondsPerAnswer > 0)
        state.counters["vs_validating_pass"] = plainSecondsPerAnswer / (spent / static_cast<double>(state.iterations()));
}

// The validating reader alone: how every answer was read before the one-pass reader.
void parseIntoFramesValidating(benchmark::State &state)
{
    // Lives outside the lambda, so its buffers last from one call to the next and the loop does
    // not pay for allocating them again.
    simdjson::dom::parser parser;
    timeFrameReader(state, [&](const QByteArray &json) {
        simdjson::dom::element document;
        // On a parse error the list is empty, which the check for three frames in timeFrameReader
        // turns into a skipped benchmark.
        if (parser.parse(json.constData(), static_cast<size_t>(json.size())).get(document) != simdjson::SUCCESS)
            return QList<DataFrame>();
        return framesFromDom(document);
    });
}
BENCHMARK(parseIntoFramesValidating)->Unit(benchmark::kMillisecond);

void parseIntoFrames(benchmark::State &state)
{
    state.SetLabel(std::string(OnDemandFrameReader().kernelName()) + " kernel");
    // Made once and captured by reference, so constructing the parser is not part of the time for
    // an answer.
    FrameParser parser;
    timeFrameReader(state, [&](const QByteArray &json) { return parser.parse(json); });
}
BENCHMARK(parseIntoFrames)->Unit(benchmark::kMillisecond);

} // namespace

// Reading a 300-panel dashboard into the dashboard model: from parsed JSON
// (what the data source and the offline cache hand over), and from its bytes
// (parse plus read). The panels repeat the demo site's panel kinds, with their
// thresholds, value mappings, overrides and options.
namespace dashboardbench {

// Five panels that largeDashboard() repeats; it replaces their id and gridPos and adds a number to
// their title, so those values here do not reach the dashboard as they stand. In the raw string
// backslashes stay as written: the doubled ones in the regex mapping are JSON escapes, and the
// parsed pattern has single ones.
const char demoPanels[] = R"json([
 {"type": "stat", "id": 1, "title": "Differential pressure", "gridPos": {"h": 4, "w": 6, "x": 0, "y": 0},
  "datasource": {"type": "grafana-postgresql-datasource", "uid": "historian"},
  "fieldConfig": {"defaults": {"unit": "pressurebar", "decimals": 2, "min": 0, "max": 0.5,
    "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "orange", "value": 0.25}, {"color": "red", "value": 0.35}]}},
    "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"], "fields": "", "values": false}, "graphMode": "area", "colorMode": "value"},
  "links": [{"title": "Backwash procedure", "url": "https://docs.fernlo.example/procedures/backwash", "targetBlank": true}],
  "targets": [{"refId": "A", "format": "time_series",
    "rawSql": "SELECT $__timeGroupAlias(ts, $__interval), tag AS metric, $agg(value) AS value FROM readings WHERE $__timeFilter(ts) AND tag = 'filter.$filter.dp' GROUP BY 1, 2 ORDER BY 1"}]},
 {"type": "stat", "id": 2, "title": "Intake pump P1", "gridPos": {"h": 4, "w": 6, "x": 6, "y": 0},
  "datasource": {"type": "grafana-postgresql-datasource", "uid": "historian"},
  "fieldConfig": {"defaults": {
    "mappings": [{"type": "value", "options": {"0": {"text": "Stopped", "color": "text", "index": 0}, "1": {"text": "Running", "color": "green", "index": 1},
      "2": {"text": "Standby", "color": "blue", "index": 2}, "3": {"text": "Tripped", "color": "red", "index": 3}}},
      {"type": "special", "options": {"match": "null+nan", "result": {"text": "No signal", "color": "gray", "index": 4}}}],
    "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}, {"color": "red", "value": 3}]}},
    "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}, "colorMode": "background",
    "equipment": {"id": "intake-p1", "type": "pump", "name": "Intake pump P1", "role": "primary"}},
  "targets": [{"refId": "A", "format": "table", "rawSql": "SELECT ts AS time, value FROM latest WHERE tag = 'intake.p1.state'"}]},
 {"type": "gauge", "id": 3, "title": "Free chlorine residual", "gridPos": {"h": 4, "w": 6, "x": 12, "y": 0},
  "datasource": {"type": "grafana-postgresql-datasource", "uid": "historian"},
  "fieldConfig": {"defaults": {"unit": "conmgL", "decimals": 2, "min": 0, "max": 2,
    "mappings": [{"type": "range", "options": {"from": 1.5, "to": null, "result": {"text": "Overdosed", "color": "red", "index": 0}}}],
    "thresholds": {"mode": "absolute", "steps": [{"color": "red", "value": null}, {"color": "orange", "value": 0.2}, {"color": "green", "value": 0.5},
      {"color": "orange", "value": 1.2}, {"color": "red", "value": 1.5}]}},
    "overrides": []},
  "options": {"reduceOptions": {"calcs": ["lastNotNull"]}, "showThresholdMarkers": true},
  "targets": [{"refId": "A", "format": "table", "rawSql": "SELECT ts AS time, value FROM latest WHERE tag = 'dosing.chlorine'"}]},
 {"type": "table", "id": 4, "title": "Filter readings", "gridPos": {"h": 8, "w": 12, "x": 0, "y": 4},
  "datasource": {"type": "grafana-postgresql-datasource", "uid": "historian"},
  "fieldConfig": {"defaults": {"custom": {"align": "auto", "cellOptions": {"type": "auto"}},
    "mappings": [{"type": "regex", "options": {"pattern": "^filter\\.(f\\d)\\.(.+)$", "result": {"text": "Filter $1, $2", "index": 0}}}],
    "thresholds": {"mode": "absolute", "steps": [{"color": "green", "value": null}]}},
    "overrides": [{"matcher": {"id": "byName", "options": "value"}, "properties": [{"id": "decimals", "value": 2}, {"id": "custom.cellOptions", "value": {"type": "color-text"}}]},
      {"matcher": {"id": "byName", "options": "time"}, "properties": [{"id": "unit", "value": "dateTimeAsIso"}, {"id": "custom.width", "value": 180}]}]},
  "options": {"showHeader": true, "sortBy": [{"displayName": "tag", "desc": false}], "footer": {"show": false}},
  "targets": [{"refId": "A", "format": "table",
    "rawSql": "SELECT tag, value, ts AS time FROM latest WHERE tag IN ('filter.f1.dp', 'filter.f2.dp', 'filter.f3.dp', 'filter.f4.dp') GROUP BY tag ORDER BY tag"}]},
 {"type": "timeseries", "id": 5, "title": "Flows in and out", "gridPos": {"h": 8, "w": 12, "x": 12, "y": 4},
  "datasource": {"type": "grafana-postgresql-datasource", "uid": "historian"},
  "fieldConfig": {"defaults": {"unit": "flowcmh", "decimals": 0, "custom": {"lineWidth": 2, "fillOpacity": 10}},
    "overrides": [{"matcher": {"id": "byName", "options": "intake.flow"}, "properties": [{"id": "displayName", "value": "Raw water"}, {"id": "color", "value": {"mode": "fixed", "fixedColor": "blue"}}]},
      {"matcher": {"id": "byName", "options": "distribution.flow"}, "properties": [{"id": "displayName", "value": "Into supply"}, {"id": "color", "value": {"mode": "fixed", "fixedColor": "green"}}]}]},
  "options": {"legend": {"displayMode": "list", "placement": "bottom"}, "tooltip": {"mode": "multi"}},
  "korvo": {"query": "trend", "series": ["intake.flow", "distribution.flow"]},
  "targets": [{"refId": "A", "format": "time_series",
    "rawSql": "SELECT $__timeGroupAlias(ts, $__interval), tag AS metric, avg(value) AS value FROM readings WHERE $__timeFilter(ts) AND tag IN ('intake.flow', 'distribution.flow') GROUP BY 1, 2 ORDER BY 1"}]}
])json";

// A multiple of the five demo panels, so each kind appears 60 times.
constexpr int panelCount = 300;

QByteArray largeDashboard()
{
    const QJsonArray source = QJsonDocument::fromJson(demoPanels).array();
    QJsonArray panels;
    // Panel i is a copy of demo panel i % 5. For i = 5 that is the first one again, with id 6, the
    // title "Differential pressure 2", x = 6 and y = 4.
    for (int i = 0; i < panelCount; ++i) {
        QJsonObject panel = source[i % source.size()].toObject();
        // The copies would otherwise share the ids 1 to 5; this keeps them unique within the
        // dashboard.
        panel[QStringLiteral("id")] = i + 1;
        panel[QStringLiteral("title")] = panel[QStringLiteral("title")].toString() + QStringLiteral(" %1").arg(i / source.size() + 1);
        // Four panels of width 6 stand side by side in each row, at x = 0, 6, 12 and 18, and each
        // row starts 4 lower. The 300 panels fill 75 rows, the last at y = 296.
        panel[QStringLiteral("gridPos")] = QJsonObject{{QStringLiteral("h"), 4}, {QStringLiteral("w"), 6},
                                                       {QStringLiteral("x"), (i % 4) * 6}, {QStringLiteral("y"), (i / 4) * 4}};
        panels.append(panel);
    }
    // Its name is the one the first demo panel's SQL refers to as $filter.
    const QJsonObject variable{{QStringLiteral("name"), QStringLiteral("filter")}, {QStringLiteral("type"), QStringLiteral("query")},
                               {QStringLiteral("query"), QStringLiteral("SELECT name FROM assets WHERE kind = 'filter'")},
                               {QStringLiteral("current"), QJsonObject{{QStringLiteral("text"), QStringLiteral("f2")}, {QStringLiteral("value"), QStringLiteral("f2")}}},
                               {QStringLiteral("options"), QJsonArray{QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")}}};
    // The query with the id "trend" under "korvo" is the one the time series panel names in its
    // own "korvo" object, so the copies of that panel refer to a query that exists.
    const QJsonObject dashboard{
        {QStringLiteral("uid"), QStringLiteral("plant-large")}, {QStringLiteral("title"), QStringLiteral("Plant, every panel")},
        {QStringLiteral("schemaVersion"), 39}, {QStringLiteral("version"), 7},
        {QStringLiteral("time"), QJsonObject{{QStringLiteral("from"), QStringLiteral("now-6h")}, {QStringLiteral("to"), QStringLiteral("now")}}},
        {QStringLiteral("templating"), QJsonObject{{QStringLiteral("list"), QJsonArray{variable}}}},
        {QStringLiteral("korvo"), QJsonObject{{QStringLiteral("queries"), QJsonArray{QJsonObject{
            {QStringLiteral("id"), QStringLiteral("trend")},
            {QStringLiteral("sql"), QStringLiteral("SELECT $__timeGroupAlias(ts, $__interval), tag AS metric, avg(value) AS value FROM readings WHERE $__timeFilter(ts) GROUP BY 1, 2")}}}}}},
        {QStringLiteral("panels"), panels}};
    return QJsonDocument(dashboard).toJson(QJsonDocument::Compact);
}

void readLargeDashboard(benchmark::State &state)
{
    // Parsed once, before the loop, so the loop times only the step from JSON objects to the
    // model.
    const QJsonObject object = QJsonDocument::fromJson(largeDashboard()).object();
    // Guards against timing a dashboard that was read only in part: the count must match the
    // number of panels put in.
    if (Dashboard::fromJson(object).panels.size() != panelCount)
        state.SkipWithError("the dashboard does not read");
    for (auto _ : state)
        benchmark::DoNotOptimize(Dashboard::fromJson(object));
    state.counters["panels"] = panelCount;
}
BENCHMARK(readLargeDashboard)->Unit(benchmark::kMillisecond);

void parseAndReadLargeDashboard(benchmark::State &state)
{
    const QByteArray bytes = largeDashboard();
    // Both steps are timed here; the difference from readLargeDashboard is about what parsing the
    // JSON costs.
    for (auto _ : state)
        benchmark::DoNotOptimize(Dashboard::fromJson(QJsonDocument::fromJson(bytes).object()));
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["KB"] = static_cast<double>(bytes.size()) / 1e3;
}
BENCHMARK(parseAndReadLargeDashboard)->Unit(benchmark::kMillisecond);

} // namespace dashboardbench
// The offline cache round trip of a query result of about 1 MB: encode the
// frames, store them, read the row back and decode it, on a temporary file.
namespace cacheroundtrip {

// Three columns of equal length, one for each field type the cache test covers: times, numbers
// with a few nulls, and text.
QList<DataFrame> megabyteOfFrames()
{
    constexpr int rows = 26'000;
    FieldValues time(true);
    FieldValues flow(false);
    FieldValues state(false);
    // Each pass appends exactly one entry to each column, a null included, so the entries at the
    // same index belong to the same row.
    for (int r = 0; r < rows; ++r) {
        // The times are doubles here; milliseconds of this size are far below 2^53, so they are
        // held exactly.
        time.appendNumber(1717243200000.0 + 1000.0 * r);
        // Null at rows 0, 997 and so on up to 25,922, which makes 27 nulls among the 26,000 rows.
        if (r % 997 == 0)
            flow.appendNull();
        else
            flow.appendNumber(12.5 + (r * 3 % 1000) / 7.0);
        // Alternates from row to row, starting with "idle" at row 0, so neighbouring rows never
        // repeat a text.
        state.appendString(r % 2 ? QStringLiteral("running") : QStringLiteral("idle"));
    }
    return {DataFrame({Field(QStringLiteral("Time"), FieldType::time, time),
                       Field(QStringLiteral("flow"), FieldType::number, flow),
                       Field(QStringLiteral("state"), FieldType::string, state)},
                      QStringLiteral("pump"), QStringLiteral("A"))};
}

// Blocks the benchmark's thread until the future settles, while still delivering Qt's events and
// running the kernel's turns. Both are pumped because a result may need either to arrive. It needs
// the application object to exist, and it returns only once the future has settled.
template<typename T>
typename Future<T>::Stored settle(const Future<T> &future)
{
    while (!future.isSettled()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        runPendingTurns();
    }
    return future.value();
}

void cacheRoundTrip(benchmark::State &state)
{
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static and outlast this call. The name is a char array because argv takes writable
    // strings.
    static int argc = 1;
    static char name[] = "data_bench";
    static char *argv[] = {name, nullptr};
    // The benchmark function may be called several times in one run, and a process may have only
    // one application object, so later calls use the one that is there.
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // kept for the run: the database settles on its event loop
    // Declared before the database, so it is destroyed after it and the folder is not removed
    // while the database object still exists.
    QTemporaryDir dir;
    const QList<DataFrame> frames = megabyteOfFrames();
    // Measured once, outside the loop. The throughput below counts these encoded bytes once per
    // iteration, although each round trip both writes and reads them.
    const qint64 bytes = DataFrameCodec::encode(frames).size();
    auto db = std::make_unique<KorvoDatabase>(dir.filePath(QStringLiteral("korvo_cache.sqlite")), systemTimeServices().clock);
    // Opening has finished before the timing starts, so the first iteration does not carry its
    // cost.
    settle(db->opened());
    const QString key(64, u'a');
    for (auto _ : state) {
        // Encoded on the worker, as the query repository writes.
        settle(db->upsertQueryFrames(key, QDateTime::currentDateTime(), frames));
        // The write was waited for above, so this query looks for a row that has been stored under
        // the same key.
        const auto row = settle(db->query(key));
        // The stored blob comes back as text and is turned into UTF-8 bytes first. That step and
        // the decoding run on this thread, inside the timing.
        benchmark::DoNotOptimize(DataFrameCodec::decode(row->responseBlob.toUtf8()));
    }
    // Waited for here, while the application object can still deliver the result and before the
    // temporary folder goes.
    settle(db->close());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
// By default the library goes by this thread's CPU time, which leaves out the worker's share; with
// real time, the iteration count and the bytes per second follow the wall clock.
BENCHMARK(cacheRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime(); // the worker does half the work

} // namespace cacheroundtrip

// Supplies a main() that runs the benchmarks of the three namespaces above. It creates no
// QCoreApplication, which is why cacheRoundTrip makes its own.
BENCHMARK_MAIN();

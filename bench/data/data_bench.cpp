// Reading a large query answer into columnar frames, and a plain validating
// simdjson DOM parse of the same bytes for comparison. The frames benchmark
// reports its speed as a share of the plain pass ("vs_validating_pass").
// Also the offline cache round trip of a large query result.
#include "core/kernel/nextturn.h"
#include "data/sitedata/cache/framecodec.h"
#include "data/sitedata/frames/frameparser.h"
#include "data/sitedata/store/korvodatabase.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <chrono>
#include <cstdio>

using namespace korvo;

namespace {

// Three targets, each one frame of a time column and two number columns with
// the odd null: about 10 MB.
QByteArray generatedAnswer()
{
    constexpr int rows = 93'000;
    QByteArray json = "{\"results\":{";
    const char *refIds[] = {"A", "B", "C"};
    for (int t = 0; t < 3; ++t) {
        if (t > 0)
            json += ',';
        json += QByteArray("\"") + refIds[t] + "\":{\"status\":200,\"frames\":[{\"schema\":{\"refId\":\"" + refIds[t]
            + "\",\"fields\":[{\"name\":\"Time\",\"type\":\"time\"},{\"name\":\"flow\",\"type\":\"number\"},"
              "{\"name\":\"pressure\",\"type\":\"number\"}]},\"data\":{\"values\":[[";
        for (int r = 0; r < rows; ++r) {
            if (r > 0)
                json += ',';
            json += QByteArray::number(1717243200000LL + 1000LL * r);
        }
        for (int c = 0; c < 2; ++c) {
            json += "],[";
            for (int r = 0; r < rows; ++r) {
                if (r > 0)
                    json += ',';
                json += r % 997 == 0 ? QByteArray("null") : QByteArray::number(12.5 + (r * (c + 3) % 1000) / 7.0, 'g', 10);
            }
        }
        json += "]]}}]}";
    }
    json += "}}";
    return json;
}

const QByteArray &answer()
{
    static const QByteArray bytes = generatedAnswer();
    return bytes;
}

double plainSecondsPerAnswer = 0;

void validatingPass(benchmark::State &state)
{
    const QByteArray &json = answer();
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(json.constData(), static_cast<size_t>(json.size())).get(root) != simdjson::SUCCESS)
        state.SkipWithError("the generated answer is not JSON");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(parser.parse(json.constData(), static_cast<size_t>(json.size())).get(root));
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    plainSecondsPerAnswer = spent.count() / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * json.size());
}
BENCHMARK(validatingPass)->Unit(benchmark::kMillisecond);

void parseIntoFrames(benchmark::State &state)
{
    const QByteArray &json = answer();
    FrameParser parser;
    if (parser.parse(json).size() != 3)
        state.SkipWithError("expected three frames");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(parser.parse(json));
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetBytesProcessed(state.iterations() * json.size());
    state.counters["MB"] = static_cast<double>(json.size()) / 1e6;
    if (plainSecondsPerAnswer > 0)
        state.counters["vs_validating_pass"] = plainSecondsPerAnswer / (spent.count() / static_cast<double>(state.iterations()));
}
BENCHMARK(parseIntoFrames)->Unit(benchmark::kMillisecond);

} // namespace

// The offline cache round trip of a query result of about 1 MB: encode the
// frames, store them, read the row back and decode it, on a temporary file.
namespace cacheroundtrip {

QList<DataFrame> megabyteOfFrames()
{
    constexpr int rows = 26'000;
    FieldValues time(true);
    FieldValues flow(false);
    FieldValues state(false);
    for (int r = 0; r < rows; ++r) {
        time.appendNumber(1717243200000.0 + 1000.0 * r);
        if (r % 997 == 0)
            flow.appendNull();
        else
            flow.appendNumber(12.5 + (r * 3 % 1000) / 7.0);
        state.appendString(r % 2 ? QStringLiteral("running") : QStringLiteral("idle"));
    }
    return {DataFrame({Field(QStringLiteral("Time"), FieldType::time, time),
                       Field(QStringLiteral("flow"), FieldType::number, flow),
                       Field(QStringLiteral("state"), FieldType::string, state)},
                      QStringLiteral("pump"), QStringLiteral("A"))};
}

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
    static int argc = 1;
    static char name[] = "data_bench";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv); // kept for the run: the database settles on its event loop
    QTemporaryDir dir;
    const QList<DataFrame> frames = megabyteOfFrames();
    const qint64 bytes = DataFrameCodec::encode(frames).size();
    auto db = std::make_unique<KorvoDatabase>(dir.filePath(QStringLiteral("korvo_cache.sqlite")), nullptr);
    settle(db->opened());
    const QString key(64, u'a');
    for (auto _ : state) {
        const QString blob = QString::fromUtf8(DataFrameCodec::encode(frames));
        settle(db->upsertQuery(key, QDateTime::currentDateTime(), blob));
        const auto row = settle(db->query(key));
        benchmark::DoNotOptimize(DataFrameCodec::decode(row->responseBlob.toUtf8()));
    }
    settle(db->close());
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(cacheRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime(); // the worker does half the work

} // namespace cacheroundtrip

BENCHMARK_MAIN();

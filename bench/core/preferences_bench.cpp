// The preference store with a full field-report outbox (20 reports with
// 700 KB pictures, about 19 MB as stored): what another preference write
// costs, and what one outbox write costs on the UI thread and until it is
// on disk.
#include "core/config/preferencestore.h"
#include "features/field_report/data/reportoutboxstore.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <QCoroTask>
#include <benchmark/benchmark.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

QList<OutboxEntry> fullOutbox()
{
    QList<OutboxEntry> out;
    for (int i = 0; i < PrefsReportOutboxStore::capacity; ++i) {
        OutboxEntry e;
        e.reportId = u"report-%1"_s.arg(i);
        e.payload = u"{\"reportId\":\"report-%1\",\"message\":\"%2\"}"_s.arg(i).arg(QString(4000, u'm'));
        e.createdAt = QDateTime::fromSecsSinceEpoch(1'718'182'800 + i, Qt::UTC);
        e.composerSub = u"user"_s;
        e.screenshot = QByteArray(PrefsReportOutboxStore::screenshotLimit, char('a' + i));
        out.append(e);
    }
    return out;
}

QStringList rowsOf(const QList<OutboxEntry> &entries)
{
    QStringList rows;
    for (const OutboxEntry &e : entries)
        rows.append(QString::fromUtf8(e.toJson()));
    return rows;
}

template<typename T>
T run(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

void run(QCoro::Task<> task) { QCoro::waitFor(std::move(task)); }

void waitFlushed(PreferenceStore &store) { QCoro::waitFor(store.flushed()); }

// Arg 1: the outbox kept apart (its own file); 0: inside the INI, as one
// preference value among the others.
void smallWriteWithFullOutbox(benchmark::State &state)
{
    QTemporaryDir dir;
    PreferenceStore store(dir.filePath(u"prefs.ini"_s));
    if (state.range(0) == 1)
        store.keepApart(PrefsReportOutboxStore::key());
    store.setStringList(PrefsReportOutboxStore::key(), rowsOf(fullOutbox()));
    waitFlushed(store);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        store.setBool(u"reduce_motion"_s, on);
    }
}
BENCHMARK(smallWriteWithFullOutbox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One outbox write (an attempt counted on the newest report) on a full
// outbox: Arg 0 the part on the UI thread, Arg 1 until it is on disk.
void outboxWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    auto prefs = std::make_shared<PreferenceStore>(dir.filePath(u"prefs.ini"_s));
    PrefsReportOutboxStore store(prefs);
    for (const OutboxEntry &e : fullOutbox())
        run(store.enqueue(e));
    for (auto _ : state) {
        // The store's own step before it waits for the disk.
        QCoro::Task<> write = store.recordAttempt(u"report-19"_s, u"ReportSubmitFailure(500, terminal: false, x)"_s);
        if (state.range(0) == 1) {
            run(std::move(write));
        } else {
            state.PauseTiming();
            run(std::move(write));
            state.ResumeTiming();
        }
    }
}
BENCHMARK(outboxWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading a full outbox that was written by an earlier run (decoding every row).
void outboxFirstRead(benchmark::State &state)
{
    const QStringList rows = rowsOf(fullOutbox());
    for (auto _ : state)
        benchmark::DoNotOptimize(PrefsReportOutboxStore::readRows(rows));
}
BENCHMARK(outboxFirstRead)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

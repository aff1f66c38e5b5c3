// Reducing a long number field: every reducer in one pass, against a plain
// sum over the same numbers.
#include "grafana_compat/reducers/reducers.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

#include <chrono>

namespace korvo {
namespace {

constexpr int kReducePoints = 1'000'000;

Field reduceBenchField()
{
    QRandomGenerator random(7);
    FieldValues values;
    values.reserve(kReducePoints);
    for (int i = 0; i < kReducePoints; ++i)
        values.appendNumber(random.generateDouble() * 200.0 - 100.0);
    return Field(QStringLiteral("value"), FieldType::number, std::move(values));
}

// Manual time is reduceField's alone; the plain sum runs in the same
// iteration, untimed by the framework, and gives the ratio.
void reduceAllSixMillion(benchmark::State &state)
{
    using Clock = std::chrono::steady_clock;
    const Field field = reduceBenchField();
    const std::span<const double> numbers = field.values().numbers();
    const QList<ReducerID> all{ReducerID::lastNotNull, ReducerID::last, ReducerID::mean,
                               ReducerID::max,         ReducerID::min,  ReducerID::sum};
    double reduceSeconds = 0;
    double sumSeconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        QMap<QString, double> reduced = reduceField(all, field);
        benchmark::DoNotOptimize(reduced);
        const auto t1 = Clock::now();
        double sum = 0;
        for (const double x : numbers)
            sum += x;
        benchmark::DoNotOptimize(sum);
        const auto t2 = Clock::now();
        const double reduceTime = std::chrono::duration<double>(t1 - t0).count();
        reduceSeconds += reduceTime;
        sumSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(reduceTime);
    }
    const double points = static_cast<double>(state.iterations()) * kReducePoints;
    state.counters["ns_per_point"] = reduceSeconds * 1e9 / points;
    state.counters["plain_sum_ns_per_point"] = sumSeconds * 1e9 / points;
    state.counters["ratio_to_plain_sum"] = reduceSeconds / sumSeconds;
}
BENCHMARK(reduceAllSixMillion)->UseManualTime()->Unit(benchmark::kMicrosecond);

// last and lastNotNull alone read only the end of the values.
void reduceEndsMillion(benchmark::State &state)
{
    const Field field = reduceBenchField();
    const QList<ReducerID> ends{ReducerID::last, ReducerID::lastNotNull};
    for (auto _ : state) {
        QMap<QString, double> reduced = reduceField(ends, field);
        benchmark::DoNotOptimize(reduced);
    }
}
BENCHMARK(reduceEndsMillion)->Unit(benchmark::kNanosecond);

} // namespace
} // namespace korvo

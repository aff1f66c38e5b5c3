// Formatting one million values per unit family through the unit's formatter,
// against a shortest std::to_chars loop over the same doubles.
#include "grafana_compat/formats/valueformats.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace {

// Measures what formatting one double costs per unit, with std::to_chars over the same values as
// the yardstick. A row of fbUnits gives the unit and range, fbValues turns it into repeatable
// input, and BM_FormatUnit reports the time per value and its ratio to the yardstick. Both
// benchmarks clock each pass themselves and hand it over through SetIterationTime, so they must
// stay registered with UseManualTime.
constexpr std::size_t fbValueCount = 1'000'000;

// With logScale, lo must be above zero, because fbValues divides by it and scales from it.
struct FbUnit {
    const char *unit;
    double lo;      // values are spread log-uniformly over lo..hi when logScale
    double hi;
    bool logScale;
    bool utc = false;
};

// The benchmark argument is an index into this table, so reordering rows changes what a given
// argument measures. Row 0 also supplies the values for BM_ToCharsShortest.
const FbUnit fbUnits[] = {
    {"short", 1e-3, 1e12, true},        {"amp", 1e-6, 1e3, true},          {"s", 1e-4, 1e8, true},
    {"h", 0.1, 1e5, true},              {"dthms", 0, 1e6, false},          {"percent", 0, 100, false},
    {"celsius", -50, 150, false},       {"dateTimeAsIso", 1.6e12, 1.8e12, false},
    {"dateTimeAsIso", 1.6e12, 1.8e12, false, true},
};

std::vector<double> fbValues(const FbUnit &unit)
{
    // The fixed seed gives a row the same values on every call, so repeated runs stay comparable.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(0.0, 1.0);
    std::vector<double> values(fbValueCount);
    for (double &value : values) {
        const double t = spread(random);
        // The log form gives each decade an equal share: for 1e-3 to 1e12, t = 0.5 gives about
        // 3.2e4, where the linear form would give 5e11.
        value = unit.logScale ? unit.lo * std::pow(unit.hi / unit.lo, t) : unit.lo + (unit.hi - unit.lo) * t;
        // About a quarter of the values in log rows turn negative. Linear rows stay within lo to
        // hi.
        if (unit.logScale && random() % 4 == 0)
            value = -value;
    }
    return values;
}

// Nanoseconds per value of a shortest std::to_chars over `values`, best of three.
double fbToCharsNs(const std::vector<double> &values)
{
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (const double value : values) {
            // The shortest form of a double needs at most 24 characters, so the conversion always
            // fits and its error code needs no check.
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            benchmark::DoNotOptimize(result.ptr);
            // Makes the compiler treat the buffer as read, so the writes to it can't be dropped.
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
        best = std::min(best, spent.count() / static_cast<double>(values.size()));
    }
    return best;
}

void BM_FormatUnit(benchmark::State &state)
{
    const FbUnit &unit = fbUnits[state.range(0)];
    state.SetLabel(std::string(unit.unit) + (unit.utc ? " (utc)" : ""));
    const std::vector<double> values = fbValues(unit);
    // Measured before the timed loop and on the same values, so the ratio compares equal input.
    const double toCharsNs = fbToCharsNs(values);
    const korvo::ValueFormatter format = korvo::getValueFormat(QString::fromLatin1(unit.unit));
    korvo::FormatOptions options;
    if (unit.utc)
        options.timeZone = QStringLiteral("utc");

    double spentNs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const double value : values) {
            korvo::FormattedValue result = format(value, options);
            benchmark::DoNotOptimize(result.text.constData());
        }
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
        spentNs += spent.count();
        // SetIterationTime takes seconds, while spent is in nanoseconds.
        state.SetIterationTime(spent.count() * 1e-9);
    }
    // Ten iterations over the million values count as 10,000,000 formatted values.
    const double formatted = static_cast<double>(state.iterations()) * static_cast<double>(values.size());
    const double nsPerValue = spentNs / formatted;
    state.SetItemsProcessed(static_cast<int64_t>(formatted));
    state.counters["ns_per_value"] = nsPerValue;
    state.counters["to_chars_ns"] = toCharsNs;
    state.counters["ratio_to_chars"] = nsPerValue / toCharsNs;
}
// DenseRange includes its upper end, hence the minus one: nine rows give arguments 0 to 8, and a
// new row is picked up by itself.
BENCHMARK(BM_FormatUnit)
    ->DenseRange(0, static_cast<int>(std::size(fbUnits)) - 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ToCharsShortest(benchmark::State &state)
{
    const std::vector<double> values = fbValues(fbUnits[0]);
    double spentNs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const double value : values) {
            char buffer[32];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            benchmark::DoNotOptimize(result.ptr);
            benchmark::ClobberMemory();
        }
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
        spentNs += spent.count();
        state.SetIterationTime(spent.count() * 1e-9);
    }
    const double converted = static_cast<double>(state.iterations()) * static_cast<double>(values.size());
    state.SetItemsProcessed(static_cast<int64_t>(converted));
    state.counters["ns_per_value"] = spentNs / converted;
}
BENCHMARK(BM_ToCharsShortest)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

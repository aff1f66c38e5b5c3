// Value mappings: a regex mapping compiles its pattern at every evaluation,
// so these time the whole evaluation of one value.
#include "grafana_compat/mappings/valuemappings.h"

#include <benchmark/benchmark.h>

namespace korvo {
namespace {

QList<ValueMapping> mappingBenchRegex(const QString &pattern, const QString &text)
{
    return {ValueMapping::regex(RegexOptions{pattern, MappingResult{text, QStringLiteral("red"), std::nullopt}})};
}

// An ordinary rewrite of a short cell text.
void regexMappingOrdinary(benchmark::State &state)
{
    const QList<ValueMapping> mappings = mappingBenchRegex(QStringLiteral("/^temp(\\d+)$/i"), QStringLiteral("Sensor $1"));
    const QJsonValue value(QStringLiteral("TEMP42"));
    for (auto _ : state)
        benchmark::DoNotOptimize(getValueMappingResult(mappings, value));
}
BENCHMARK(regexMappingOrdinary);

// A catastrophic pattern, (a+)+$ on state.range(0) "a"s and a "b": stopped by
// the match limit, so the mapping does not match.
void regexMappingCatastrophic(benchmark::State &state)
{
    const QList<ValueMapping> mappings = mappingBenchRegex(QStringLiteral("/(a+)+$/"), QStringLiteral("x"));
    const QJsonValue value(QString(state.range(0), u'a') + u'b');
    for (auto _ : state) {
        const auto result = getValueMappingResult(mappings, value);
        if (result)
            state.SkipWithError("the catastrophic pattern matched");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(regexMappingCatastrophic)->Arg(30)->Arg(1000)->Unit(benchmark::kMillisecond);

// (?:a|a){15}$ on state.range(0) "a"s: each start position stays under the
// match limit, all of them together are stopped by the evaluation's budget.
void regexMappingEveryStart(benchmark::State &state)
{
    const QList<ValueMapping> mappings = mappingBenchRegex(QStringLiteral("/(?:a|a){15}$/"), QStringLiteral("x"));
    const QJsonValue value(QString(state.range(0), u'a'));
    for (auto _ : state) {
        const auto result = getValueMappingResult(mappings, value);
        if (result)
            state.SkipWithError("the budget did not stop the search");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(regexMappingEveryStart)->Arg(2000)->Arg(8192)->Unit(benchmark::kMillisecond);

// Value and range mappings, for scale.
void valueAndRangeMapping(benchmark::State &state)
{
    const QList<ValueMapping> mappings{
        ValueMapping::valueToText({{QStringLiteral("1"), MappingResult{QStringLiteral("On"), {}, {}}}}),
        ValueMapping::rangeToText(RangeOptions{MappingResult{QStringLiteral("Low"), {}, {}}, 0.0, 10.0}),
    };
    const QJsonValue value(5.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(getValueMappingResult(mappings, value));
}
BENCHMARK(valueAndRangeMapping);

} // namespace
} // namespace korvo

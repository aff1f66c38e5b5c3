// Per-reading colour work: the active threshold step, a field's colour scale
// per value, and a cached colour name.
#include "grafana_compat/thresholds/thresholds.h"
#include "grafana_compat/theme/korvografanatheme.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// Times three colour lookups: the active threshold step for a value, a field's scale calculator,
// and a colour by name. The first two share these steps and sweep the value by 1.5 from 0 to
// 100.5, which reaches all five steps, the last one from 98 up.
QList<ThresholdStep> colourBenchSteps(bool sorted)
{
    QList<ThresholdStep> steps{{u"green"_s, std::nullopt}, {u"#EAB839"_s, 60.0}, {u"orange"_s, 75.0},
                               {u"red"_s, 90.0}, {u"dark-red"_s, 98.0}};
    // Swapping the first and fourth steps puts red at 90 in front and the step without a value
    // behind 75, so the list is out of order.
    if (!sorted)
        std::swap(steps[0], steps[3]);
    return steps;
}

void BM_ActiveThreshold(benchmark::State &state)
{
    const QList<ThresholdStep> steps = colourBenchSteps(state.range(0) != 0);
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(&getActiveThreshold(steps, value));
        value = value >= 100 ? 0 : value + 1.5;
    }
}
BENCHMARK(BM_ActiveThreshold)->Arg(1)->Arg(0)->ArgName("sorted");

void BM_ScaleCalculatorPerValue(benchmark::State &state)
{
    FieldConfigDefaults config;
    config.thresholds = ThresholdsConfig{ThresholdsMode::absolute, colourBenchSteps(true)};
    const Field field(u"value"_s, FieldType::number, FieldValues(), config);
    // The field holds no samples, only the config. The calculator is built once, so the loop times
    // just its calls.
    const ScaleCalculator calc = getScaleCalculator(field, KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark));
    double value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(calc(value));
        value = value >= 100 ? 0 : value + 1.5;
    }
}
BENCHMARK(BM_ScaleCalculatorPerValue);

void BM_ColorByNameCached(benchmark::State &state)
{
    const auto theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const std::optional<QString> name = u"semi-dark-orange"_s;
    for (auto _ : state)
        benchmark::DoNotOptimize(theme.getColorByName(name));
}
BENCHMARK(BM_ColorByNameCached);

} // namespace
} // namespace korvo

// The bar gauge: the bar values of a panel of 25 long number fields (a
// rebuild on new frames), the shared column widths of its list, and the
// gauge geometry of one bar.
#include "rendering/panels/bargauge/bargaugebars.h"
#include "rendering/panels/bargauge/bargaugevalues.h"
#include "rendering/panels/bargauge/lineargaugeitem.h"

#include "design_system/tokens/fernlotypography.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// Times three stages of the bar gauge: turning frames into bar values, measuring the shared
// columns, and laying out one bar. They work on the same panel and frames, which are built on
// first use and then reused. The later stages compute their inputs through barValues before the
// loop, so only their own step is timed.
constexpr int kBgbFields = 25;
constexpr int kBgbSamples = 10000;

const Panel &bgbPanel()
{
    // Parsed once, then returned by reference. The first threshold has a null value, which makes
    // it the base step below 150.
    static const Panel panel = Panel::fromJson(QJsonDocument::fromJson(R"({"type": "bargauge", "id": 1,
      "title": "Flows", "gridPos": {"h": 8, "w": 12, "x": 0, "y": 0},
      "fieldConfig": {"defaults": {"unit": "suffix:m³/h", "decimals": 0, "min": 0, "max": 600,
        "thresholds": {"mode": "absolute", "steps": [{"color": "blue", "value": null}, {"color": "green", "value": 150}, {"color": "orange", "value": 520}]}},
        "overrides": []},
      "options": {"reduceOptions": {"calcs": ["lastNotNull"]}}})").object());
    return panel;
}

const QList<DataFrame> &bgbFrames()
{
    static const QList<DataFrame> frames = [] {
        QList<Field> fields;
        for (int f = 0; f < kBgbFields; ++f) {
            FieldValues values;
            values.reserve(kBgbSamples);
            // The sine keeps values within 50 to 550, inside the panel's 0 to 600 axis and on both
            // sides of the thresholds at 150 and 520. Adding f shifts each field by one radian, so
            // the bars end at different values: Pump 1 ends near 300 + 250 * sin(9.999), about
            // 164.
            for (int i = 0; i < kBgbSamples; ++i)
                values.appendNumber(300 + 250 * std::sin(0.001 * i + f));
            fields.append(Field(u"Pump %1"_s.arg(f + 1), FieldType::number, values));
        }
        return QList<DataFrame>{DataFrame(fields, std::nullopt, u"A"_s)};
    }();
    return frames;
}

void BM_BargaugeValues25Fields(benchmark::State &state)
{
    const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    for (auto _ : state)
        benchmark::DoNotOptimize(bargauge::barValues(bgbPanel(), bgbFrames(), theme));
}
BENCHMARK(BM_BargaugeValues25Fields)->Unit(benchmark::kMicrosecond);

void BM_BargaugeRowColumns25(benchmark::State &state)
{
    const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const QList<bargauge::BarValue> values = bargauge::barValues(bgbPanel(), bgbFrames(), theme);
    const ds::FernloTypography type = ds::FernloTypography::scaled(1.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(bargauge::rowColumns(values, type.label.font(), type.figure.font(), 600));
}
BENCHMARK(BM_BargaugeRowColumns25)->Unit(benchmark::kMicrosecond);

void BM_BargaugeGaugeGeometry(benchmark::State &state)
{
    const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const bargauge::BarValue value = bargauge::barValues(bgbPanel(), bgbFrames(), theme).first();
    const bargauge::BarAxis axis = bargauge::axisOf(value.config);
    // Ranges and markers are built once, for the first bar's own value, and stay fixed while v
    // moves below.
    const QList<bargauge::BarRange> ranges =
        bargauge::buildRanges(axis.steps, value.value.numeric, 0.3, axis.max, axis.min, theme);
    const QList<double> markers = bargauge::boundaries(axis.steps, axis.max, axis.min);
    double v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(linearGaugeGeometry(QSizeF(400, 22), false, axis.min, axis.max, v, ranges, markers));
        // Sweeps the value in steps of 1 so that iterations don't repeat one bar length. At 600
        // the test is still false, so 601 is drawn too, one step past the axis maximum, before v
        // returns to 0.
        v = v > 600 ? 0 : v + 1;
    }
}
BENCHMARK(BM_BargaugeGaugeGeometry);

} // namespace
} // namespace korvo

// The recorder's mapping: a time-series panel's frames turned into pens, one
// pass over each field's rows. state.range(0) points in all.
#include "rendering/recorder/panbuffer.h"
#include "rendering/recorder/recordermapping.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace korvo {
namespace {

// One frame: a time field and `pens` value fields (each with a min and max
// ribbon when `ribbons`), `rows` rows a minute apart.
DataFrame recorderBenchFrame(qsizetype rows, int pens, bool ribbons)
{
    FieldValues times(true);
    times.reserve(static_cast<std::size_t>(rows));
    for (qsizetype r = 0; r < rows; ++r)
        times.appendNumber(1'700'000'000'000.0 + 60000.0 * static_cast<double>(r));
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    for (int p = 0; p < pens; ++p) {
        FieldValues values;
        FieldValues lows;
        FieldValues highs;
        values.reserve(static_cast<std::size_t>(rows));
        for (qsizetype r = 0; r < rows; ++r) {
            const double v = 50.0 + 20.0 * std::sin(static_cast<double>(r + p * 977) / 300.0);
            values.appendNumber(v);
            if (ribbons) {
                lows.appendNumber(v - 3.0);
                highs.appendNumber(v + 3.0);
            }
        }
        const QString name = u"pen"_s + QString::number(p);
        fields.append(Field(name, FieldType::number, values));
        if (ribbons) {
            fields.append(Field(name + u" min"_s, FieldType::number, lows));
            fields.append(Field(name + u" max"_s, FieldType::number, highs));
        }
    }
    return DataFrame(std::move(fields), std::nullopt, std::nullopt);
}

Panel recorderBenchPanel()
{
    FieldConfigDefaults defaults;
    defaults.unit = u"celsius"_s;
    defaults.thresholds = ThresholdsConfig{ThresholdsMode::absolute, {{u"green"_s, {}}, {u"red"_s, 80.0}}};
    Panel panel;
    panel.type = u"timeseries"_s;
    panel.fieldConfig = FieldConfig{defaults, {}};
    return panel;
}

void recorderBenchMapping(benchmark::State &state, int pens, bool ribbons)
{
    const qsizetype rows = state.range(0) / pens;
    const QList<DataFrame> frames{recorderBenchFrame(rows, pens, ribbons)};
    const Panel panel = recorderBenchPanel();
    const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    const QList<QColor> ramp = recorderPenRamp(ds::FernloPalette::dark());
    for (auto _ : state)
        benchmark::DoNotOptimize(RecorderMapping::fromPanel(panel, frames, theme, ramp, QColor(Qt::white)));
    state.SetItemsProcessed(state.iterations() * rows * pens);
}

// One pen of all the points.
void recorderMappingOnePen(benchmark::State &state) { recorderBenchMapping(state, 1, false); }
BENCHMARK(recorderMappingOnePen)->Arg(166650)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Three pens sharing the points, each with a min/max ribbon.
void recorderMappingThreeRibbonPens(benchmark::State &state) { recorderBenchMapping(state, 3, true); }
BENCHMARK(recorderMappingThreeRibbonPens)->Arg(166650)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A chunk answer as the data service gives it: 258 rows (the chunk and one
// bucket of pad each side) of a time and three value fields.
DataFrame recorderBenchChunk(const PanChunkGeometry &geometry, std::int64_t index)
{
    const PanChunkSpan request = geometry.requestSpan(index);
    const auto rows = static_cast<qsizetype>((request.endMs - request.startMs) / geometry.bucketMs + 1);
    FieldValues times(true);
    for (qsizetype r = 0; r < rows; ++r)
        times.appendNumber(static_cast<double>(request.startMs + r * geometry.bucketMs));
    QList<Field> fields{Field(u"time"_s, FieldType::time, times)};
    for (int p = 0; p < 3; ++p) {
        FieldValues values;
        for (qsizetype r = 0; r < rows; ++r)
            values.appendNumber(static_cast<double>(r + p));
        fields.append(Field(u"pen"_s + QString::number(p), FieldType::number, values));
    }
    return DataFrame(std::move(fields), std::nullopt, std::nullopt);
}

// Adopting one chunk: the pad rows trimmed off, the span covered.
void recorderPanBufferAdopt(benchmark::State &state)
{
    const PanChunkGeometry geometry;
    const QList<DataFrame> answer{recorderBenchChunk(geometry, 7)};
    PanBuffer buffer(geometry);
    for (auto _ : state)
        buffer.adopt(7, answer);
}
BENCHMARK(recorderPanBufferAdopt)->Unit(benchmark::kMicrosecond);

// Stitching state.range(0) adjacent chunks into one set of frames.
void recorderPanBufferStitch(benchmark::State &state)
{
    const PanChunkGeometry geometry;
    PanBuffer buffer(geometry);
    const std::int64_t chunks = state.range(0);
    for (std::int64_t i = 0; i < chunks; ++i)
        buffer.adopt(i, {recorderBenchChunk(geometry, i)});
    for (auto _ : state)
        benchmark::DoNotOptimize(buffer.framesFor(geometry.canonical(0).startMs, geometry.canonical(chunks).startMs));
}
BENCHMARK(recorderPanBufferStitch)->Arg(3)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvo

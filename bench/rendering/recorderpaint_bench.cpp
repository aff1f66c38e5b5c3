// The recorder's painters: 166,650 points (three pens of 55,550, the figure
// uPlot publishes) and 1,000,000 points thinned to the plot's pixel columns
// and painted, cold (a new layout and painter, as when the data arrives) and
// warm (a repaint of the same painter); and a cursor move, which repaints
// the cursor layer alone.
#include "rendering/recorder/recorderdecimate.h"
#include "rendering/recorder/recorderlayout.h"
#include "rendering/recorder/recorderpainter.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace korvo {
namespace {

constexpr QSize kRbSize(1600, 600);

// The device-pixel ratio: 1, or RECORDER_BENCH_DPR (to compare pictures at another ratio).
double rbRatio()
{
    bool ok = false;
    const double dpr = qEnvironmentVariable("RECORDER_BENCH_DPR").toDouble(&ok);
    return ok && dpr > 0 ? dpr : 1;
}

QImage rbImage()
{
    const double dpr = rbRatio();
    QImage image(QSize(qRound(kRbSize.width() * dpr), qRound(kRbSize.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}
constexpr std::int64_t kRbT0 = 1'700'000'000'000;

// Noise from a 32-bit xorshift generator: four uniform draws summed and
// centred, standard deviation 1.5. bench/recorder-uplot/series.js draws the
// same values for uPlot.
struct RbNoise {
    std::uint32_t x;
    double operator()()
    {
        double sum = 0;
        for (int k = 0; k < 4; ++k) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            sum += double(x) / 4294967296.0;
        }
        return (sum - 2) * 1.5 * std::sqrt(3.0);
    }
};

// A pen of `n` samples a second apart: a slow wave with noise and a few gaps.
RecorderSeries rbPen(std::size_t n, QColor color, unsigned seed)
{
    RbNoise noise{0x9e3779b9u ^ (seed * 0x85ebca6bu)};
    std::vector<RecorderPoint> points(n);
    for (std::size_t i = 0; i < n; ++i) {
        points[i].timeMs = kRbT0 + std::int64_t(i) * 1000;
        if (i % 20'000 < 50)
            continue; // a gap
        points[i].value = 50 + 30 * std::sin(double(i) / 5000.0 + seed) + noise();
    }
    RecorderSeries pen;
    pen.label = QStringLiteral("Pen %1").arg(seed);
    pen.seriesShort = pen.label;
    pen.points = RecorderPoints(std::move(points));
    pen.color = color;
    pen.lastColor = color;
    pen.lastText = QStringLiteral("50.0");
    pen.format = [](double v, int d) { return QString::number(v, 'f', d); };
    return pen;
}

QList<RecorderSeries> rbPens(std::size_t total, int count)
{
    const QColor colors[] = {QColor(0x00, 0xCF, 0xF4), QColor(0x3F, 0xB6, 0xA8), QColor(0x7C, 0x93, 0xA6)};
    QList<RecorderSeries> pens;
    for (int k = 0; k < count; ++k)
        pens.append(rbPen(total / std::size_t(count), colors[k % 3], unsigned(k + 1)));
    return pens;
}

RecorderPainterInputs rbInputs(const QList<RecorderSeries> &pens)
{
    RecorderPainterInputs in;
    in.series = pens;
    in.style = RecorderStyle::of(ds::AppearanceMode::dark);
    in.devicePixelRatio = rbRatio();
    RecorderLayout::Input input;
    input.size = kRbSize;
    input.labelFont = in.style.tickLabel.font;
    in.layout = RecorderLayout::of(pens, input);
    return in;
}

void rbPaint(const RecorderPainter &painter, QImage &image)
{
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.paint(p);
}

void rbCold(benchmark::State &state, std::size_t total, int count)
{
    const QList<RecorderSeries> pens = rbPens(total, count);
    QImage image = rbImage();
    for (auto _ : state) {
        const RecorderPainter painter(rbInputs(pens));
        rbPaint(painter, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(total);
}

// With RECORDER_BENCH_PNG_DIR set, the warm runs write their picture there
// (recorder-<points>.png), to compare the pixels of two builds.
void rbWarm(benchmark::State &state, std::size_t total, int count)
{
    const QList<RecorderSeries> pens = rbPens(total, count);
    const RecorderPainter painter(rbInputs(pens));
    QImage image = rbImage();
    for (auto _ : state) {
        rbPaint(painter, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(total);
    const QString dir = qEnvironmentVariable("RECORDER_BENCH_PNG_DIR");
    if (!dir.isEmpty())
        image.save(QStringLiteral("%1/recorder-%2.png").arg(dir).arg(total));
}

void BM_RecorderPaint166650Cold(benchmark::State &state) { rbCold(state, 166'650, 3); }
void BM_RecorderPaint166650Warm(benchmark::State &state) { rbWarm(state, 166'650, 3); }
void BM_RecorderPaint1MCold(benchmark::State &state) { rbCold(state, 1'000'000, 1); }
void BM_RecorderPaint1MWarm(benchmark::State &state) { rbWarm(state, 1'000'000, 1); }
BENCHMARK(BM_RecorderPaint166650Cold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorderPaint166650Warm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorderPaint1MCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecorderPaint1MWarm)->Unit(benchmark::kMillisecond);

// The thinning alone: one pen of 1,000,000 samples to the plot's columns.
void BM_RecorderDecimate1M(benchmark::State &state)
{
    const RecorderSeries pen = rbPen(1'000'000, QColor(0x00, 0xCF, 0xF4), 1);
    const std::span<const RecorderPoint> points = pen.points.span();
    struct Source {
        std::span<const RecorderPoint> points;
        [[nodiscard]] std::size_t size() const { return points.size(); }
        [[nodiscard]] double timeMs(std::uint32_t i) const { return double(points[i].timeMs); }
        [[nodiscard]] bool usable(std::uint32_t i) const { return points[i].hasValue(); }
        [[nodiscard]] double low(std::uint32_t i) const { return points[i].value; }
        [[nodiscard]] double high(std::uint32_t i) const { return points[i].value; }
        [[nodiscard]] bool breakBefore(std::uint32_t) const { return false; }
    };
    const RecorderColumns columns{double(points.front().timeMs), double(points.back().timeMs), 56, 1524, 1};
    for (auto _ : state) {
        const RecorderDecimation kept = decimateToColumns(Source{points}, columns);
        benchmark::DoNotOptimize(kept.indices.data());
    }
}
BENCHMARK(BM_RecorderDecimate1M)->Unit(benchmark::kMillisecond);

// The yardstick for the thinning: the same samples' lowest and highest value
// per column in one plain pass, nothing else kept.
void BM_RecorderPlainMinMax1M(benchmark::State &state)
{
    const RecorderSeries pen = rbPen(1'000'000, QColor(0x00, 0xCF, 0xF4), 1);
    const std::span<const RecorderPoint> points = pen.points.span();
    const RecorderColumns columns{double(points.front().timeMs), double(points.back().timeMs), 56, 1524, 1};
    const auto count = std::size_t(columns.count()) + 2;
    std::vector<double> low(count), high(count);
    for (auto _ : state) {
        std::fill(low.begin(), low.end(), std::numeric_limits<double>::infinity());
        std::fill(high.begin(), high.end(), -std::numeric_limits<double>::infinity());
        for (const RecorderPoint &p : points) {
            if (!p.hasValue())
                continue;
            const auto column = std::size_t(columns.columnOfX(columns.xOfMs(double(p.timeMs))) + 1);
            low[column] = std::min(low[column], p.value);
            high[column] = std::max(high[column], p.value);
        }
        benchmark::DoNotOptimize(low.data());
        benchmark::DoNotOptimize(high.data());
    }
}
BENCHMARK(BM_RecorderPlainMinMax1M)->Unit(benchmark::kMillisecond);

// A cursor move: a new cursor-layer painter and its repaint, the base untouched.
void BM_RecorderCursorMove(benchmark::State &state)
{
    const QList<RecorderSeries> pens = rbPens(166'650, 3);
    RecorderPainterInputs in = rbInputs(pens);
    in.overlayOnly = true;
    in.drawPenTip = false;
    const RecorderPainter base(rbInputs(pens));
    QImage image = rbImage();
    std::int64_t step = 0;
    for (auto _ : state) {
        in.cursorTimeMs = kRbT0 + (step++ % 50'000) * 1000;
        const RecorderPainter overlay(in);
        benchmark::DoNotOptimize(overlay.shouldRepaint(base));
        rbPaint(overlay, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_RecorderCursorMove)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace korvo

// The health trace painted per frame: 2,000 px wide, about 2,000 path
// segments (a complex every 48 px), with halos. "Changing" repaints inputs
// that differ every frame (the halos are blurred again); "Unchanged" repaints
// the same trace, which reuses the blurred halos.
#include "design_system/painters/glowlayer.h"
#include "design_system/painters/lumolinepainter.h"
#include "design_system/painters/lumotracepainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace korvo::ds;

namespace {

// The 2,000 px width matches the 2,000 s span in traceInputs(), so one second of samples covers
// one pixel. Change the two together or the 48 px spacing no longer holds.
const QSizeF kSize(2000, 160);

LumoTracePainter::Inputs traceInputs()
{
    const QDateTime from = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
    QList<HealthSample> samples;
    // A worsening every 48 px: 41 complexes of 48 segments plus the live beat.
    for (int i = 0; i < 41; ++i) {
        // Each pass adds a healthy sample and 14 s later a worse one, so times only rise. For i =
        // 40 they fall at 1930 s and 1944 s, still inside the 2,000 s window. Every third pass,
        // from i = 0, gives a warning and the others an alarm.
        samples << HealthSample{from.addSecs(i * 48 + 10), HealthSampleLevel::healthy};
        samples << HealthSample{from.addSecs(i * 48 + 24),
                                i % 3 == 0 ? HealthSampleLevel::warning : HealthSampleLevel::alarm};
    }
    LumoTracePainter::Inputs in;
    in.samples = HealthSampleSeries(std::move(samples));
    in.from = from;
    in.to = from.addSecs(2000);
    in.palette = {QColor(0xFF00CFF4), QColor(0xFFC6EFFC), QColor(0xFFD63528), QColor(0xFFFFC53D),
                  QColor(0xFF22C55E), QColor(0xFF66707A)};
    in.live = true;
    in.glow = true;
    in.complexWidth = 48;
    return in;
}

void BM_TraceGeometry(benchmark::State &state)
{
    const LumoTracePainter painter(traceInputs());
    for (auto _ : state)
        benchmark::DoNotOptimize(painter.frame(kSize));
}
BENCHMARK(BM_TraceGeometry)->Unit(benchmark::kMicrosecond);

void BM_TracePaintChanging(benchmark::State &state)
{
    QImage target(kSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    // Kept outside the loop so that it lives across frames, as in the unchanged case; only the
    // inputs then differ between the two.
    GlowLayer glow;
    LumoTracePainter::Inputs in = traceInputs();
    int frame = 0;
    for (auto _ : state) {
        // Steps through 0.00 to 0.99 and wraps at frame 100, so no two consecutive frames share a
        // value.
        in.mute = (frame++ % 100) / 100.0;
        target.fill(Qt::black);
        QPainter p(&target);
        LumoTracePainter(in).paint(p, kSize, &glow);
    }
}
BENCHMARK(BM_TracePaintChanging)->Unit(benchmark::kMillisecond);

void BM_TracePaintUnchanged(benchmark::State &state)
{
    QImage target(kSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    GlowLayer glow;
    // Built once, so the loop times neither the inputs nor the painter's construction.
    const LumoTracePainter painter(traceInputs());
    for (auto _ : state) {
        target.fill(Qt::black);
        QPainter p(&target);
        painter.paint(p, kSize, &glow);
    }
}
BENCHMARK(BM_TracePaintUnchanged)->Unit(benchmark::kMillisecond);

void BM_LinePaintWithGlow(benchmark::State &state)
{
    QImage target(kSize.toSize(), QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        target.fill(Qt::black);
        QPainter p(&target);
        // The last value changes each frame as in the trace benchmark, but no GlowLayer is passed
        // here.
        LumoLinePainter({0.8, 6, QColor(0xFF00CFF4), 6, (frame++ % 100) / 100.0}).paint(p, kSize);
    }
}
BENCHMARK(BM_LinePaintWithGlow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the application object, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The instrument band and the radial gauge.
//
// The instrument band on a 400-px tile (comfortable measures, six bands,
// five boundary marks). A glide step is what the band does on each frame
// of a pointer glide: the pointer's frame for the shown value, placed in
// its small box, compared with what the box shows; the track is left alone.
// A full repaint is what a new reading on another band costs: the track's
// frame (segment shapes cut to the rounded track, marks, pegs) and its
// paint, then the pointer's. Counters: per-glide repaints of the track and
// the pointer box over a 250 ms glide at 60 frames a second, and the pixels
// each kind of paint touches.
#include "design_system/components/instruments/instrumentbanditem.h"
#include "design_system/components/instruments/korvogaugepainter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <limits>

using namespace korvo::ds;

namespace {

const QSizeF kBandSize(400, 14);

InstrumentBandPainter benchBand(double value, double display)
{
    const double inf = std::numeric_limits<double>::infinity();
    const QList<InstrumentSegment> segments = {
        {{-inf, 10, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm},
        {{10, 25, QColor(0xFF, 0xC5, 0x3D)}, InstrumentFamily::warning},
        {{25, 50, QColor(0x22, 0xC5, 0x5E)}, InstrumentFamily::neutral},
        {{50, 75, QColor(0x22, 0xC5, 0x5E)}, InstrumentFamily::neutral},
        {{75, 90, QColor(0xFF, 0xC5, 0x3D)}, InstrumentFamily::warning},
        {{90, inf, QColor(0xD6, 0x35, 0x28)}, InstrumentFamily::alarm}};
    return InstrumentBandPainter(0.0, 100.0, segments, 4, value, display, InstrumentBandGeometry::tileComfortable(),
                                 InstrumentBandPalette::of(FernloColors::dark(),
                                                           FernloDataViz::forAppearance(AppearanceMode::dark)),
                                 false);
}

// The pointer's frame in its own box, as the band's pointer item keeps it.
InstrumentBandPointerFrame benchLocalPointer(const InstrumentBandPainter &band)
{
    InstrumentBandPointerFrame frame = *band.pointerFrame(kBandSize);
    const double left = *band.pointerX(kBandSize) - InstrumentBandPointerItem::reach(band.geometry());
    frame.keyline.translate(-left, 0);
    frame.pointer.translate(-left, 0);
    frame.caret.translate(-left, 0);
    return frame;
}

void BM_BandGlideStep(benchmark::State &state)
{
    const InstrumentBandPainter target = benchBand(80, 30);
    InstrumentBandPointerFrame shown = benchLocalPointer(target);
    int frame = 0;
    for (auto _ : state) {
        const double display = 30 + (frame++ % 16) * (50.0 / 16);
        const InstrumentBandPainter step = target.withDisplayValue(display);
        benchmark::DoNotOptimize(step.shouldRepaintTrack(target));
        const InstrumentBandPointerFrame local = benchLocalPointer(step);
        benchmark::DoNotOptimize(local == shown);
        shown = local;
    }

    // One glide from 30 to 80: 16 frames; which of them repaint what.
    int trackRepaints = 0;
    int pointerRepaints = 0;
    InstrumentBandPointerFrame last = benchLocalPointer(target);
    for (int i = 1; i <= 16; ++i) {
        const InstrumentBandPainter step = target.withDisplayValue(30 + i * (50.0 / 16));
        trackRepaints += step.shouldRepaintTrack(target) ? 1 : 0;
        const InstrumentBandPointerFrame local = benchLocalPointer(step);
        pointerRepaints += local == last ? 0 : 1;
        last = local;
    }
    state.counters["track_repaints_per_glide"] = trackRepaints;
    state.counters["pointer_repaints_per_glide"] = pointerRepaints;
    state.counters["pixels_painted"] = 0;
}
BENCHMARK(BM_BandGlideStep)->Unit(benchmark::kMicrosecond);

void BM_BandPointerRepaint(benchmark::State &state)
{
    // At the band's ends the pointer box repaints (its caret is held in).
    const InstrumentBandPainter band = benchBand(80, 80);
    const double reach = InstrumentBandPointerItem::reach(band.geometry());
    QImage target(QSize(int(2 * reach), int(kBandSize.height())), QImage::Format_ARGB32_Premultiplied);
    const InstrumentBandPointerFrame local = benchLocalPointer(band);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter p(&target);
        InstrumentBandPainter::paintPointer(p, local);
    }
    state.counters["pixels_painted"] = double(target.width()) * target.height();
}
BENCHMARK(BM_BandPointerRepaint)->Unit(benchmark::kMicrosecond);

void BM_BandFullRepaint(benchmark::State &state)
{
    const QPointF margin = InstrumentBandTrackItem::margin(InstrumentBandGeometry::tileComfortable());
    QImage track(QSize(int(kBandSize.width() + 2 * margin.x()), int(kBandSize.height() + 2 * margin.y())),
                 QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        // A new reading each time: the frame is computed again.
        const double value = 76 + (frame++ % 13);
        const InstrumentBandPainter band = benchBand(value, value);
        const InstrumentBandTrackFrame trackFrame = band.trackFrame(kBandSize);
        track.fill(Qt::transparent);
        QPainter p(&track);
        p.translate(margin);
        InstrumentBandPainter::paintTrack(p, trackFrame);
        InstrumentBandPainter::paintPointer(p, *band.pointerFrame(kBandSize));
    }
    state.counters["pixels_painted"] = double(track.width()) * track.height();
}
BENCHMARK(BM_BandFullRepaint)->Unit(benchmark::kMicrosecond);

void BM_BandTrackFrame(benchmark::State &state)
{
    const InstrumentBandPainter band = benchBand(82, 82);
    for (auto _ : state)
        benchmark::DoNotOptimize(band.trackFrame(kBandSize));
}
BENCHMARK(BM_BandTrackFrame)->Unit(benchmark::kMicrosecond);

// An l gauge (180 px) with three bands, a value and a unit.
KorvoGaugeInputs benchGaugeInputs(double value)
{
    KorvoGaugeInputs inputs;
    inputs.value = value;
    inputs.valueText = QString::number(value);
    inputs.unit = QStringLiteral(" bar");
    inputs.bands = {{0, 60, QColor(0x22, 0xC5, 0x5E)}, {60, 85, QColor(0xFF, 0xC5, 0x3D)},
                    {85, 100, QColor(0xD6, 0x35, 0x28)}};
    inputs.color = QColor(0x22, 0xC5, 0x5E);
    inputs.size = KorvoGaugeSize::l;
    return inputs;
}

// A whole gauge frame: what a new reading costs. The face (ring geometry,
// texts laid out, end labels) is built and painted, then the value arc.
// The measured heights come from the cache, as they do while the text and
// theme stay.
void BM_GaugeFramePaint(benchmark::State &state)
{
    const KorvoGaugeTheme theme;
    const TextEnvironment environment{QFont(QStringLiteral("Inter")), false};
    GaugeMeasureCache cache;
    const KorvoGaugeInputs inputs = benchGaugeInputs(42);
    const GaugeMeasureKey key{environment.ambientFont, false, theme.type.figureLarge, theme.type.micro, 1.0,
                              inputs.size, inputs.state, inputs.valueText, inputs.unit};
    QImage target(QSize(180, 180), QImage::Format_ARGB32_Premultiplied);
    int frame = 0;
    for (auto _ : state) {
        KorvoGaugeInputs next = inputs;
        next.value = 30 + (frame++ % 40);
        const KorvoGaugeFace face = gaugeFaceFor(next, theme, environment, cache.measure(key), QSizeF(180, 180));
        target.fill(Qt::transparent);
        QPainter p(&target);
        paintGaugeFace(p, face);
        paintGaugeArc(p, *gaugeValueArc(next.value, 0, 100, face.effectiveState, 90, face.colors.arc),
                      face.ringBox.center());
    }
    state.counters["pixels_painted"] = double(target.width()) * target.height();
}
BENCHMARK(BM_GaugeFramePaint)->Unit(benchmark::kMicrosecond);

// One frame of a value glide: the arc item's texture only (the face is
// left as it was): the arc for the shown value, cleared and stroked.
void BM_GaugeGlideStep(benchmark::State &state)
{
    QImage arcTexture(QSize(180, 180), QImage::Format_ARGB32_Premultiplied);
    const QColor arcColor(0x22, 0xC5, 0x5E);
    int frame = 0;
    for (auto _ : state) {
        const double shown = 30 + (frame++ % 16) * (50.0 / 16);
        const std::optional<GaugeArc> arc = gaugeValueArc(shown, 0, 100, GaugeState::normal, 90, arcColor);
        arcTexture.fill(Qt::transparent);
        QPainter p(&arcTexture);
        p.setRenderHint(QPainter::Antialiasing);
        paintGaugeArc(p, *arc, QPointF(90, 90));
    }
    state.counters["pixels_painted"] = double(arcTexture.width()) * arcTexture.height();
}
BENCHMARK(BM_GaugeGlideStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

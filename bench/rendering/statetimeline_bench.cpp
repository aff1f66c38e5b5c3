// The state timeline: lanes built from a long frame, and painting a lane of
// 100,000 transitions, which the painter decimates to the pixel width.
#include "rendering/panels/statetimeline/statetimelinepainter.h"

#include "design_system/tokens/fernlotypography.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QJsonDocument>
#include <QPainter>

#include <random>

namespace korvo {
namespace {

using namespace Qt::StringLiterals;

// Sets both the number of segments in the painted lane and the number of rows in the frame that
// the lane-building benchmark reads. The 100k in the benchmark names is plain text and does not
// follow it.
constexpr int kStbTransitions = 100000;

// 100,000 states of five colours (all five families' cases) over the window.
StateTimelineLanes stbLanes()
{
    // Colour and family are stored as a pair so that one random pick sets both, and a segment
    // can't get the alarm colour with another family.
    const QList<std::pair<QColor, SafetyFamily>> palette{{QColor(0x73, 0xBF, 0x69), SafetyFamily::neutral},
                                                         {QColor(0x5B, 0x9B, 0xFF), SafetyFamily::neutral},
                                                         {QColor(0xFF, 0xC5, 0x3D), SafetyFamily::warning},
                                                         {QColor(0xD6, 0x35, 0x28), SafetyFamily::alarm},
                                                         {QColor(0x8A, 0x8A, 0x8A), SafetyFamily::neutral}};
    // The fixed seed repeats the same lane on each run, so timings can be compared. The standard
    // fixes the engine's sequence but not the distributions' output, so another standard library
    // may give other lengths and picks.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> pick(0, static_cast<int>(palette.size()) - 1);
    // The rate 1/36 gives a mean length of 36, so the lane ends near 100,000 * 36 = 3,600,000. On
    // a 1000 px plot that is about 100 segments to each device pixel column at ratio 1, and about
    // 50 at ratio 2.
    std::exponential_distribution<double> gap(1.0 / 36.0);
    StateTimelineLane lane{u"Filter 1"_s, {}};
    double t = 0;
    for (int i = 0; i < kStbTransitions; ++i) {
        const double length = gap(random);
        // Segments touch without gaps or overlap: with t = 100 and length = 40 this one covers 100
        // to 140, and the next starts at 140. Picks are independent, so about one neighbour in
        // five repeats the colour before it.
        StateTimelineSegment s;
        s.from = t;
        s.to = t + length;
        const auto &[color, family] = palette[pick(random)];
        s.color = color;
        s.family = family;
        s.text = u"State"_s;
        lane.segments.append(s);
        t += length;
    }
    // The list is const behind a shared pointer, so painters can hold the same 100,000 segments
    // without copying them.
    return std::make_shared<const QList<StateTimelineLane>>(QList<StateTimelineLane>{lane});
}

StateTimelinePainter stbPainter(double dpr)
{
    // Built on the first call and kept for the life of the program, so every painter at every
    // ratio draws the same lane and later calls don't pay for generating it.
    static const StateTimelineLanes lanes = stbLanes();
    const ds::FernloTypography type = ds::FernloTypography::scaled(1.0);
    StateTimelinePainterInputs in;
    in.devicePixelRatio = dpr;
    in.lanes = lanes;
    in.windowStart = 0;
    // Ending the window where the last segment ends puts the whole lane in view, so no segment is
    // left out of the decimation. last() needs a lane that isn't empty.
    in.windowEnd = lanes->at(0).segments.last().to;
    in.labelStyle = StateTimelineTextStyle{type.micro.font(), QColor(0x9D, 0xAA, 0xB6)};
    in.cellTextStyle = StateTimelineTextStyle{type.labelStrong.font(), QColor()};
    return StateTimelinePainter(in);
}

// A 1000 px plot beside the 64 px label column.
const QSizeF kStbSize(1064, 48);

QImage stbImage(double dpr)
{
    // The buffer is sized in device pixels: ratio 1 gives 1064 x 48 and ratio 2 gives 2128 x 96.
    // Setting the ratio on the image then lets the painter keep drawing in logical units, so the
    // same ratio must go to stbPainter.
    QImage image(QSize(qRound(kStbSize.width() * dpr), qRound(kStbSize.height() * dpr)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    return image;
}

// Decimating the lane to the plot's device pixels (what a new size or new lanes cost).
void BM_StateTimelineGeometry100k(benchmark::State &state)
{
    const double dpr = static_cast<double>(state.range(0));
    const StateTimelinePainter painter = stbPainter(dpr);
    // Declared outside the loop so that the count of the last iteration can be reported as a
    // counter once timing ends.
    std::size_t shapes = 0;
    for (auto _ : state) {
        const StateTimelineGeometry g = painter.geometry(kStbSize);
        shapes = static_cast<std::size_t>(g.bars.size() + g.columns.size());
        benchmark::DoNotOptimize(shapes);
    }
    state.counters["shapes"] = static_cast<double>(shapes);
}
BENCHMARK(BM_StateTimelineGeometry100k)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One paint from the cached geometry (what a plain repaint costs).
void BM_StateTimelinePaintCached100k(benchmark::State &state)
{
    const double dpr = static_cast<double>(state.range(0));
    const StateTimelinePainter painter = stbPainter(dpr);
    // Computed once before the loop, so the timing leaves decimation out. It holds only for this
    // size and ratio, which the image below shares.
    const StateTimelineGeometry g = painter.geometry(kStbSize);
    QImage image = stbImage(dpr);
    for (auto _ : state) {
        // Clearing is part of the timed work. Without it, translucent edges would build up over
        // the picture of the iteration before.
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, g);
    }
}
BENCHMARK(BM_StateTimelinePaintCached100k)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Decimation and paint together, with a fresh painter each time (text caches cold).
void BM_StateTimelinePaintFresh100k(benchmark::State &state)
{
    const double dpr = static_cast<double>(state.range(0));
    QImage image = stbImage(dpr);
    for (auto _ : state) {
        // Making the painter inside the loop keeps anything it caches from carrying over to the
        // next iteration. The cost of its typography and inputs is therefore timed too, while the
        // image is reused.
        const StateTimelinePainter painter = stbPainter(dpr);
        image.fill(Qt::transparent);
        QPainter p(&image);
        painter.paint(p, kStbSize);
    }
}
BENCHMARK(BM_StateTimelinePaintFresh100k)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Building the lanes of a 100,000-row frame of mapped states (a rebuild on new frames).
void BM_StateTimelineLanes100k(benchmark::State &state)
{
    FieldValues times(true);
    FieldValues states;
    std::mt19937 random(5);
    // The range 0 to 3 matches the four value mappings in the panel below, so every row finds a
    // text and a colour. Widen both together.
    std::uniform_int_distribution<int> pick(0, 3);
    for (int i = 0; i < kStbTransitions; ++i) {
        // One row a second: the last stamp is 1.8e12 + 99,999,000, so the 1.8e12 + 1e8 passed to
        // the builder lies one step after the last row.
        times.appendNumber(1.8e12 + i * 1000.0);
        states.appendNumber(pick(random));
    }
    const DataFrame frame({Field(u"time"_s, FieldType::time, times), Field(u"state"_s, FieldType::number, states)},
                          std::nullopt, std::nullopt);
    // Parsed before the loop, so JSON reading is not part of the measured time.
    const Panel panel = Panel::fromJson(QJsonDocument::fromJson(R"({"type": "state-timeline", "id": 1, "gridPos": {"h": 5, "w": 24, "x": 0, "y": 0},
        "fieldConfig": {"defaults": {"mappings": [{"type": "value", "options": {
          "0": {"text": "Standby", "color": "text"}, "1": {"text": "Filtering", "color": "green"},
          "2": {"text": "Backwash", "color": "blue"}, "3": {"text": "Fault", "color": "red"}}}]}, "overrides": []}})")
                                                    .object());
    const KorvoGrafanaTheme theme = KorvoGrafanaTheme::forAppearance(ds::AppearanceMode::dark);
    for (auto _ : state) {
        const QList<StateTimelineLane> lanes = buildStateTimelineLanes(frame, panel, theme, 1.8e12 + 1e8, true,
                                                                       ds::FernloColors::dark(), false);
        benchmark::DoNotOptimize(lanes.size());
    }
}
BENCHMARK(BM_StateTimelineLanes100k)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace korvo

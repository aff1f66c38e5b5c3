#include "design_system/painters/lumotraceitem.h"
#include "design_system/painters/lumotracepainter.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace korvo::ds {
void PrintTo(const TraceStamp &s, std::ostream *os)
{
    *os << (s.severity == TraceStampSeverity::alarm ? "alarm@" : "warning@") << s.position;
}
} // namespace korvo::ds

using namespace Qt::StringLiterals;
using namespace korvo::ds;
using L = HealthSampleLevel;
using S = TraceStampSeverity;

namespace {

const QDateTime kFrom = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);
const QDateTime kTo = kFrom.addSecs(1000);

HealthSample at(double seconds, L level)
{
    return {kFrom.addMSecs(qint64(seconds * 1000)), level};
}

QList<TraceStamp> stamps(const QList<HealthSample> &samples, double width = 1000,
                         const QDateTime &from = kFrom, const QDateTime &to = kTo)
{
    return LumoTracePainter::computeStamps(samples, from, to, width);
}

LumoTracePalette palette()
{
    return {QColor(0, 200, 240), QColor(200, 240, 250), QColor(220, 40, 40), QColor(255, 200, 60),
            QColor(30, 200, 90), QColor(100, 110, 120)};
}

LumoTracePainter::Inputs inputs(QList<HealthSample> samples)
{
    LumoTracePainter::Inputs in;
    in.samples = HealthSampleSeries(std::move(samples));
    in.from = kFrom;
    in.to = kTo;
    in.palette = palette();
    in.live = true;
    in.complexWidth = 40;
    return in;
}

const QList<HealthSample> kWorsening = {at(0, L::healthy), at(300, L::warning), at(400, L::healthy),
                                        at(700, L::alarm)};

} // namespace

TEST(LumoTracePainterTest, StampsMarkWhereHealthGotWorse)
{
    // Alarm, alarm: nothing got worse.
    EXPECT_TRUE(stamps({at(100, L::alarm), at(200, L::alarm)}).isEmpty());
    // Warning, healthy, warning: one warning stamp at the third sample.
    EXPECT_EQ(stamps({at(100, L::warning), at(200, L::healthy), at(500, L::warning)}),
              (QList<TraceStamp>{{0.5, S::warning}}));
    // Unknown ranks with healthy; the first sample never stamps.
    EXPECT_EQ(stamps({at(100, L::alarm), at(200, L::unknown), at(300, L::healthy), at(400, L::warning)}),
              (QList<TraceStamp>{{0.4, S::warning}}));
    EXPECT_TRUE(stamps({at(100, L::alarm)}).isEmpty());
}

TEST(LumoTracePainterTest, CloseStampsClusterToTheWorstAtItsOwnPosition)
{
    // Healthy, then warning and alarm 10 px apart in a 1000 px box: one alarm at the alarm.
    EXPECT_EQ(stamps({at(0, L::healthy), at(500, L::warning), at(510, L::alarm)}),
              (QList<TraceStamp>{{0.51, S::alarm}}));
    // A cluster of warnings keeps the first member's position.
    EXPECT_EQ(stamps({at(0, L::healthy), at(500, L::warning), at(505, L::healthy), at(520, L::warning)}),
              (QList<TraceStamp>{{0.5, S::warning}}));
    // Gaps of 32 px or more keep stamps apart; the chain compares with the last member.
    EXPECT_EQ(stamps({at(0, L::healthy), at(100, L::warning), at(110, L::healthy), at(125, L::warning),
                      at(130, L::healthy), at(150, L::warning), at(160, L::healthy), at(182, L::alarm)}),
              (QList<TraceStamp>{{0.1, S::warning}, {0.182, S::alarm}}));
    // Without a width the raw stamps come back unclustered.
    EXPECT_EQ(stamps({at(0, L::healthy), at(500, L::warning), at(510, L::alarm)}, 0),
              (QList<TraceStamp>{{0.5, S::warning}, {0.51, S::alarm}}));
}

TEST(LumoTracePainterTest, StampsOutsideTheWindowClampAndEmptyWindowsGiveNone)
{
    EXPECT_EQ(stamps({at(-50, L::healthy), at(-20, L::alarm), at(1200, L::healthy), at(1300, L::warning)}),
              (QList<TraceStamp>{{0, S::alarm}, {1, S::warning}}));
    EXPECT_TRUE(stamps(kWorsening, 1000, kFrom, kFrom).isEmpty());
    EXPECT_TRUE(stamps(kWorsening, 1000, kTo, kFrom).isEmpty());
}

TEST(LumoTracePainterTest, HeartbeatShape)
{
    EXPECT_DOUBLE_EQ(LumoTracePainter::complexY(0.05), 0);
    EXPECT_NEAR(LumoTracePainter::complexY(0.16), 0.15, 1e-12); // P wave top
    EXPECT_NEAR(LumoTracePainter::complexY(0.33), -0.1, 1e-12); // Q dip
    EXPECT_NEAR(LumoTracePainter::complexY(0.36), 1.0, 1e-12);  // R peak
    EXPECT_NEAR(LumoTracePainter::complexY(0.39), -0.25, 1e-12); // S trough
    EXPECT_NEAR(LumoTracePainter::complexY(0.42), 0, 1e-12);
    EXPECT_NEAR(LumoTracePainter::complexY(0.65), 0.3, 1e-12); // T wave top
    EXPECT_DOUBLE_EQ(LumoTracePainter::complexY(1.0), 0);

    const QPainterPath small = LumoTracePainter::complexPath(10, 5, 50, 20);
    EXPECT_EQ(small.elementCount(), 25); // at least 24 segments
    EXPECT_EQ(LumoTracePainter::complexPath(0, 1000, 50, 20).elementCount(), 401);
    EXPECT_EQ(small.elementAt(0).x, 10);
    EXPECT_EQ(small.elementAt(24).x, 15);
}

TEST(LumoTracePainterTest, FrameOfAGlowingLiveTrace)
{
    auto in = inputs(kWorsening);
    in.glow = true;
    in.complexWidth = 50; // 50 segments: the R peak falls on a point
    const LumoTraceFrame f = LumoTracePainter(in).frame(QSizeF(1000, 100));
    // Baseline and live beat, then one warning and one alarm complex.
    ASSERT_EQ(f.strokes.size(), 4);
    EXPECT_EQ(f.strokes[0].color, palette().core); // glow draws the base in the core colour
    EXPECT_EQ(f.strokes[1].path.elementAt(0).x, 1000 - 50 - 6);
    EXPECT_EQ(f.strokes[2].color, palette().warning);
    EXPECT_EQ(f.strokes[3].color, palette().alarm);
    EXPECT_DOUBLE_EQ(f.strokes[2].path.elementAt(0).x, 300 - 25);
    // The alarm complex peaks at 0.9 × (mid − 4) above the midline, the warning at 0.55 ×.
    EXPECT_NEAR(f.strokes[3].path.boundingRect().top(), 50 - 0.9 * 46, 1e-9);
    EXPECT_NEAR(f.strokes[2].path.boundingRect().top(), 50 - 0.55 * 46, 1e-9);
    // Two halos per path: sigma 16 at alpha 0.12, then sigma 8 at alpha 0.3.
    ASSERT_EQ(f.halos.size(), 8);
    EXPECT_EQ(f.halos[0].blurSigma, 16);
    EXPECT_NEAR(f.halos[0].color.alphaF(), 0.12, 0.005);
    EXPECT_EQ(f.halos[1].blurSigma, 8);
    EXPECT_NEAR(f.halos[1].color.alphaF(), 0.3, 0.005);
    EXPECT_EQ(f.halos[7].color.rgb(), palette().alarm.rgb());
    ASSERT_TRUE(f.liveDot);
    EXPECT_EQ(f.liveDot->centre, QPointF(997, 50));
    EXPECT_EQ(f.liveDot->color, palette().live);
    EXPECT_FALSE(f.gridColor);
}

TEST(LumoTracePainterTest, OfflineDrawsOnlyTheBaseline)
{
    auto in = inputs(kWorsening);
    in.offline = true;
    in.glow = true;
    const LumoTraceFrame f = LumoTracePainter(in).frame(QSizeF(1000, 100));
    ASSERT_EQ(f.strokes.size(), 1);
    EXPECT_EQ(f.strokes[0].path.elementCount(), 2);
    EXPECT_EQ(f.halos.size(), 2);
    EXPECT_FALSE(f.liveDot);
}

TEST(LumoTracePainterTest, MuteTintsTheLineButStampsOnlyWhenFullyMuted)
{
    auto in = inputs(kWorsening);
    in.mute = 0.6;
    LumoTraceFrame f = LumoTracePainter(in).frame(QSizeF(1000, 100));
    ASSERT_EQ(f.strokes.size(), 4);
    // Line colour: 60 % of the way from trace to muted.
    EXPECT_NEAR(f.strokes[0].color.red(), 0 + 0.6 * 100, 1);
    EXPECT_NEAR(f.strokes[0].color.blue(), 240 + 0.6 * (120 - 240), 1);
    EXPECT_EQ(f.strokes[2].color, palette().warning);
    EXPECT_EQ(f.strokes[3].color, palette().alarm);

    in.mute = 1;
    f = LumoTracePainter(in).frame(QSizeF(1000, 100));
    EXPECT_EQ(f.strokes[0].color, palette().muted);
    EXPECT_EQ(f.strokes[2].color, palette().muted);
    EXPECT_EQ(f.strokes[3].color, palette().muted);
}

TEST(LumoTracePainterTest, PaperGridAndCoreOnly)
{
    auto in = inputs(kWorsening);
    in.paperGrid = QColor(Qt::gray);
    LumoTraceFrame f = LumoTracePainter(in).frame(QSizeF(40, 30));
    EXPECT_EQ(f.gridColor, QColor(Qt::gray));
    EXPECT_EQ(f.strokes[0].color, palette().trace); // plain look draws the line colour
    EXPECT_EQ(LumoTracePainter::gridDots(QSizeF(40, 30)),
              (QList<QPointF>{{8, 8}, {24, 8}, {8, 24}, {24, 24}}));

    in.coreOnly = true;
    in.glow = true;
    f = LumoTracePainter(in).frame(QSizeF(1000, 100));
    EXPECT_FALSE(f.gridColor);
    EXPECT_TRUE(f.halos.isEmpty());
    EXPECT_FALSE(f.liveDot);
    EXPECT_EQ(f.strokes[0].color, palette().core);
}

TEST(LumoTracePainterTest, RepaintsOnANewSampleListEvenWithEqualContent)
{
    const auto in = inputs(kWorsening);
    const LumoTracePainter a(in);
    EXPECT_FALSE(LumoTracePainter(in).shouldRepaint(a)); // same list object
    auto copy = in;
    copy.samples = HealthSampleSeries(kWorsening);
    EXPECT_TRUE(LumoTracePainter(copy).shouldRepaint(a));
    auto other = in;
    other.paperGrid = QColor(Qt::gray);
    EXPECT_TRUE(LumoTracePainter(other).shouldRepaint(a));
    other = in;
    other.palette.live = Qt::white;
    EXPECT_TRUE(LumoTracePainter(other).shouldRepaint(a));
}

TEST(LumoTracePainterTest, ItemUpdatesOnlyOnChange)
{
    LumoTraceItem item;
    QSignalSpy spy(&item, &LumoTraceItem::inputsChanged);
    const HealthSampleSeries series(kWorsening);
    item.setSamples(series);
    item.setSamples(series);
    item.setMute(0.5);
    item.setMute(0.5);
    item.setPaperGrid(QColor());
    EXPECT_EQ(spy.count(), 2);
    item.setSamples(HealthSampleSeries(kWorsening));
    EXPECT_EQ(spy.count(), 3);
}

// Painted pixels: the layer opacity dims everything, the live dot is drawn,
// and an offline trace leaves the right end's beat out.
TEST(LumoTracePainterTest, PaintsTheFrame)
{
    const auto render = [](const LumoTracePainter::Inputs &in) {
        QImage image(400, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        LumoTracePainter(in).paint(p, QSizeF(400, 100));
        p.end();
        return image;
    };
    auto in = inputs(kWorsening);
    in.glow = true;
    const QImage full = render(in);
    EXPECT_EQ(full.pixelColor(397, 50), palette().live);
    EXPECT_GT(qGray(full.pixel(200, 50)), 150);                      // the core line
    EXPECT_GT(full.pixelColor(200, 56).blue(), 0);                    // halo below the line
    EXPECT_LT(full.pixelColor(200, 56).blue(), 120);

    in.trackOpacity = 0.5;
    const QImage dim = render(in);
    EXPECT_NEAR(dim.pixelColor(397, 50).green(), palette().live.green() / 2, 2);

    in.trackOpacity = 1;
    in.offline = true;
    const QImage offline = render(in);
    EXPECT_EQ(qGray(offline.pixel(397, 20)), 0);
    EXPECT_NE(offline.pixelColor(397, 50), palette().live);
}

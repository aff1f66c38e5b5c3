#include "rendering/recorder/recorderpaintlayers.h"

#include "qml/qmlfixture.h"
#include "recorderpaintfixture.h"
#include "settle/settle.h"
#include "settle/windowshown.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace korvo {
namespace {

using namespace korvo::testing;
using namespace Qt::StringLiterals;

const QColor kLayersInk(0xFF, 0x00, 0x00);

// Three layers of one chart in a shown window.
struct LayersChart {
    QmlFixture qml;
    QQuickItem *chart = nullptr;
    RecorderBaseLayer *base = nullptr;
    RecorderPenTipLayer *tip = nullptr;
    RecorderCursorLayer *cursor = nullptr;

    LayersChart()
    {
        qml.window->resize(400, 200);
        // Made by the engine, as the chart is, so the layers find its motion settings.
        chart = qml.create(QStringLiteral("import QtQuick\nItem { width: 400; height: 200 }"));
        base = new RecorderBaseLayer(chart);
        base->setSize({400, 200});
        cursor = new RecorderCursorLayer(chart);
        cursor->setSize({400, 200});
        tip = new RecorderPenTipLayer(chart);
        qml.window->show();
        EXPECT_TRUE(korvo::testing::exposed(qml.window.get()));
    }

    void offer(const RecorderPainterInputs &in)
    {
        base->setInputs(in);
        tip->setInputs(in);
        cursor->setInputs(in);
    }

    // Renders the window; the paint counts of base, tip and cursor since the last call.
    std::array<int, 3> frame()
    {
        (void)qml.window->grabWindow();
        const std::array<int, 3> now{base->paintCount(), tip->paintCount(), cursor->paintCount()};
        const std::array<int, 3> delta{now[0] - m_last[0], now[1] - m_last[1], now[2] - m_last[2]};
        m_last = now;
        return delta;
    }

    // Waits until the tip's phase moves. The breath is a chain of pauses,
    // which Qt times on its own timer rather than on the animation driver,
    // so the wait is on the step itself.
    bool breathMoves()
    {
        const double from = tip->breath();
        return waitUntil([&] { return tip->breath() != from; }, u"a breath step"_s);
    }

private:
    std::array<int, 3> m_last{0, 0, 0};
};

std::vector<double> layersValues()
{
    std::vector<double> v(60, 17.0);
    v.front() = 10;
    v.back() = 30;
    return v;
}

// Tips that start breathing at different moments take each step together,
// so a page of charts paints one frame a step; one that stops leaves the
// others breathing.
TEST(RecorderPaintLayers, EveryTipTakesTheSameBreathStepAtOnce)
{
    LayersChart c;
    const QList<RecorderSeries> pens{paintPen(layersValues(), kLayersInk)};
    const RecorderPainterInputs in = paintInputs(pens, paintLayout(pens));
    c.offer(in);
    ASSERT_TRUE(c.tip->breathing());
    ASSERT_TRUE(c.breathMoves());
    auto *later = new RecorderPenTipLayer(c.chart);
    later->setInputs(in);
    ASSERT_TRUE(later->breathing());
    EXPECT_EQ(later->breath(), c.tip->breath()) << "a tip joins at the others' phase";
    int steps = 0;
    double last = c.tip->breath();
    waitUntil(
        [&] {
            EXPECT_EQ(later->breath(), c.tip->breath());
            steps += c.tip->breath() != last ? 1 : 0;
            last = c.tip->breath();
            return steps >= 4;
        },
        u"four breath steps"_s);
    EXPECT_GE(steps, 4);

    RecorderPainterInputs stale = in;
    stale.isStale = true;
    later->setInputs(stale);
    EXPECT_FALSE(later->breathing());
    EXPECT_EQ(later->breath(), 0);
    EXPECT_TRUE(c.tip->breathing());
    EXPECT_TRUE(c.breathMoves());
    delete later;
    EXPECT_TRUE(c.breathMoves()) << "a tip that goes leaves the others breathing";
}

TEST(RecorderPaintLayers, ACursorMoveOrABreathRepaintsOnlyItsLayer)
{
    LayersChart c;
    const QList<RecorderSeries> pens{paintPen(layersValues(), kLayersInk)};
    const RecorderPainterInputs in = paintInputs(pens, paintLayout(pens));
    c.offer(in);
    c.frame();

    // The tip layer is a small square around the last sample.
    const QPointF anchor = *RecorderPainter(in).penTipAnchor();
    EXPECT_LE(c.tip->width(), 24);
    EXPECT_TRUE(QRectF(c.tip->position(), c.tip->size()).contains(anchor));
    EXPECT_TRUE(c.tip->breathing());

    c.cursor->setCursor(kPaintT0 + 10 * 60'000, std::nullopt);
    EXPECT_EQ(c.frame(), (std::array<int, 3>{0, 0, 1})) << "a cursor move";
    c.cursor->setCursor(kPaintT0 + 10 * 60'000, std::nullopt);
    EXPECT_EQ(c.frame(), (std::array<int, 3>{0, 0, 0})) << "the same cursor";

    ASSERT_TRUE(c.breathMoves());
    const std::array<int, 3> breath = c.frame();
    EXPECT_EQ(breath[0], 0);
    EXPECT_GE(breath[1], 1);
    EXPECT_EQ(breath[2], 0);

    // The same pens and layout again: nothing repaints.
    c.base->setInputs(in);
    c.cursor->setInputs(in);
    EXPECT_EQ(c.frame()[0], 0);
    EXPECT_EQ(c.frame()[2], 0);

    // Another appearance with the same pens and layout: the base takes its colours.
    RecorderPainterInputs light = in;
    light.style = RecorderStyle::of(ds::AppearanceMode::light);
    c.offer(light);
    EXPECT_EQ(c.frame()[0], 1);
    const QRectF plot = light.layout->plot();
    EXPECT_TRUE(paintClose(c.qml.window->grabWindow().pixelColor(int(plot.left()) + 3, int(plot.top()) + 30),
                           light.style.background, 6));
}

TEST(RecorderPaintLayers, TheTipRestsWhenStaleInHighContrastOrUnseen)
{
    LayersChart c;
    const QList<RecorderSeries> pens{paintPen(layersValues(), kLayersInk)};
    RecorderPainterInputs in = paintInputs(pens, paintLayout(pens));
    c.offer(in);
    ASSERT_TRUE(c.tip->breathing());

    in.isStale = true;
    c.offer(in);
    EXPECT_FALSE(c.tip->breathing());
    EXPECT_EQ(c.tip->breath(), 0);

    in.isStale = false;
    in.style = RecorderStyle::of(ds::AppearanceMode::highContrast);
    c.offer(in);
    EXPECT_FALSE(c.tip->breathing());

    in.style = RecorderStyle::of(ds::AppearanceMode::dark);
    c.offer(in);
    EXPECT_TRUE(c.tip->breathing());
    c.qml.window->hide();
    settleUntilQuiet();
    EXPECT_FALSE(c.tip->breathing()) << "nothing breathes in a window that cannot be seen";
    c.qml.window->show();
    EXPECT_TRUE(korvo::testing::exposed(c.qml.window.get()));
    EXPECT_TRUE(c.tip->breathing());

    c.qml.motion->setReduceMotion(true);
    EXPECT_FALSE(c.tip->breathing()) << "animations disabled";
}

// A chart panned back into history: the ground not fetched yet is hatched.
// When a chunk arrives with no samples (the pens stay the same list), the
// ground it covers must no longer show as unfetched.
TEST(RecorderPaintLayers, ScenarioAnEmptyChunkArrivesWhilePannedBack)
{
    LayersChart c;
    const QList<RecorderSeries> pens{paintPen(layersValues(), kLayersInk)};
    auto coverage = std::make_shared<Coverage>();
    const std::int64_t floor = kPaintT0 - 120 * 60'000;
    coverage->add(kPaintT0, kPaintT0 + 60 * 60'000);
    const PanDomain domain{double(floor), double(kPaintT0 + 59 * 60'000), coverage};
    const RecorderViewWindow back{double(kPaintT0 - 90 * 60'000), double(kPaintT0 + 30 * 60'000)};
    RecorderPainterInputs in = paintInputs(pens, paintLayout(pens, {400, 200}, domain, back));
    ASSERT_TRUE(in.layout);
    c.offer(in);
    c.frame();
    EXPECT_FALSE(c.tip->isVisible() && c.tip->width() > 0) << "no tip away from the live end";

    const auto hatched = [&] {
        const QImage shot = c.qml.window->grabWindow();
        const QRectF plot = in.layout->plot();
        const double x0 = in.layout->xOfMs(double(kPaintT0 - 80 * 60'000));
        const double x1 = in.layout->xOfMs(double(kPaintT0 - 10 * 60'000));
        int n = 0;
        for (int y = int(plot.top()) + 2; y < int(plot.bottom()) - 2; ++y) {
            for (int x = int(x0); x < int(x1); ++x)
                n += paintClose(shot.pixelColor(x, y), in.style.neutralFill, 6);
        }
        return n;
    };
    EXPECT_GT(hatched(), 100);

    coverage->add(floor, kPaintT0);
    in.layout = paintLayout(pens, {400, 200}, domain, back);
    c.offer(in);
    EXPECT_EQ(c.frame()[0], 1) << "the base repaints for the new coverage";
    EXPECT_EQ(hatched(), 0);
}

// The data socket drops while the chart shows history: the traces turn
// neutral and the tip stops breathing; a push with a newer sample while
// panned back repaints the traces but shows no present reading.
TEST(RecorderPaintLayers, ScenarioOfflineThenAPushWhilePannedBack)
{
    LayersChart c;
    QList<RecorderSeries> pens{paintPen(layersValues(), kLayersInk)};
    RecorderPainterInputs in = paintInputs(pens, paintLayout(pens));
    c.offer(in);
    c.frame();
    const double x = in.layout->xOfMs(double(kPaintT0 + 30 * 60'000));
    const double y = *in.layout->yOf(in.layout->leftScale(), 17);
    EXPECT_TRUE(paintClose(c.qml.window->grabWindow().pixelColor(int(x), int(y)), kLayersInk));

    in.isStale = true;
    c.offer(in);
    EXPECT_FALSE(c.tip->breathing());
    EXPECT_TRUE(paintClose(c.qml.window->grabWindow().pixelColor(int(x), int(y)), in.style.neutral));

    // Back online, panned back over a domain; a new sample arrives at the end.
    in.isStale = false;
    auto coverage = std::make_shared<Coverage>();
    coverage->add(kPaintT0, kPaintT0 + 61 * 60'000);
    const PanDomain domain{double(kPaintT0), double(kPaintT0 + 60 * 60'000), coverage};
    const RecorderViewWindow back{double(kPaintT0), double(kPaintT0 + 40 * 60'000)};
    in.layout = paintLayout(pens, {400, 200}, domain, back);
    c.offer(in);
    c.frame();
    std::vector<double> more = layersValues();
    more.push_back(25);
    pens = {paintPen(more, kLayersInk)};
    in.series = pens;
    in.layout = paintLayout(pens, {400, 200}, domain, back);
    c.offer(in);
    EXPECT_EQ(c.frame()[0], 1) << "new pens repaint the base";
    EXPECT_FALSE(RecorderPainter(in).penTipAnchor());
    EXPECT_EQ(c.tip->width(), 0);
    EXPECT_FALSE(c.tip->breathing());
}

} // namespace
} // namespace korvo

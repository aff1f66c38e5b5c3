// RecorderChart as a person uses it: the tile form, then the interactive
// form driven by real wheel, mouse, touch and key events in a shown window,
// and scenarios where fetched history and range changes meet the gestures.
#include "rendering/recorder/recorderchartstate.h"
#include "rendering/recorder/recordernavigator.h"

#include "qml/delaytimerson.h"
#include "qml/qmlfixture.h"
#include "recorderpaintfixture.h"
#include "settle/settle.h"
#include "settle/windowshown.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace korvo {
namespace {

using namespace korvo::testing;
using namespace Qt::StringLiterals;

constexpr double kChartMin = 60'000.0;
constexpr double kChartT0 = double(kPaintT0);

QList<RecorderSeries> chartPens(int minutes = 181)
{
    std::vector<double> values(std::size_t(minutes), 0.0);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = 10 + double(i % 20);
    return {paintPen(values)};
}

struct Chart {
    // A press held this long pins the caliper.
    VirtualClock delays;
    DelayTimersOn delayTimers{delays};
    QmlFixture qml;
    QQuickItem *root = nullptr;
    RecorderChartState *state = nullptr;
    RecorderBaseLayer *base = nullptr;
    RecorderPenTipLayer *tip = nullptr;
    RecorderCursorLayer *cursor = nullptr;

    explicit Chart(bool interactive, QSize size = {480, 260})
    {
        qml.window->resize(size);
        const QString source = QStringLiteral("import QtQuick\nimport Korvo.Rendering\n"
                                              "RecorderChart { width: %1; height: %2; compact: %3; interactive: %4 }")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(interactive ? QStringLiteral("false") : QStringLiteral("true"),
                                        interactive ? QStringLiteral("true") : QStringLiteral("false"));
        root = qml.create(source);
        state = root->property("chartState").value<RecorderChartState *>();
        base = root->findChild<RecorderBaseLayer *>(QStringLiteral("korvo-recorder-base"));
        tip = root->findChild<RecorderPenTipLayer *>(QStringLiteral("korvo-recorder-tip"));
        cursor = root->findChild<RecorderCursorLayer *>(QStringLiteral("korvo-recorder-cursor"));
        qml.window->show();
        EXPECT_TRUE(korvo::testing::exposed(qml.window.get()));
    }

    [[nodiscard]] QWindow *win() const { return qml.window.get(); }
    [[nodiscard]] RecorderNavigator *navigator() const
    {
        return root->findChild<RecorderNavigator *>(QStringLiteral("korvo-recorder-navigator"));
    }
    [[nodiscard]] QPointF plotPoint(double fraction, double dy = 0.5) const
    {
        const QRectF plot = state->plotRect();
        return {plot.left() + fraction * plot.width(), plot.top() + dy * plot.height()};
    }
    [[nodiscard]] double viewWidth() const { return state->viewEndMs() - state->viewStartMs(); }

    void wheel(QPointF at, int angleY)
    {
        QWheelEvent event(at, at, QPoint(), QPoint(0, angleY), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(win(), &event);
    }
    // Moves the mouse onto `at` from a pixel beside it, so the move is seen.
    void hover(QPointF at)
    {
        QTest::mouseMove(win(), at.toPoint() + QPoint(1, 0));
        QTest::mouseMove(win(), at.toPoint());
    }
    // Press, move in steps, release: a mouse drag.
    void drag(QPointF from, QPointF to)
    {
        QTest::mousePress(win(), Qt::LeftButton, {}, from.toPoint());
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(win(), (from + (to - from) * i / 5).toPoint(), 20);
        QTest::mouseRelease(win(), Qt::LeftButton, {}, to.toPoint());
    }
    // Renders the window; paint counts of base, tip, cursor since the last call.
    std::array<int, 3> frame()
    {
        (void)qml.window->grabWindow();
        const std::array<int, 3> now{base->paintCount(), tip->paintCount(), cursor->paintCount()};
        const std::array<int, 3> delta{now[0] - m_last[0], now[1] - m_last[1], now[2] - m_last[2]};
        m_last = now;
        return delta;
    }

    // A pannable chart: floor ten hours back, the data three hours, a one-hour seed.
    void pannable(const std::shared_ptr<Coverage> &coverage = std::make_shared<Coverage>(),
                  double endMs = kChartT0 + 180 * kChartMin)
    {
        state->setSeries(chartPens());
        state->setSeedWindow(RecorderViewWindow{kChartT0 + 60 * kChartMin, kChartT0 + 120 * kChartMin});
        state->setDomain(PanDomain{kChartT0 - 600 * kChartMin, endMs, coverage});
    }

private:
    std::array<int, 3> m_last{0, 0, 0};
};

TEST(RecorderChart, TheTileFormDrawsThePensWithoutGestures)
{
    Chart c(false, {320, 160});
    EXPECT_FALSE(c.state->hasLayout());
    c.state->setSeries(chartPens());
    ASSERT_TRUE(c.state->hasLayout());
    ASSERT_TRUE(c.base->painter() && c.base->painter()->inputs().layout);
    EXPECT_TRUE(c.base->painter()->inputs().compact);
    // The whole data extent, no room kept for a navigator.
    EXPECT_DOUBLE_EQ(c.state->viewStartMs(), kChartT0);
    EXPECT_DOUBLE_EQ(c.state->viewEndMs(), kChartT0 + 180 * kChartMin);
    EXPECT_FALSE(c.navigator());
    EXPECT_FALSE(c.cursor->isVisible());
    EXPECT_TRUE(c.tip->breathing());
    const QImage shot = c.qml.window->grabWindow();
    int inked = 0;
    for (int x = 0; x < shot.width(); ++x) {
        for (int y = 0; y < shot.height(); ++y)
            inked += paintClose(shot.pixelColor(x, y), QColor(0x00, 0xCF, 0xF4), 40) ? 1 : 0;
    }
    EXPECT_GT(inked, 100) << "the trace is drawn";

    // Gestures do nothing in a tile.
    const double width = c.viewWidth();
    c.wheel(c.plotPoint(0.5), 120);
    c.wheel(c.plotPoint(0.5), -120);
    QTest::mouseMove(c.win(), c.plotPoint(0.5).toPoint());
    EXPECT_DOUBLE_EQ(c.viewWidth(), width);
    EXPECT_FALSE(c.state->cursorShown());
}

TEST(RecorderChart, WheelZoomsSixtyToFiftyOneAndBackAndStopsAtFiveSeconds)
{
    Chart c(true);
    c.pannable();
    ASSERT_TRUE(c.state->hasLayout());
    EXPECT_DOUBLE_EQ(c.viewWidth(), 60 * kChartMin);
    const QPointF middle = c.plotPoint(0.5);
    c.wheel(middle, 120); // the wheel turned away from the user
    EXPECT_NEAR(c.viewWidth(), 51 * kChartMin, 1e-3);
    EXPECT_NEAR((c.state->viewStartMs() + c.state->viewEndMs()) / 2, kChartT0 + 90 * kChartMin, 1e-3);
    c.wheel(middle, -120);
    EXPECT_NEAR(c.viewWidth(), 60 * kChartMin, 1e-3);
    for (int i = 0; i < 80; ++i)
        c.wheel(middle, 120);
    EXPECT_NEAR(c.viewWidth(), 5000, 1e-6);
}

TEST(RecorderChart, DragPinchAndDoubleClickMoveTheWindow)
{
    Chart c(true);
    c.pannable();
    const double start = c.state->viewStartMs();
    // Dragging to the right by a quarter of the plot shows 15 minutes earlier.
    c.drag(c.plotPoint(0.25), c.plotPoint(0.5));
    EXPECT_NEAR(c.state->viewStartMs(), start - 15 * kChartMin, 0.5 * kChartMin);
    EXPECT_NEAR(c.viewWidth(), 60 * kChartMin, 1e-3);
    EXPECT_FALSE(c.state->cursorShown()) << "a drag leaves no cursor";

    // Two fingers spread to twice their distance around the plot's left
    // edge: half the width, the start kept.
    const double before = c.state->viewStartMs();
    // Registered for the application's life, one for all tests.
    static QPointingDevice *const touch = QTest::createTouchDevice();
    const QPointF left = c.plotPoint(0.0);
    const auto finger = [&](double dy) { return (left + QPointF(0, dy)).toPoint(); };
    QTest::touchEvent(c.win(), touch).press(0, finger(-20)).press(1, finger(20));
    // The pinch starts once the fingers passed the drag threshold; they end
    // at least 1.75 times as far apart as then.
    for (int i = 1; i <= 20; ++i)
        QTest::touchEvent(c.win(), touch).move(0, finger(-20 - 2.5 * i)).move(1, finger(20 + 2.5 * i));
    QTest::touchEvent(c.win(), touch).release(0, finger(-70)).release(1, finger(70));
    EXPECT_NEAR(c.state->viewStartMs(), before, 0.1 * kChartMin);
    EXPECT_LT(c.viewWidth(), 45 * kChartMin);
    EXPECT_GE(c.viewWidth(), 5000);

    // A double click moves the window, width kept, to the end of the range.
    const double width = c.viewWidth();
    QTest::mouseDClick(c.win(), Qt::LeftButton, {}, c.plotPoint(0.5).toPoint());
    EXPECT_DOUBLE_EQ(c.state->viewEndMs(), kChartT0 + 180 * kChartMin);
    EXPECT_NEAR(c.viewWidth(), width, 1e-6);
}

TEST(RecorderChart, KeysPanZoomAndReset)
{
    Chart c(true);
    c.pannable();
    c.root->forceActiveFocus();
    const double start = c.state->viewStartMs();
    QTest::keyClick(c.win(), Qt::Key_Left);
    EXPECT_DOUBLE_EQ(c.state->viewStartMs(), start - 6 * kChartMin);
    QTest::keyClick(c.win(), Qt::Key_Right);
    EXPECT_DOUBLE_EQ(c.state->viewStartMs(), start);
    QTest::keyClick(c.win(), Qt::Key_Plus);
    EXPECT_NEAR(c.viewWidth(), 51 * kChartMin, 1e-3);
    QTest::keyClick(c.win(), Qt::Key_Minus);
    EXPECT_NEAR(c.viewWidth(), 60 * kChartMin, 1e-3);
    QTest::keyClick(c.win(), Qt::Key_Home);
    EXPECT_DOUBLE_EQ(c.state->viewEndMs(), kChartT0 + 180 * kChartMin);
}

TEST(RecorderChart, HoverLongPressAndTapDriveTheCursorLayerOnly)
{
    Chart c(true);
    c.pannable();
    c.frame();
    const QRectF plot = c.state->plotRect();
    c.hover(c.plotPoint(0.5));
    ASSERT_TRUE(c.state->cursorShown());
    const double msPerPx = c.viewWidth() / plot.width();
    EXPECT_NEAR(double(*c.state->cursorMs()), kChartT0 + 90 * kChartMin, msPerPx);
    c.frame();
    c.hover(c.plotPoint(0.6));
    // The move may land as two pointer events with a frame between them.
    const std::array<int, 3> moved = c.frame();
    EXPECT_EQ(moved[0], 0) << "a cursor move repaints only its layer";
    EXPECT_EQ(moved[1], 0) << "a cursor move repaints only its layer";
    EXPECT_GE(moved[2], 1);

    // 6 px left of the plot still reads the view's start; 9 px clears it.
    c.hover(QPointF(std::ceil(plot.left() - 6), plot.center().y()));
    ASSERT_TRUE(c.state->cursorShown());
    EXPECT_EQ(*c.state->cursorMs(), roundRecorderMs(c.state->viewStartMs()));
    c.hover(QPointF(std::floor(plot.left() - 9), plot.center().y()));
    EXPECT_FALSE(c.state->cursorShown());

    // A long press pins a caliper; hover then moves nothing, a tap clears it.
    const QPoint at = c.plotPoint(0.3).toPoint();
    QTest::mousePress(c.win(), Qt::LeftButton, {}, at);
    c.delays.advance(QGuiApplication::styleHints()->mousePressAndHoldInterval() - 1);
    EXPECT_FALSE(c.state->caliperPinned()) << "not held long enough yet";
    c.delays.advance(201);
    QTest::mouseMove(c.win(), c.plotPoint(0.4).toPoint());
    QTest::mouseRelease(c.win(), Qt::LeftButton, {}, c.plotPoint(0.4).toPoint());
    ASSERT_TRUE(c.state->caliperPinned());
    const std::int64_t held = *c.state->cursorMs();
    EXPECT_GT(held, *c.state->pinnedMs());
    QTest::mouseMove(c.win(), c.plotPoint(0.8).toPoint());
    EXPECT_EQ(*c.state->cursorMs(), held);
    QTest::mouseMove(c.win(), QPoint(2, 2));
    EXPECT_TRUE(c.state->caliperPinned()) << "leaving keeps a pinned caliper";
    // QTest stamps each press a double-click interval after the last release,
    // so this click is not taken for the second of a double click.
    QTest::mouseClick(c.win(), Qt::LeftButton, {}, c.plotPoint(0.5).toPoint());
    EXPECT_FALSE(c.state->caliperPinned());
    EXPECT_EQ(c.frame()[0], 0) << "no cursor or caliper change repainted the traces";
}

TEST(RecorderChart, TheNavigatorEdgeGrabBoxDragAndJump)
{
    Chart c(true);
    c.pannable();
    RecorderNavigator *nav = c.navigator();
    ASSERT_TRUE(nav);
    EXPECT_NEAR(nav->x(), c.state->plotRect().left(), 1e-9);
    EXPECT_NEAR(nav->width(), c.state->plotRect().width(), 1e-9);
    EXPECT_NEAR(nav->y() + nav->height(), c.root->height() - 4, 1e-9);
    // One hour in a three-hour extent: the box is the last third.
    EXPECT_DOUBLE_EQ(nav->extentEndMs() - nav->extentStartMs(), 180 * kChartMin);
    const auto onStrip = [&](double x) { return nav->mapToScene(QPointF(x, nav->height() / 2)); };
    const double msPerPx = (nav->extentEndMs() - nav->extentStartMs()) / nav->width();

    // 10 px inside the start edge: the start edge follows, the end stays.
    // The strip's extent follows the view as it narrows, so the edge moves
    // by somewhat less than the pointer.
    const QRectF box = nav->box();
    const double end = c.state->viewEndMs();
    c.drag(onStrip(box.left() + 10), onStrip(box.left() + 40));
    EXPECT_GT(c.state->viewStartMs(), kChartT0 + 60 * kChartMin + 15 * msPerPx);
    EXPECT_LT(c.state->viewStartMs(), kChartT0 + 60 * kChartMin + 31 * msPerPx);
    EXPECT_DOUBLE_EQ(c.state->viewEndMs(), end);

    // A tap on the strip changes nothing.
    const RecorderViewWindow before{c.state->viewStartMs(), c.state->viewEndMs()};
    QTest::mouseClick(c.win(), Qt::LeftButton, {}, onStrip(20).toPoint());
    EXPECT_EQ((RecorderViewWindow{c.state->viewStartMs(), c.state->viewEndMs()}), before);
    EXPECT_FALSE(c.state->cursorShown()) << "the strip takes its own clicks";

    // Starting 20 px left of the box: the view jumps there, then follows.
    const double width = c.viewWidth();
    const double x = nav->box().left() - 20 - 10; // the drag starts after the threshold
    c.drag(onStrip(x), onStrip(x - 10));
    EXPECT_NEAR(c.viewWidth(), width, 1e-3);
    EXPECT_LT(c.state->viewStartMs(), before.startMs);
    EXPECT_EQ(nav->dragMode(), 0);
}

// Without a pan domain a drag measures with the caliper instead of panning,
// a double click returns to the full extent, and a stale chart does not breathe.
TEST(RecorderChart, WithoutADomainADragMeasuresAndADoubleClickResets)
{
    Chart c(true);
    c.state->setSeries(chartPens());
    ASSERT_TRUE(c.state->hasLayout());
    EXPECT_TRUE(c.tip->breathing());
    c.wheel(c.plotPoint(0.5), 120);
    ASSERT_TRUE(c.state->windowed());
    const RecorderViewWindow zoomed{c.state->viewStartMs(), c.state->viewEndMs()};

    c.drag(c.plotPoint(0.2), c.plotPoint(0.7));
    EXPECT_EQ((RecorderViewWindow{c.state->viewStartMs(), c.state->viewEndMs()}), zoomed);
    ASSERT_TRUE(c.state->caliperPinned());
    EXPECT_LT(*c.state->pinnedMs(), *c.state->cursorMs());

    // Apart from the drag's release by QTest's own time stamps.
    QTest::mouseDClick(c.win(), Qt::LeftButton, {}, c.plotPoint(0.5).toPoint());
    EXPECT_FALSE(c.state->windowed());
    EXPECT_DOUBLE_EQ(c.viewWidth(), 180 * kChartMin);

    // Hovering the strip near the box's edge shows the resize pointer.
    QQuickItem *strip = c.qml.item(QStringLiteral("korvo-recorder-navigator-area"));
    ASSERT_TRUE(strip);
    RecorderNavigator *nav = c.navigator();
    c.hover(nav->mapToScene(QPointF(nav->box().left() + 4, 17)));
    EXPECT_EQ(strip->cursor().shape(), Qt::SizeHorCursor);
    c.hover(nav->mapToScene(QPointF(nav->box().center().x(), 17)));
    EXPECT_EQ(strip->cursor().shape(), Qt::OpenHandCursor);

    c.root->setProperty("isStale", true);
    EXPECT_FALSE(c.tip->breathing());
    EXPECT_TRUE(c.base->painter()->inputs().isStale);
}

int moveTos(const QPainterPath &path)
{
    int n = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        n += path.elementAt(i).isMoveTo() ? 1 : 0;
    return n;
}

TEST(RecorderChart, TheNavigatorMiniatureBreaksWhereNothingWasFetched)
{
    const QList<RecorderSeries> pens{paintPen({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})};
    const RecorderViewWindow extent{kChartT0, kChartT0 + 9 * kChartMin};
    const RecorderStyle style = RecorderStyle::of(ds::AppearanceMode::dark);
    auto coverage = std::make_shared<Coverage>();
    coverage->add(std::int64_t(kChartT0), std::int64_t(kChartT0 + 5 * kChartMin));
    coverage->add(std::int64_t(kChartT0 + 6 * kChartMin), std::int64_t(kChartT0 + 10 * kChartMin));
    QImage image(300, 34, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    RecorderNavigatorCache cache;
    paintRecorderNavigator(painter, {300, 34}, pens, style, extent, {kChartT0, kChartT0 + kChartMin}, coverage, cache);
    ASSERT_TRUE(cache.path);
    EXPECT_EQ(moveTos(*cache.path), 2) << "two pieces around the unfetched minute";
    // The same inputs with another view: the miniature is not rebuilt.
    paintRecorderNavigator(painter, {300, 34}, pens, style, extent, {kChartT0 + kChartMin, kChartT0 + 2 * kChartMin}, coverage, cache);
    EXPECT_EQ(cache.builds, 1);
    // Without coverage (no pan domain) one line.
    paintRecorderNavigator(painter, {300, 34}, pens, style, extent, {kChartT0, kChartT0 + kChartMin}, nullptr, cache);
    EXPECT_EQ(moveTos(*cache.path), 1);
    EXPECT_EQ(cache.builds, 2);
    // A pen with no values draws no line.
    const QList<RecorderSeries> empty{paintPen({kPaintGap, kPaintGap})};
    paintRecorderNavigator(painter, {300, 34}, empty, style, extent, {kChartT0, kChartT0 + kChartMin}, nullptr, cache);
    EXPECT_FALSE(cache.path);
    painter.end();

    // A strip 2 px wide draws nothing.
    QImage narrow(2, 34, QImage::Format_ARGB32_Premultiplied);
    narrow.fill(Qt::transparent);
    QPainter p2(&narrow);
    paintRecorderNavigator(p2, {2, 34}, pens, style, extent, {kChartT0, kChartT0 + kChartMin}, nullptr, cache);
    p2.end();
    for (int y = 0; y < 34; ++y)
        EXPECT_EQ(narrow.pixelColor(1, y).alpha(), 0);
}

// Panned back into history while a chunk of it arrives: the window stays
// where the user put it, the strip grows over the fetched ground, and the
// view is not reported again.
TEST(RecorderChart, ScenarioAChunkArrivesWhilePannedBack)
{
    Chart c(true);
    auto coverage = std::make_shared<Coverage>();
    coverage->add(std::int64_t(kChartT0), std::int64_t(kChartT0 + 180 * kChartMin));
    c.pannable(coverage);
    QSignalSpy reports(c.state, &RecorderChartState::viewWindowReported);
    c.drag(c.plotPoint(0.1), c.plotPoint(0.9));
    ASSERT_TRUE(korvo::testing::waitUntil([&] { return !reports.isEmpty(); }, u"!reports.isEmpty()"_s));
    const RecorderViewWindow panned{c.state->viewStartMs(), c.state->viewEndMs()};
    EXPECT_LT(panned.startMs, kChartT0 + 20 * kChartMin);
    settleUntilQuiet();
    const int reported = int(reports.size());
    EXPECT_EQ(reports.last().at(0).toDouble(), panned.startMs);

    // The chunk before the data arrives: new pens with the earlier samples.
    coverage->add(std::int64_t(kChartT0 - 240 * kChartMin), std::int64_t(kChartT0));
    const QList<RecorderSeries> merged{paintPen(std::vector<double>(421, 12.0), QColor(0x00, 0xCF, 0xF4), 60'000,
                              kPaintT0 - 240 * 60'000)};
    c.state->setSeries(merged);
    EXPECT_EQ((RecorderViewWindow{c.state->viewStartMs(), c.state->viewEndMs()}), panned);
    EXPECT_DOUBLE_EQ(c.navigator()->extentStartMs(), kChartT0 - 240 * kChartMin);
    settleUntilQuiet();
    EXPECT_EQ(int(reports.size()), reported) << "an unchanged view is not reported again";
}

// Zoomed in, then the dashboard's range ends earlier: the window is kept
// inside the new range and the new view is reported once.
TEST(RecorderChart, ScenarioARangeChangeWhileZoomed)
{
    Chart c(true);
    c.pannable();
    c.wheel(c.plotPoint(0.9), 120);
    c.wheel(c.plotPoint(0.9), 120);
    const double width = c.viewWidth();
    ASSERT_LT(width, 45 * kChartMin);
    settleUntilQuiet(); // the wheel's own reports
    QSignalSpy reports(c.state, &RecorderChartState::viewWindowReported);
    c.state->setDomain(PanDomain{kChartT0 - 600 * kChartMin, kChartT0 + 100 * kChartMin, std::make_shared<Coverage>()});
    ASSERT_TRUE(c.state->hasLayout());
    EXPECT_LE(c.state->viewEndMs(), kChartT0 + 100 * kChartMin);
    EXPECT_GT(c.viewWidth(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }, u"the new view reported"_s));
    settleUntilQuiet();
    EXPECT_EQ(reports.size(), 1);
    // The wheel still works in the new range, and never crosses its end.
    c.wheel(c.plotPoint(1.0), -120);
    EXPECT_LE(c.state->viewEndMs(), kChartT0 + 100 * kChartMin);
}

// A caliper pinned on the plot, then the view panned with the navigator
// strip: as a drag on the plot does, the pan clears the measurement rather
// than leaving its box pinned to instants that slide off the view.
TEST(RecorderChart, ScenarioANavigatorPanClearsAPinnedCaliper)
{
    Chart c(true);
    c.pannable();
    const QPoint at = c.plotPoint(0.3).toPoint();
    QTest::mousePress(c.win(), Qt::LeftButton, {}, at);
    c.delays.advance(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 200);
    QTest::mouseMove(c.win(), c.plotPoint(0.5).toPoint());
    QTest::mouseRelease(c.win(), Qt::LeftButton, {}, c.plotPoint(0.5).toPoint());
    ASSERT_TRUE(c.state->caliperPinned());

    RecorderNavigator *nav = c.navigator();
    ASSERT_TRUE(nav);
    const double start = c.state->viewStartMs();
    const QPointF boxMiddle = nav->mapToScene(QPointF(nav->box().center().x(), nav->height() / 2));
    c.drag(boxMiddle, boxMiddle - QPointF(40, 0));
    EXPECT_LT(c.state->viewStartMs(), start) << "the strip panned the view";
    EXPECT_FALSE(c.state->caliperPinned());
    EXPECT_FALSE(c.state->cursorShown());
    EXPECT_FALSE(c.cursor->painter() && c.cursor->painter()->inputs().pinnedTimeMs) << "the box is gone";
}

// Zoomed into the past on a chart without a domain (always "at the live
// end"), the last sample lies right of the plot: no pen tip, pill or
// reading line is drawn out there. Back at the full view the tip sits on
// the plot's right edge again.
TEST(RecorderChart, PenTipsStayInsideThePlot)
{
    Chart c(true);
    c.state->setSeries(chartPens());
    ASSERT_TRUE(c.state->hasLayout());
    const QRectF plot = c.state->plotRect();
    ASSERT_TRUE(c.tip->painter());
    std::optional<QPointF> anchor = c.tip->painter()->penTipAnchor();
    ASSERT_TRUE(anchor);
    EXPECT_NEAR(anchor->x(), plot.right(), 0.5);

    for (int i = 0; i < 4; ++i)
        c.wheel(c.plotPoint(0.05), 120);
    ASSERT_TRUE(c.state->windowed());
    ASSERT_LT(c.state->viewEndMs(), kChartT0 + 180 * kChartMin) << "the last sample is out of view";
    ASSERT_TRUE(c.tip->painter());
    EXPECT_FALSE(c.tip->painter()->penTipAnchor());
    EXPECT_FALSE(c.base->painter()->penTipAnchor()) << "nor the pill and reading line of the base layer";

    QTest::mouseDClick(c.win(), Qt::LeftButton, {}, c.plotPoint(0.5).toPoint());
    ASSERT_FALSE(c.state->windowed());
    anchor = c.tip->painter()->penTipAnchor();
    ASSERT_TRUE(anchor);
    EXPECT_NEAR(anchor->x(), plot.right(), 0.5);
}

} // namespace
} // namespace korvo

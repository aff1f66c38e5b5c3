/*
 * Exercises the window arithmetic behind the recorder's wheel, pinch, drag, key and navigator
 * input. Many tests lay out three hours of minute samples with paintLayout, hand that layout and a
 * window to one function and compare the step it returns. A step keeps two facts apart: changed
 * says whether there is anything to apply, and an empty window with changed set means going back
 * to the default view. Navigator drags run in two calls instead: the start call fixes the mode
 * from the pointer position, and update calls turn later positions into windows.
 */
#include "rendering/recorder/recorderinteraction.h"

#include "recorderpaintfixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace korvo {
namespace {

using namespace korvo::testing;

// One minute in milliseconds, so that offsets read as minutes from kNavT0.
constexpr double kNavMin = 60'000.0;
constexpr double kNavT0 = double(kPaintT0);

// A pen of 181 one-minute samples: three hours from kNavT0.
QList<RecorderSeries> threeHours() { return {paintPen(std::vector<double>(181, 5.0))}; }

// The default argument is evaluated at every call, so domains made without a coverage do not share
// one. A test that needs fetched history passes its own pointer.
PanDomain domainOf(double floorMs, double endMs, std::shared_ptr<Coverage> coverage = std::make_shared<Coverage>())
{
    return PanDomain{floorMs, endMs, std::move(coverage)};
}

TEST(RecorderInteraction, WheelZoomsAroundThePointerAndBack)
{
    const QList<RecorderSeries> pens = threeHours();
    // The middle hour of the three. Its centre is minute 90 and there is an hour free on both
    // sides, so the range limits cannot disturb the zoom results.
    const RecorderViewWindow hour{kNavT0 + 60 * kNavMin, kNavT0 + 120 * kNavMin};
    const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, std::nullopt, hour);
    ASSERT_TRUE(layout);
    const double middle = layout->plot().center().x();

    // A negative delta zooms in. The width is multiplied by 0.85, so 60 minutes become 51, and
    // with the pointer at the centre both sides lose 4.5 minutes.
    const RecorderWindowStep in = recorderZoomAt(*layout, hour, middle, -120);
    ASSERT_TRUE(in.changed);
    ASSERT_TRUE(in.window);
    EXPECT_NEAR(in.window->endMs - in.window->startMs, 51 * kNavMin, 1e-3);
    EXPECT_NEAR((in.window->startMs + in.window->endMs) / 2, kNavT0 + 90 * kNavMin, 1e-3);

    // One factor per event, whatever the size of the delta.
    EXPECT_EQ(recorderZoomAt(*layout, hour, middle, -1), in);

    // A layout belongs to the view it was made for, so the second zoom gets one built from the
    // narrowed window.
    const std::optional<RecorderLayout> zoomed = paintLayout(pens, {400, 200}, std::nullopt, in.window);
    // Zooming out divides by the same factor: 51 / 0.85 is 60 again, so one notch in and one notch
    // out cancel.
    const RecorderWindowStep out = recorderZoomAt(*zoomed, in.window, middle, 120);
    ASSERT_TRUE(out.window);
    EXPECT_NEAR(out.window->endMs - out.window->startMs, 60 * kNavMin, 1e-3);
    EXPECT_NEAR((out.window->startMs + out.window->endMs) / 2, kNavT0 + 90 * kNavMin, 1e-3);

    // No delta, no change.
    EXPECT_FALSE(recorderZoomAt(*layout, hour, middle, 0).changed);
}

TEST(RecorderInteraction, WheelStopsAtFiveSecondsAndClearsAtTheWholeRange)
{
    const QList<RecorderSeries> pens = threeHours();
    std::optional<RecorderViewWindow> window;
    // From 180 minutes, 0.85 per step reaches 5 s after about 48 steps. The remaining rounds show
    // that further wheel events at the limit leave the width there.
    for (int i = 0; i < 200; ++i) {
        // Rebuilt in every round, because each step must start from the view the previous one
        // produced.
        const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, std::nullopt, window);
        const RecorderWindowStep step = recorderZoomAt(*layout, window, 100, -1);
        if (step.changed)
            window = step.window;
    }
    ASSERT_TRUE(window);
    EXPECT_NEAR(window->endMs - window->startMs, 5000.0, 1e-6);

    // Zooming out of a window just under the whole range gives the default
    // view, not a window one millisecond short of it.
    const RecorderViewWindow almost{kNavT0 + 1 * kNavMin, kNavT0 + 180 * kNavMin};
    const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, std::nullopt, almost);
    // 179 minutes / 0.85 is about 210, more than the 180 available, so the result is the default
    // view rather than an explicit window over everything.
    const RecorderWindowStep out = recorderZoomAt(*layout, almost, 200, 1);
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.window);
    // Already the default view: nothing to change.
    EXPECT_FALSE(recorderZoomAt(*paintLayout(pens), std::nullopt, 200, 1).changed);
}

TEST(RecorderInteraction, ARangeUnderFiveSecondsZoomsToTheWholeRange)
{
    // Two samples 3 s apart: the lower bound of the width would exceed the upper.
    const QList<RecorderSeries> pens = {paintPen({1.0, 2.0}, QColor(Qt::cyan), 3000)};
    const std::optional<RecorderLayout> layout = paintLayout(pens);
    ASSERT_TRUE(layout);
    // The default view is already the widest and narrowest view possible here, so zooming in has
    // nothing to change.
    EXPECT_FALSE(recorderZoomAt(*layout, std::nullopt, 200, -1).changed);
    // A pinch by 4 would ask for 3000 / 4 = 750 ms. The 5 s minimum does not fit into the 3 s
    // range either, so the view stays whole.
    EXPECT_FALSE(recorderScaleUpdate(*layout, kNavT0, 3000, 4, 200).changed);
    // With crossed bounds the upper one wins. std::clamp has undefined behaviour when the lower
    // bound is above the upper, so this order must be kept for ranges shorter than 5 s.
    EXPECT_EQ(recorderClamp(7, 5000, 3000), 3000);
}

TEST(RecorderInteraction, ApplyWindowClampsAndFallsBack)
{
    const double lo = kNavT0;
    const double hi = kNavT0 + 180 * kNavMin;
    struct Case {
        const char *name;
        double start;
        double end;
        std::optional<RecorderViewWindow> expected;
    };
    // Overhanging edges are cut one by one and the window is not shifted: the 30 minutes asked for
    // at the start leave 20. The width test comes on top: below 2500 ms, or within a millisecond
    // of the whole range, the result is the default view.
    const Case cases[] = {
        {"inside", lo + kNavMin, lo + 2 * kNavMin, RecorderViewWindow{lo + kNavMin, lo + 2 * kNavMin}},
        {"clamped at the start", lo - 10 * kNavMin, lo + 20 * kNavMin, RecorderViewWindow{lo, lo + 20 * kNavMin}},
        {"clamped at the end", hi - 5 * kNavMin, hi + kNavMin, RecorderViewWindow{hi - 5 * kNavMin, hi}},
        {"under 2.5 s", lo + kNavMin, lo + kNavMin + 2499, std::nullopt},
        {"exactly 2.5 s", lo + kNavMin, lo + kNavMin + 2500, RecorderViewWindow{lo + kNavMin, lo + kNavMin + 2500}},
        {"one ms short of everything", lo + 1, hi, std::nullopt},
        {"crossed", lo + 2 * kNavMin, lo + kNavMin, std::nullopt},
    };
    for (const Case &c : cases) {
        // The current window is a 1 ms span that equals none of the expected results, so changed
        // must be true in each case, also where the outcome is the default view.
        const RecorderWindowStep step = recorderApplyWindow(RecorderViewWindow{lo, lo + 1}, lo, hi, c.start, c.end);
        EXPECT_TRUE(step.changed) << c.name;
        EXPECT_EQ(step.window, c.expected) << c.name;
    }
    // The same window again changes nothing.
    const RecorderViewWindow same{lo + kNavMin, lo + 2 * kNavMin};
    EXPECT_FALSE(recorderApplyWindow(same, lo, hi, same.startMs, same.endMs).changed);
}

TEST(RecorderInteraction, PinchAndDragKeepTheAnchorUnderTheFocus)
{
    const QList<RecorderSeries> pens = threeHours();
    // The domain ends at minute 140, only 20 minutes after the view, so that the long drag below
    // runs into it.
    const PanDomain domain = domainOf(kNavT0 - 600 * kNavMin, kNavT0 + 140 * kNavMin);
    const RecorderViewWindow hour{kNavT0 + 60 * kNavMin, kNavT0 + 120 * kNavMin};
    const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, domain, hour);
    ASSERT_TRUE(layout);
    const QRectF plot = layout->plot();

    // Pinching out twice with the focus at the left edge keeps the start.
    const double leftAnchor = layout->timeAtXUnclamped(plot.left());
    // The arguments after the layout are the instant to hold, the width to scale from, the scale
    // and the focus x. 60 minutes / 2 gives 30, placed so that the anchor lies under the focus
    // again.
    RecorderWindowStep step = recorderScaleUpdate(*layout, leftAnchor, 60 * kNavMin, 2, plot.left());
    ASSERT_TRUE(step.window);
    EXPECT_DOUBLE_EQ(step.window->startMs, hour.startMs);
    EXPECT_DOUBLE_EQ(step.window->endMs, hour.startMs + 30 * kNavMin);

    // A one-finger drag to the right shows earlier times.
    const double x = plot.center().x();
    const double anchor = layout->timeAtXUnclamped(x);
    // A quarter of the plot is a quarter of the hour, so the view moves 15 minutes back, to
    // minutes 45 to 105.
    step = recorderScaleUpdate(*layout, anchor, 60 * kNavMin, 1, x + plot.width() / 4);
    ASSERT_TRUE(step.window);
    EXPECT_NEAR(step.window->startMs, hour.startMs - 15 * kNavMin, 1e-3);
    EXPECT_NEAR(step.window->endMs - step.window->startMs, 60 * kNavMin, 1e-3);

    // Dragged past the domain's end it stops there, width kept.
    step = recorderScaleUpdate(*layout, anchor, 60 * kNavMin, 1, x - 10 * plot.width());
    ASSERT_TRUE(step.window);
    EXPECT_DOUBLE_EQ(step.window->endMs, domain.endMs);
    EXPECT_DOUBLE_EQ(step.window->startMs, domain.endMs - 60 * kNavMin);

    // Pinched in as far as it goes: 5 s; a scale of 0 counts as 1.
    step = recorderScaleUpdate(*layout, anchor, 60 * kNavMin, 1e6, x);
    ASSERT_TRUE(step.window);
    EXPECT_DOUBLE_EQ(step.window->endMs - step.window->startMs, 5000);
    // Counted as 1, the scale leaves the width at 60 minutes, and with the focus where the anchor
    // already is the window equals the current view. Dividing by 0 would give no usable width.
    EXPECT_FALSE(recorderScaleUpdate(*layout, anchor, 60 * kNavMin, 0, x).changed);

    // An update that lands on the current view changes nothing.
    EXPECT_FALSE(recorderScaleUpdate(*layout, anchor, 60 * kNavMin, 1, x).changed);
}

TEST(RecorderInteraction, DoubleTapAndKeys)
{
    const QList<RecorderSeries> pens = threeHours();
    const PanDomain domain = domainOf(kNavT0 - 600 * kNavMin, kNavT0 + 240 * kNavMin);
    const RecorderViewWindow hour{kNavT0 + 60 * kNavMin, kNavT0 + 120 * kNavMin};

    // With a domain: the window keeps its width and ends at the range's end.
    RecorderWindowStep step = recorderResetZoom(domain, hour);
    ASSERT_TRUE(step.window);
    EXPECT_EQ(*step.window, (RecorderViewWindow{domain.endMs - 60 * kNavMin, domain.endMs}));
    // A view that already ends at the domain's end is left alone, and so is the default view,
    // which has no width of its own to carry over.
    EXPECT_FALSE(recorderResetZoom(domain, *step.window).changed);
    EXPECT_FALSE(recorderResetZoom(domain, std::nullopt).changed);
    // Without: back to the full extent.
    step = recorderResetZoom(std::nullopt, hour);
    EXPECT_TRUE(step.changed);
    EXPECT_FALSE(step.window);

    const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, std::nullopt, hour);
    // A pan key moves the view by a tenth of its width: 6 minutes for an hour. Both edges move
    // together, so the width is kept.
    step = recorderKeyStep(*layout, hour, RecorderKey::panEarlier);
    ASSERT_TRUE(step.window);
    EXPECT_EQ(*step.window, (RecorderViewWindow{hour.startMs - 6 * kNavMin, hour.endMs - 6 * kNavMin}));
    step = recorderKeyStep(*layout, hour, RecorderKey::panLater);
    ASSERT_TRUE(step.window);
    EXPECT_EQ(*step.window, (RecorderViewWindow{hour.startMs + 6 * kNavMin, hour.endMs + 6 * kNavMin}));
    // The key uses the same 0.85 factor as one wheel event.
    step = recorderKeyStep(*layout, hour, RecorderKey::zoomIn);
    ASSERT_TRUE(step.window);
    EXPECT_NEAR(step.window->endMs - step.window->startMs, 51 * kNavMin, 1e-3);
    // The layout was made without a domain, so reset goes back to the full extent and not to the
    // end of a domain.
    step = recorderKeyStep(*layout, hour, RecorderKey::reset);
    EXPECT_TRUE(step.changed);
    EXPECT_FALSE(step.window);
    // At the start of the range, panning earlier stays put.
    const RecorderViewWindow first{kNavT0, kNavT0 + 60 * kNavMin};
    EXPECT_FALSE(recorderKeyStep(*paintLayout(pens, {400, 200}, std::nullopt, first), first,
                                 RecorderKey::panEarlier)
                     .changed);
}

TEST(RecorderInteraction, TheCursorFollowsEightPixelsOutsideThePlot)
{
    const std::optional<RecorderLayout> layout = paintLayout(threeHours());
    ASSERT_TRUE(layout);
    const QRectF plot = layout->plot();
    // The band reaches exactly 8 px past either side of the plot, bounds included. In that band
    // timeAtX is limited to the view, so 6 px left of the plot reads as the view's start.
    EXPECT_TRUE(recorderInCursorBand(*layout, plot.left() - 6));
    EXPECT_EQ(layout->timeAtX(plot.left() - 6), roundRecorderMs(layout->viewStartMs()));
    EXPECT_TRUE(recorderInCursorBand(*layout, plot.left() - 8));
    EXPECT_FALSE(recorderInCursorBand(*layout, plot.left() - 9));
    EXPECT_TRUE(recorderInCursorBand(*layout, plot.right() + 8));
    EXPECT_FALSE(recorderInCursorBand(*layout, plot.right() + 9));
}

TEST(RecorderInteraction, NavigatorExtent)
{
    const QList<RecorderSeries> pens = threeHours();
    const RecorderViewWindow hour{kNavT0 + 60 * kNavMin, kNavT0 + 120 * kNavMin};
    struct Case {
        const char *name;
        double floorMs;
        double endMs;
        RecorderViewWindow expected;
    };
    // The extent aims at three hours. In minutes from kNavT0 the view is 60 to 120: with room
    // behind it the extent is -60 to 120; with the floor at 30 it runs on to 210; with the domain
    // ending at 140 it stops there, and only 110 minutes remain.
    const Case cases[] = {
        {"floor far back: three hours ending at the view's end", kNavT0 - 600 * kNavMin, kNavT0 + 600 * kNavMin,
         {hour.endMs - 180 * kNavMin, hour.endMs}},
        {"floor 30 min back: the rest goes ahead", hour.startMs - 30 * kNavMin, kNavT0 + 600 * kNavMin,
         {hour.startMs - 30 * kNavMin, hour.endMs + 90 * kNavMin}},
        {"capped at the end", hour.startMs - 30 * kNavMin, hour.endMs + 20 * kNavMin,
         {hour.startMs - 30 * kNavMin, hour.endMs + 20 * kNavMin}},
    };
    for (const Case &c : cases) {
        const std::optional<RecorderLayout> layout = paintLayout(pens, {400, 200}, domainOf(c.floorMs, c.endMs), hour);
        ASSERT_TRUE(layout) << c.name;
        EXPECT_EQ(recorderNavigatorExtent(*layout), c.expected) << c.name;
    }
    // Fetched history widens it.
    auto coverage = std::make_shared<Coverage>();
    // Coverage takes whole milliseconds. The span starts at minute -300, well before the -60 that
    // three hours would give, so the extent's start follows the coverage.
    coverage->add(std::int64_t(kNavT0 - 300 * kNavMin), std::int64_t(hour.endMs));
    const std::optional<RecorderLayout> fetched =
        paintLayout(pens, {400, 200}, domainOf(kNavT0 - 600 * kNavMin, kNavT0 + 600 * kNavMin, coverage), hour);
    EXPECT_EQ(recorderNavigatorExtent(*fetched), (RecorderViewWindow{kNavT0 - 300 * kNavMin, hour.endMs}));
    // No domain: the full range.
    const std::optional<RecorderLayout> plain = paintLayout(pens);
    EXPECT_EQ(recorderNavigatorExtent(*plain), (RecorderViewWindow{plain->fullStartMs(), plain->fullEndMs()}));
}

TEST(RecorderInteraction, NavigatorBox)
{
    const RecorderViewWindow extent{0, 1000};
    struct Case {
        const char *name;
        RecorderViewWindow view;
        double w;
        QRectF expected;
    };
    // 300 px over 1000 ms is 0.3 px per ms, so 100 to 500 becomes x 30 to 150. The span 500 to 501
    // is 0.3 px wide around 150.15 and is widened to 18 px about that centre. At the ends the
    // widened box is pushed back into the strip, and a 10 px strip limits the width to 10.
    const Case cases[] = {
        {"wide enough", {100, 500}, 300, QRectF(30, 0, 120, 34)},
        {"narrow: 18 px centred", {500, 501}, 300, QRectF(150.15 - 9, 0, 18, 34)},
        {"narrow at the start: clamped", {0, 1}, 300, QRectF(0, 0, 18, 34)},
        {"narrow at the end: clamped", {999, 1000}, 300, QRectF(282, 0, 18, 34)},
        {"strip narrower than the box: fills it", {500, 501}, 10, QRectF(0, 0, 10, 34)},
    };
    for (const Case &c : cases) {
        const QRectF box = recorderNavigatorBox(extent, c.view, c.w, 34);
        EXPECT_NEAR(box.left(), c.expected.left(), 1e-9) << c.name;
        EXPECT_NEAR(box.width(), c.expected.width(), 1e-9) << c.name;
    }
}

TEST(RecorderInteraction, NavigatorDrags)
{
    // A strip of 300 px over 300 s: one px is one second.
    const RecorderViewWindow extent{0, 300'000};
    const RecorderViewWindow view{100'000, 160'000}; // x 100 to 160
    const double w = 300;

    // 10 px from the start edge moves the start edge; it stops 5 s before the end.
    RecorderNavigatorDrag drag = recorderNavigatorDragStart(extent, view, w, 110);
    EXPECT_EQ(drag.mode, RecorderNavigatorDrag::startEdge);
    // The edge moves by the pointer's travel, not to the pointer: 20 px from the grab point add 20
    // s to 100 s. This way the edge does not jump when it is grabbed off centre.
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 130), (RecorderViewWindow{120'000, 160'000}));
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 290), (RecorderViewWindow{155'000, 160'000}));
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, -500), (RecorderViewWindow{0, 160'000}));

    // Near both edges of a narrow box the start edge wins.
    drag = recorderNavigatorDragStart(extent, {100'000, 110'000}, w, 106);
    EXPECT_EQ(drag.mode, RecorderNavigatorDrag::startEdge);

    drag = recorderNavigatorDragStart(extent, view, w, 150);
    EXPECT_EQ(drag.mode, RecorderNavigatorDrag::endEdge);
    // 150 px to the left would put the end at 10 s, before the start. It stops 5 s after the
    // start.
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 0), (RecorderViewWindow{100'000, 105'000}));
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 900), (RecorderViewWindow{100'000, 300'000}));

    // Inside the box, away from the edges: the box moves, its width kept at the extent's ends.
    drag = recorderNavigatorDragStart(extent, view, w, 130);
    EXPECT_EQ(drag.mode, RecorderNavigatorDrag::box);
    EXPECT_FALSE(drag.jump);
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 140), (RecorderViewWindow{110'000, 170'000}));
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 1000), (RecorderViewWindow{240'000, 300'000}));
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, -1000), (RecorderViewWindow{0, 60'000}));

    // 20 px outside the box: the view jumps there, width kept, then the box follows.
    drag = recorderNavigatorDragStart(extent, view, w, 180);
    EXPECT_EQ(drag.mode, RecorderNavigatorDrag::box);
    ASSERT_TRUE(drag.jump);
    EXPECT_EQ(*drag.jump, (RecorderViewWindow{150'000, 210'000}));
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 190), (RecorderViewWindow{160'000, 220'000}));

    // A drag that was never started yields no window, so a stray move event has no effect.
    EXPECT_FALSE(recorderNavigatorDragUpdate(RecorderNavigatorDrag{}, extent, w, 10));

    // A view under 5 s at the extent's start: the start edge cannot move, the
    // clamp never sees crossed bounds.
    drag = recorderNavigatorDragStart(extent, {0, 3000}, w, 1);
    EXPECT_EQ(drag.mode, RecorderNavigatorDrag::startEdge);
    // The latest start would be 3 s - 5 s = -2 s, below the extent's start at 0. The edge
    // therefore stays at 0 although the pointer moved 49 px.
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 50), (RecorderViewWindow{0, 3000}));
    // 15 px beyond the end edge still grabs it, even outside the strip. The earliest end would be
    // 298 s + 5 s, past the extent, so the end stays at 300 s.
    drag = recorderNavigatorDragStart(extent, {298'000, 300'000}, w, 315);
    EXPECT_EQ(drag.mode, RecorderNavigatorDrag::endEdge);
    EXPECT_EQ(recorderNavigatorDragUpdate(drag, extent, w, 100), (RecorderViewWindow{298'000, 300'000}));
}

} // namespace
} // namespace korvo

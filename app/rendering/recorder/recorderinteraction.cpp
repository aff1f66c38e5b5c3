/*
 * Turns wheel, pinch, key and double-tap input into the chart's next pan window, and does the
 * geometry of the navigator strip. Wheel zoom and key panning build a candidate window from the
 * layout, push it inside the full range with shiftInto and pass it to recorderApplyWindow, which
 * picks between that window and the default view. Pinch updates and resets return their window
 * without that fallback. On the strip, positions are measured against one extent, and the caller
 * carries the RecorderNavigatorDrag made at the press into each later update, because no state is
 * kept here.
 */
#include "rendering/recorder/recorderinteraction.h"

#include <algorithm>
#include <cmath>

namespace korvo {

namespace {

// Moves [s, s + width] inside [lo, hi], the start winning when it cannot fit.
RecorderViewWindow shiftInto(double s, double width, double lo, double hi)
{
    if (s < lo)
        s = lo;
    double e = s + width;
    if (e > hi) {
        e = hi;
        s = e - width;
    }
    return {s, e};
}

// Compares the wanted window with the stored one, so a step that lands where the chart already is
// reports no change. Two empty windows also count as equal.
RecorderWindowStep stepTo(const std::optional<RecorderViewWindow> &current, std::optional<RecorderViewWindow> next)
{
    if (next == current)
        return {};
    return {true, next};
}

// How far x lies across the plot, from 0 at the left edge to 1 at the right. A pointer in a gutter
// counts as the nearest edge, so a zoom there holds that edge in place.
double plotFraction(const RecorderLayout &layout, double x)
{
    const QRectF &plot = layout.plot();
    if (!(plot.width() > 0))
        return 0.0;
    return recorderClamp((x - plot.left()) / plot.width(), 0.0, 1.0);
}

} // namespace

double recorderClamp(double v, double lo, double hi)
{
    // Checked before std::clamp, whose behaviour is undefined when the lower bound exceeds the
    // upper one.
    if (lo > hi)
        return hi;
    return std::clamp(v, lo, hi);
}

RecorderWindowStep recorderApplyWindow(const std::optional<RecorderViewWindow> &current, double domainStartMs,
                                       double domainEndMs, double startMs, double endMs)
{
    // NaN has to be caught here because it would pass through the clamps and both width tests
    // below. Infinite ends are fine: they clamp to the domain's ends.
    if (!(domainEndMs > domainStartMs) || std::isnan(startMs) || std::isnan(endMs))
        return stepTo(current, std::nullopt);
    const double s = recorderClamp(startMs, domainStartMs, domainEndMs);
    const double e = recorderClamp(endMs, domainStartMs, domainEndMs);
    const double w = e - s;
    // Within 1 ms of the whole domain counts as the whole domain. A reversed window has a negative
    // width and so also ends in the default view.
    if (w >= domainEndMs - domainStartMs - 1 || w < kRecorderMinAppliedWindowMs)
        return stepTo(current, std::nullopt);
    return stepTo(current, RecorderViewWindow{s, e});
}

RecorderWindowStep recorderZoomAt(const RecorderLayout &layout, const std::optional<RecorderViewWindow> &current,
                                  double x, double dy)
{
    const double fullStart = layout.fullStartMs();
    const double fullEnd = layout.fullEndMs();
    const double full = fullEnd - fullStart;
    // Only the sign of dy matters below, so a large wheel delta zooms no further than a small one.
    if (dy == 0 || std::isnan(dy) || !(full > 0))
        return {};
    const RecorderViewWindow now = current.value_or(RecorderViewWindow{fullStart, fullEnd});
    const double w = now.endMs - now.startMs;
    const double factor = dy < 0 ? kRecorderWheelFactor : 1.0 / kRecorderWheelFactor;
    // Under 5 s of range there is nothing to zoom into: the whole range.
    const double width = recorderClamp(factor * w, kRecorderMinWindowMs, full);
    const double f = plotFraction(layout, x);
    // The instant under the pointer is startMs + w * f, and subtracting f * width puts it at the
    // same fraction of the new window. Zooming in on 0 to 100000 ms at f = 0.25 gives a width of
    // 85000 and a start of 25000 - 21250 = 3750. Near the ends of the range shiftInto moves the
    // window, and the instant then slips from under the pointer.
    const RecorderViewWindow next = shiftInto(now.startMs + w * f - f * width, width, fullStart, fullEnd);
    return recorderApplyWindow(current, fullStart, fullEnd, next.startMs, next.endMs);
}

RecorderWindowStep recorderScaleUpdate(const RecorderLayout &layout, double anchorMs, double startWidthMs,
                                       double scale, double focalX)
{
    const double fullStart = layout.fullStartMs();
    const double fullEnd = layout.fullEndMs();
    const double full = fullEnd - fullStart;
    if (!(full > 0) || !std::isfinite(anchorMs) || !std::isfinite(startWidthMs))
        return {};
    // A scale of zero or a non-finite one would spoil the division below, so it is treated as no
    // pinch at all.
    if (scale == 0 || !std::isfinite(scale))
        scale = 1;
    const double width = recorderClamp(startWidthMs / scale, kRecorderMinWindowMs, full);
    const double f = plotFraction(layout, focalX);
    // Works from the width and instant held at the start of the gesture, so rounding does not
    // build up from update to update. A start width of 60000 at scale 2 with the anchor 100000 at
    // f = 0.5 gives 85000 to 115000.
    const RecorderViewWindow next = shiftInto(anchorMs - f * width, width, fullStart, fullEnd);
    if (next.startMs == layout.viewStartMs() && next.endMs == layout.viewEndMs())
        return {};
    return {true, next};
}

RecorderWindowStep recorderResetZoom(const std::optional<PanDomain> &domain,
                                     const std::optional<RecorderViewWindow> &current)
{
    if (!domain)
        return stepTo(current, std::nullopt);
    if (!current)
        return {};
    const double w = current->endMs - current->startMs;
    // With the width kept, a matching start means the window already ends at the domain's end. For
    // a domain ending at 100000, the window 10000 to 70000 becomes 40000 to 100000.
    if (!(w > 0) || current->startMs == domain->endMs - w)
        return {};
    return {true, RecorderViewWindow{domain->endMs - w, domain->endMs}};
}

RecorderWindowStep recorderKeyStep(const RecorderLayout &layout, const std::optional<RecorderViewWindow> &current,
                                   RecorderKey key)
{
    const QRectF &plot = layout.plot();
    switch (key) {
    case RecorderKey::zoomIn:
        return recorderZoomAt(layout, current, plot.center().x(), -1);
    case RecorderKey::zoomOut:
        return recorderZoomAt(layout, current, plot.center().x(), 1);
    case RecorderKey::reset:
        return recorderResetZoom(layout.domain(), current);
    case RecorderKey::panEarlier:
    case RecorderKey::panLater: {
        const double w = layout.viewEndMs() - layout.viewStartMs();
        if (!(w > 0))
            return {};
        const double d = key == RecorderKey::panEarlier ? -w / 10 : w / 10;
        // Shifting before applying keeps the width at the ends of the range: the window stops
        // there, where the clamps in recorderApplyWindow alone would shrink it.
        const RecorderViewWindow next =
            shiftInto(layout.viewStartMs() + d, w, layout.fullStartMs(), layout.fullEndMs());
        return recorderApplyWindow(current, layout.fullStartMs(), layout.fullEndMs(), next.startMs, next.endMs);
    }
    }
    return {};
}

bool recorderInCursorBand(const RecorderLayout &layout, double x)
{
    const QRectF &plot = layout.plot();
    return x >= plot.left() - kRecorderCursorSlackPx && x <= plot.right() + kRecorderCursorSlackPx;
}

// Looks at each point without relying on time order, and takes setpoint pens in too. The first
// point seeds both ends, so a lone sample has no span and gives none.
std::optional<RecorderViewWindow> recorderDataExtent(const QList<RecorderSeries> &pens)
{
    std::optional<std::int64_t> lo;
    std::optional<std::int64_t> hi;
    for (const RecorderSeries &pen : pens) {
        for (const RecorderPoint &p : pen.points.span()) {
            lo = lo ? std::min(*lo, p.timeMs) : p.timeMs;
            hi = hi ? std::max(*hi, p.timeMs) : p.timeMs;
        }
    }
    if (!lo || !(*hi > *lo))
        return std::nullopt;
    return RecorderViewWindow{double(*lo), double(*hi)};
}

// Starts from the view joined with the covered time, then widens to at least three view widths
// where the domain has room, so the view box leaves space to drag.
RecorderViewWindow recorderNavigatorExtent(const RecorderLayout &layout)
{
    const RecorderViewWindow full{layout.fullStartMs(), layout.fullEndMs()};
    const std::optional<PanDomain> &domain = layout.domain();
    if (!domain)
        return full;
    const double floor = domain->floorMs;
    const double end = domain->endMs;
    const double viewStart = layout.viewStartMs();
    const double viewEnd = layout.viewEndMs();
    double lo = viewStart;
    double hi = viewEnd;
    if (domain->coverage) {
        if (const std::optional<std::int64_t> s = domain->coverage->startMs())
            lo = std::min(lo, double(*s));
        if (const std::optional<std::int64_t> e = domain->coverage->endMs())
            hi = std::max(hi, double(*e));
    }
    const double need = 3 * (viewEnd - viewStart);
    if (hi - lo < need) {
        const double extra = need - (hi - lo);
        // Earlier time is added first, down to the floor, and the remainder goes to the later
        // side. With a view of 80000 to 90000, floor 75000 and end 100000, 20000 is missing: 5000
        // goes left, and the other 15000 is cut at the end, giving 75000 to 100000. The outer max
        // keeps left from going negative when coverage starts before the floor.
        const double left = std::max(0.0, std::min(extra, lo - floor));
        hi = std::min(hi + extra - left, end);
        lo -= left;
    }
    lo = std::max(lo, floor);
    hi = std::min(hi, end);
    if (lo < hi)
        return {lo, hi};
    return full;
}

// Not clamped: an instant outside the extent gets an x outside the strip.
double recorderNavigatorX(const RecorderViewWindow &extent, double ms, double w)
{
    const double span = extent.endMs - extent.startMs;
    if (!(span > 0))
        return 0.0;
    return (ms - extent.startMs) / span * w;
}

QRectF recorderNavigatorBox(const RecorderViewWindow &extent, const RecorderViewWindow &view, double w, double h)
{
    const double x0 = recorderNavigatorX(extent, view.startMs, w);
    const double x1 = recorderNavigatorX(extent, view.endMs, w);
    if (x1 - x0 >= kRecorderNavigatorMinBoxPx)
        return QRectF(QPointF(x0, 0), QPointF(x1, h));
    // A strip narrower than the smallest box: the box fills it.
    const double side = std::min(kRecorderNavigatorMinBoxPx, std::max(0.0, w));
    // On a strip 300 px wide, a view from 295 to 299 is centred at 297; an 18 px box would start
    // at 288 and is pulled back to 282.
    const double left = recorderClamp((x0 + x1) / 2 - side / 2, 0.0, w - side);
    return QRectF(left, 0, side, h);
}

RecorderNavigatorDrag recorderNavigatorDragStart(const RecorderViewWindow &extent, const RecorderViewWindow &view,
                                                 double w, double x)
{
    if (!(w > 0))
        w = 1;
    RecorderNavigatorDrag drag;
    drag.startX = x;
    drag.from = view;
    const double xs = recorderNavigatorX(extent, view.startMs, w);
    const double xe = recorderNavigatorX(extent, view.endMs, w);
    // The grab reach is measured from the view's true edges, not from the widened box that
    // recorderNavigatorBox returns. The start edge is tested first, so it wins where both are
    // within reach.
    if (std::abs(x - xs) <= kRecorderNavigatorEdgeGrabPx) {
        drag.mode = RecorderNavigatorDrag::startEdge;
    } else if (std::abs(x - xe) <= kRecorderNavigatorEdgeGrabPx) {
        drag.mode = RecorderNavigatorDrag::endEdge;
    } else {
        drag.mode = RecorderNavigatorDrag::box;
        if (x < xs || x > xe) {
            // The jump centres the view on the pointer and keeps its width. It may reach past the
            // extent here; the next box update pushes it back inside.
            const double c = extent.startMs + x / w * (extent.endMs - extent.startMs);
            const double half = (view.endMs - view.startMs) / 2;
            drag.from = {c - half, c + half};
            drag.jump = drag.from;
        }
    }
    return drag;
}

std::optional<RecorderViewWindow> recorderNavigatorDragUpdate(const RecorderNavigatorDrag &drag,
                                                              const RecorderViewWindow &extent, double w, double x)
{
    if (drag.mode == RecorderNavigatorDrag::none)
        return std::nullopt;
    if (!(w > 0))
        w = 1;
    // Measured from the press, not from the previous update, so a window stopped at an end of the
    // strip follows again only once the pointer has come back to where it was stopped.
    const double dt = (x - drag.startX) / w * (extent.endMs - extent.startMs);
    const double s0 = drag.from.startMs;
    const double e0 = drag.from.endMs;
    switch (drag.mode) {
    case RecorderNavigatorDrag::box: {
        double s = s0 + dt;
        double e = e0 + dt;
        if (s < extent.startMs) {
            s = extent.startMs;
            e = extent.startMs + (e0 - s0);
        }
        if (e > extent.endMs) {
            e = extent.endMs;
            s = extent.endMs - (e0 - s0);
        }
        return RecorderViewWindow{s, e};
    }
    // A view under 5 s against the extent's end it moves from: that edge stays.
    case RecorderNavigatorDrag::startEdge:
        if (e0 - kRecorderMinWindowMs < extent.startMs)
            return RecorderViewWindow{s0, e0};
        // The moving edge stays at least 5 s from the fixed one. Dragging the start of 20000 to
        // 60000 by 50000 ms stops at 55000.
        return RecorderViewWindow{recorderClamp(s0 + dt, extent.startMs, e0 - kRecorderMinWindowMs), e0};
    case RecorderNavigatorDrag::endEdge:
        if (s0 + kRecorderMinWindowMs > extent.endMs)
            return RecorderViewWindow{s0, e0};
        return RecorderViewWindow{s0, recorderClamp(e0 + dt, s0 + kRecorderMinWindowMs, extent.endMs)};
    case RecorderNavigatorDrag::none:
        break;
    }
    return std::nullopt;
}

} // namespace korvo

// The marks of time and of the present reading: the time labels under the
// plot, the dashed reading line, the last-value pill and the breathing pen tip.

#include "rendering/recorder/recorderpainthelpers.h"
#include "rendering/recorder/recorderpaintparts.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace korvo {

namespace {

// Staleness outranks the instrument's state, and without an instrument the pen's own last colour
// is used. Reads c.primary unchecked, so callers first make sure that there is a pen tip anchor.
QColor timePillInk(const RecorderPaintContext &c)
{
    if (c.in.isStale)
        return c.style.neutral;
    if (!c.in.instrument)
        return c.primary->lastColor;
    switch (c.in.instrument->endpointFamily) {
    case SafetyFamily::warning:
        return c.style.warningText;
    case SafetyFamily::alarm:
        return c.style.criticalText;
    case SafetyFamily::neutral:
        break;
    }
    return c.style.textPrimary;
}

void timeFillCircle(QPainter &p, QPointF centre, double radius, const QColor &color)
{
    // An outline would add half its width to the radius, so the circle is filled without one.
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(centre, radius, radius);
}

} // namespace

// Chooses how many intervals fit by measuring the real labels, then draws n + 1 of them, both ends
// included. n divides the span, so it must be at least 1. With n = 4 over an hour the labels stand
// 900,000 ms apart.
void paintRecorderTimeAxis(QPainter &p, const RecorderPaintContext &c)
{
    const RecorderLayout &layout = c.layout;
    const QRectF &plot = layout.plot();
    const double start = layout.viewStartMs();
    const double span = layout.viewEndMs() - start;
    // Labels are kept by tick count, so those measured while fitting are drawn without being built
    // again. A std::map leaves references to its entries valid when others are added, which
    // labelsFor relies on by returning one.
    std::map<int, QList<RecorderText>> made;
    const auto labelsFor = [&](int n) -> const QList<RecorderText> & {
        auto it = made.find(n);
        if (it != made.end())
            return it->second;
        QList<RecorderText> labels;
        for (int i = 0; i <= n; ++i) {
            const auto ms = std::int64_t(std::trunc(start + i * span / n));
            labels.append(RecorderText::of(recorderAxisLabel(ms, span), c.style.tickLabel));
        }
        return made.emplace(n, std::move(labels)).first->second;
    };
    const auto widest = [&](int n) {
        double w = 0;
        for (const RecorderText &t : labelsFor(n))
            w = std::max(w, t.width);
        return w;
    };
    const int n = fitTimeTicks(widest, plot.width());
    const QList<RecorderText> &labels = labelsFor(n);
    const double centreY = plot.bottom() + layout.timeAxisHeight() / 2 + 2;
    for (int i = 0; i <= n; ++i) {
        const RecorderText &text = labels[i];
        // Truncated the same way as when the label was made, so that text and position stand for
        // the same millisecond.
        const double instant = std::trunc(start + i * span / n);
        const double x = std::clamp(layout.xOfMs(instant), plot.left(), plot.right());
        // Centred on its instant, but pushed inward at the ends: on a plot from 0 to 300, a label
        // 30 wide at x = 300 starts at 270 instead of 285. One wider than the plot starts at its
        // left edge.
        const double left =
            recorderClampSafe(x - text.width / 2, plot.left(), std::max(plot.left(), plot.right() - text.width));
        text.drawCentredLeft(p, QPointF(left, centreY));
    }
}

void paintRecorderReadingLine(QPainter &p, const RecorderPaintContext &c)
{
    const std::optional<QPointF> anchor = c.penTipAnchor();
    if (!anchor)
        return;
    static constexpr std::array<double, 2> dash{2, 3};
    // Drawn from the plot's edge towards the tip, so the dashes stay in place when the tip moves
    // sideways and just the end of the line changes.
    recorderDashLine(p, QPointF(c.layout.plot().left(), anchor->y()), *anchor,
                     recorderWithOpacity(c.style.textSecondary, 0.3), dash, 1);
}

void paintRecorderPill(QPainter &p, const RecorderPaintContext &c)
{
    const std::optional<QPointF> anchor = c.penTipAnchor();
    if (!anchor)
        return;
    const QRectF &plot = c.layout.plot();
    const QColor ink = timePillInk(c);
    const RecorderTextStyle style = c.style.label.withWeight(600).withColor(c.in.isStale ? c.style.staleText : ink);
    const RecorderText text = RecorderText::of(c.primary->lastText, style);
    // The 12 and 6 are twice the inner margins of 6 and 3 by which the text is set in below;
    // change them together.
    const double width = text.width + 12;
    const double height = text.height + 6;
    // Leaves 8 pixels between pill and tip. With a width of 52 and the tip at 300 the pill covers
    // 240 to 292. Near the left edge it stops 2 pixels inside the plot and may then cover the tip.
    const double left = std::max(anchor->x() - width - 8, plot.left() + 2);
    // std::clamp needs its lower bound not to exceed the upper one, which fails on a plot shorter
    // than the pill; the pill is then fixed to the top. Otherwise, with a height of 20 on a plot
    // from 0 to 100, the top stays within 1 to 79.
    const double top = plot.bottom() - height - 1 >= plot.top() + 1
        ? std::clamp(anchor->y() - height / 2, plot.top() + 1, plot.bottom() - height - 1)
        : plot.top() + 1;
    const QRectF box(left, top, width, height);
    p.setPen(QPen(recorderWithOpacity(ink, 0.5), 1));
    // Blended with the background up front instead of drawn translucent, so over an opaque
    // background colour the fill hides the traces beneath the pill.
    p.setBrush(recorderAlphaBlend(recorderWithOpacity(ink, 0.16), c.style.background));
    p.drawRoundedRect(box, 6, 6);
    text.drawAt(p, QPointF(left + 6, top + 3));
}

// Three circles are laid over one another from the largest to the smallest, and the phase changes
// just the outer one. As the phase goes from 0 to 1 its radius grows from 9 to 10.35 while its
// alpha falls from 0.12 to 0.06. RecorderPenTipLayer::kReach is derived from that largest radius,
// so a bigger halo here needs a bigger reach there or its edge is cut off.
void paintRecorderPenTip(QPainter &p, const RecorderPaintContext &c)
{
    const std::optional<QPointF> anchor = c.penTipAnchor();
    if (!anchor)
        return;
    const bool stale = c.in.isStale;
    const QColor ink = stale ? c.style.neutral : c.primary->color;
    // A stale tip rests at phase 0 whatever breath was passed in.
    const double phase = stale ? 0 : std::clamp(c.in.breath, 0.0, 1.0);
    const bool compact = c.in.compact;
    timeFillCircle(p, *anchor, (compact ? 8 : 9) * (1 + 0.15 * phase), recorderWithOpacity(ink, (1 - 0.5 * phase) * 0.12));
    timeFillCircle(p, *anchor, compact ? 5.5 : 6.5, recorderWithOpacity(ink, 0.28));
    timeFillCircle(p, *anchor, compact ? 3 : 3.5, stale ? c.style.staleText : recorderLerpColor(ink, c.style.info, 0.35));
}

} // namespace korvo

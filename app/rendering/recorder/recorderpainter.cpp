/*
 * Turns one set of inputs into an ordered run of paint calls and decides whether a newer set needs
 * painting at all. Painting and the pen tip query both start by building a context, which gathers
 * the plotted pens, picks the primary pen with its scale and notes whether the view is at the live
 * end. Without a layout or a plotted pen there is no context and nothing is drawn. The context
 * holds pointers into the inputs' series, so it must not outlive them.
 */
#include "rendering/recorder/recorderpainter.h"

#include "rendering/recorder/recorderpaintparts.h"

#include <QPainter>

#include <algorithm>

namespace korvo {

// The revision is read from m_in after the move, which relies on m_in being declared first in the
// class. Zero stands for a missing layout or pan domain.
RecorderPainter::RecorderPainter(RecorderPainterInputs inputs)
    : m_in(std::move(inputs))
    , m_coverageRevision(m_in.layout && m_in.layout->domain() ? m_in.layout->domain()->revision() : 0)
{
}

bool RecorderPainter::atLiveEnd(const RecorderLayout &layout)
{
    const std::optional<PanDomain> &domain = layout.domain();
    if (!domain)
        return true;
    // The tolerance grows with the zoom: a view of one hour still counts as live when it ends 36
    // seconds before the domain does.
    const double span = layout.viewEndMs() - layout.viewStartMs();
    return layout.viewEndMs() >= domain->endMs - 0.01 * span;
}

// Maps a value to a pixel row, with larger values higher up and values off the scale held at its
// edge. For a plot from y 10 to 210 and a scale of 0 to 100, 25 lands at 210 - 0.25 × 200 = 160
// and 130 lands at 10. The scale's ends must differ, since their distance is the divisor.
double RecorderPaintContext::yClamped(const RecorderLayout &layout, const NiceScale &scale, double value)
{
    const double v = std::max(scale.min, std::min(scale.max, value));
    const QRectF &plot = layout.plot();
    return plot.bottom() - (v - scale.min) / (scale.max - scale.min) * plot.height();
}

RecorderColumns RecorderPaintContext::columns() const
{
    RecorderColumns columns;
    columns.viewStartMs = layout.viewStartMs();
    columns.viewEndMs = layout.viewEndMs();
    columns.plotLeft = layout.plot().left();
    columns.plotWidth = layout.plot().width();
    columns.devicePixelRatio = in.devicePixelRatio > 0 ? in.devicePixelRatio : 1;
    return columns;
}

std::optional<QPointF> RecorderPaintContext::penTipAnchor() const
{
    if (!primary || !primaryScale)
        return std::nullopt;
    const std::optional<RecorderPoint> last = primary->last();
    if (!last)
        return std::nullopt;
    // The marks of the present reading stay inside the plot. A last sample
    // just past the view's end (within the 1 % that still counts as the live
    // end) is marked at the plot's right edge; one further out of view
    // (zoomed into the past) has no mark.
    const QRectF &plot = layout.plot();
    const double slack = 0.5;
    double x = layout.xOfMs(double(last->timeMs));
    // With a plot from 0 to 800 this accepts x from -0.5 to 808.5, and 806 is then drawn at 800.
    // The negated test also turns away an x that is not a number.
    if (!(x >= plot.left() - slack && x <= plot.right() + 0.01 * plot.width() + slack))
        return std::nullopt;
    x = std::min(x, plot.right());
    return QPointF(x, yClamped(layout, *primaryScale, last->value));
}

std::optional<RecorderPaintContext> RecorderPaintContext::of(const RecorderPainterInputs &in)
{
    if (!in.layout)
        return std::nullopt;
    RecorderPaintContext c{in, *in.layout, in.style, {}, nullptr, std::nullopt, true};
    QList<RecorderSeries> plottedPens;
    for (const RecorderSeries &pen : in.series) {
        if (pen.isPlotted()) {
            c.plotted.append(&pen);
            plottedPens.append(pen);
        }
    }
    if (c.plotted.isEmpty())
        return std::nullopt;
    const RecorderSeries *primary = primaryRecorderPen(plottedPens);
    // The chosen pointer leads into plottedPens, a local copy that ends with this function. Both
    // lists are filled in step, so its offset finds the same pen in the inputs' own series.
    // Without a choice the first plotted pen serves.
    c.primary = primary ? c.plotted[primary - plottedPens.constData()] : c.plotted.front();
    c.primaryScale = c.scaleOf(*c.primary);
    c.liveEnd = RecorderPainter::atLiveEnd(c.layout);
    return c;
}

std::optional<QPointF> RecorderPainter::penTipAnchor() const
{
    const std::optional<RecorderPaintContext> c = RecorderPaintContext::of(m_in);
    if (!c || !c->liveEnd)
        return std::nullopt;
    return c->penTipAnchor();
}

void RecorderPainter::paint(QPainter &painter) const
{
    const std::optional<RecorderPaintContext> context = RecorderPaintContext::of(m_in);
    if (!context)
        return;
    const RecorderPaintContext &c = *context;
    painter.save();
    // The caliper takes precedence when both times are set; a pinned time without a cursor draws
    // neither. This branch returns early, so it needs its own restore to balance the save.
    if (m_in.overlayOnly) {
        if (m_in.drawPenTip && c.liveEnd)
            paintRecorderPenTip(painter, c);
        if (m_in.pinnedTimeMs && m_in.cursorTimeMs)
            paintRecorderCaliper(painter, c);
        else if (m_in.cursorTimeMs)
            paintRecorderCursor(painter, c);
        painter.restore();
        return;
    }
    // The order is the stacking order: the background fills the whole plot and must come first,
    // grounds and rules follow, and the traces go over them.
    paintRecorderBackground(painter, c);
    paintRecorderUnfetchedGround(painter, c);
    paintRecorderNormalShading(painter, c);
    paintRecorderLeftAxis(painter, c);
    paintRecorderRightAxis(painter, c);
    // Threshold bands are for charts without an instrument; normal shading and limit rules return
    // by themselves unless an instrument with shading is present.
    if (!m_in.instrument)
        paintRecorderThresholdBands(painter, c);
    paintRecorderLimitRules(painter, c);
    paintRecorderDeviationRibbon(painter, c);
    paintRecorderSetpoint(painter, c);
    paintRecorderTraces(painter, c);
    if (c.liveEnd)
        paintRecorderReadingLine(painter, c);
    paintRecorderTimeAxis(painter, c);
    if (c.liveEnd)
        paintRecorderPill(painter, c);
    painter.restore();
}

namespace {

bool sameLayoutForPaint(const std::optional<RecorderLayout> &a, const std::optional<RecorderLayout> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    return a->viewStartMs() == b->viewStartMs() && a->viewEndMs() == b->viewEndMs()
        && a->leftScale() == b->leftScale() && a->rightScale() == b->rightScale() && a->plot() == b->plot()
        && a->leftGutter() == b->leftGutter() && a->timeAxisHeight() == b->timeAxisHeight()
        && a->domain() == b->domain();
}

} // namespace

// Comparing lists by shared storage avoids walking the samples, at the price of a repaint when an
// equal list was built anew. The stored revisions are compared because both painters may hold the
// same live coverage, whose current revision would then look unchanged.
bool RecorderPainter::shouldRepaint(const RecorderPainter &oldPainter) const
{
    const RecorderPainterInputs &o = oldPainter.m_in;
    return m_in.overlayOnly != o.overlayOnly || m_in.breath != o.breath || m_in.isStale != o.isStale
        || !m_in.series.isSharedWith(o.series) || m_in.leftUnit != o.leftUnit || m_in.rightUnit != o.rightUnit
        || m_in.compact != o.compact || m_in.instrument != o.instrument || m_in.cursorTimeMs != o.cursorTimeMs
        || m_in.pinnedTimeMs != o.pinnedTimeMs || !sameLayoutForPaint(m_in.layout, o.layout)
        || m_coverageRevision != oldPainter.m_coverageRevision
        || m_in.drawPenTip != o.drawPenTip || !m_in.history.isSharedWith(o.history) || !(m_in.style == o.style)
        || m_in.devicePixelRatio != o.devicePixelRatio;
}

} // namespace korvo

/*
 * Works out where the recorder chart draws: the time range, the two value scales, the gutters and
 * the plot rectangle, and then converts between time, value and pixels. RecorderLayout::of runs in
 * a fixed order, since each stage needs the one before: the view selects the samples that shape
 * the scales, the scales give the tick labels, and the label widths set the gutters that bound the
 * plot. It returns nothing when there is no plotted pen, no usable time range or too little room.
 * The conversion methods only read the finished layout.
 */
#include "rendering/recorder/recorderlayout.h"

#include "grafana_compat/formats/valueformats.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvo {

namespace {

constexpr double layoutInf = std::numeric_limits<double>::infinity();
// The largest double below 2^63, and -2^63.
constexpr double layoutMaxMs = 9223372036854774784.0;
constexpr double layoutMinMs = -9223372036854775808.0;
// A scale never has more ticks than this, whatever its step.
constexpr int layoutMaxTicks = 1000;

// Clamp that tolerates crossed bounds (it then answers lo).
double layoutClamp(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

double layoutWidestLabel(const QList<RecorderAxisTick> &ticks, const QFontMetricsF &metrics)
{
    double widest = 0.0;
    for (const RecorderAxisTick &tick : ticks)
        widest = std::max(widest, metrics.horizontalAdvance(tick.label));
    return widest;
}

} // namespace

std::int64_t roundRecorderMs(double ms)
{
    // Tested first because layoutClamp would turn NaN into its lower bound. The clamp in turn
    // keeps the cast in range, as converting a double outside std::int64_t is undefined.
    if (std::isnan(ms))
        return 0;
    return static_cast<std::int64_t>(std::round(layoutClamp(ms, layoutMinMs, layoutMaxMs)));
}

// Spans the visible samples with their low and high bounds, plus thresholds and setpoints, which
// count whatever the view. Mind the argument order: the view's end comes before its start, and
// swapped arguments would compile and match no sample.
std::optional<NiceScale> recorderAxisScale(const QList<RecorderSeries> &pens, bool rightSide, double viewEndMs,
                                           double viewStartMs)
{
    double lo = layoutInf;
    double hi = -layoutInf;
    const auto take = [&](double v) {
        // One NaN or infinite value must not reach the ends, so such values are passed over.
        if (std::isfinite(v)) {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    const auto inView = [&](const RecorderPoint &p) {
        const auto t = static_cast<double>(p.timeMs);
        return t >= viewStartMs && t <= viewEndMs;
    };
    std::optional<double> authoredMin;
    std::optional<double> authoredMax;
    for (const RecorderSeries &pen : pens) {
        if (pen.rightAxis != rightSide || pen.isSetpoint)
            continue;
        for (const RecorderPoint &p : pen.points.span()) {
            if (!inView(p))
                continue;
            take(p.value);
            take(p.low);
            take(p.high);
        }
        for (const RecorderThreshold &threshold : pen.thresholds) {
            if (threshold.value)
                take(*threshold.value);
        }
        if (pen.setpoint)
            take(*pen.setpoint);
        if (pen.setpointSamples) {
            for (const RecorderPoint &p : pen.setpointSamples->span()) {
                if (inView(p))
                    take(p.value);
            }
        }
        // The first pen on this side that sets a limit decides it, separately for each limit: the
        // minimum may come from one pen and the maximum from another.
        if (!authoredMin)
            authoredMin = pen.min;
        if (!authoredMax)
            authoredMax = pen.max;
    }
    // Still infinity and -infinity when nothing finite was taken. A single value passes, with both
    // ends equal.
    if (!(lo <= hi))
        return std::nullopt;
    const double ends[] = {lo, hi};
    return niceScale(ends, authoredMin, authoredMax);
}

QList<RecorderAxisTick> axisTickLabels(const QList<RecorderSeries> &pens, const NiceScale &scale, bool rightSide,
                                       const QString &unit)
{
    const RecorderSeries *formatter = nullptr;
    for (const RecorderSeries &pen : pens) {
        if (pen.isPlotted() && pen.rightAxis == rightSide) {
            // Only the first plotted pen on this side is asked. If it has no formatter the search
            // still ends, and the labels are plain numbers followed by the unit.
            formatter = pen.format ? &pen : nullptr;
            break;
        }
    }
    const int decimals = decimalsForInterval(scale.step);
    QList<RecorderAxisTick> ticks;
    if (!(scale.step > 0.0) || !std::isfinite(scale.step) || !std::isfinite(scale.min) || !std::isfinite(scale.max))
        return ticks;
    double v = scale.min;
    // The small allowance keeps the top tick when repeated addition overshoots: three steps of 0.1
    // add up to slightly more than 0.3.
    while (v <= scale.max + 0.000001 && ticks.size() < layoutMaxTicks) {
        const QString label =
            formatter ? formatter->format(v, decimals) : QString::number(v, 'f', decimals) + unit;
        ticks.append(RecorderAxisTick{v, label});
        const double next = v + scale.step;
        // A step lost below the value's precision would never end.
        if (!(next > v))
            break;
        v = next;
    }
    return ticks;
}

// Tries five ticks down to two and takes the first count whose share of the width holds one and a
// half labels plus 8 px. Labels 60 px wide need 98 px each, so 400 px fits four (100 each) but not
// five (80 each). One tick is the answer even if its label does not fit.
int fitTimeTicks(const std::function<double(int)> &widestLabelAt, double availableWidth)
{
    for (int n = 5; n >= 2; --n) {
        const double w = widestLabelAt ? widestLabelAt(n) : 0.0;
        if (w * 1.5 + 8.0 <= availableWidth / n)
            return n;
    }
    return 1;
}

std::optional<RecorderLayout> RecorderLayout::of(const QList<RecorderSeries> &pens, const Input &input)
{
    if (std::none_of(pens.cbegin(), pens.cend(), [](const RecorderSeries &p) { return p.isPlotted(); }))
        return std::nullopt;

    // Seeded crosswise so the first sample replaces both. Pens that are not plotted count towards
    // the time range as well.
    std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
    std::int64_t latest = std::numeric_limits<std::int64_t>::min();
    std::size_t count = 0;
    for (const RecorderSeries &pen : pens) {
        for (const RecorderPoint &p : pen.points.span()) {
            earliest = std::min(earliest, p.timeMs);
            latest = std::max(latest, p.timeMs);
        }
        count += pen.points.size();
    }

    RecorderLayout layout;
    if (!input.domain) {
        if (count == 0)
            return std::nullopt;
        if (latest > earliest) {
            layout.m_fullStartMs = static_cast<double>(earliest);
            layout.m_fullEndMs = static_cast<double>(latest);
        } else {
            // One minute that ends at the lone sample.
            layout.m_fullStartMs = static_cast<double>(latest) - 60000.0;
            layout.m_fullEndMs = static_cast<double>(latest);
        }
        layout.m_viewStartMs = layout.m_fullStartMs;
        layout.m_viewEndMs = layout.m_fullEndMs;
    } else {
        const PanDomain &domain = *input.domain;
        if (!std::isfinite(domain.floorMs) || !std::isfinite(domain.endMs) || !(domain.endMs > domain.floorMs))
            return std::nullopt;
        layout.m_fullStartMs = domain.floorMs;
        layout.m_fullEndMs = domain.endMs;
        // With a domain the samples set only the starting view, while the full range stays the
        // domain's. A lone sample or none shows the whole domain.
        if (count > 0 && latest > earliest) {
            layout.m_viewStartMs = static_cast<double>(earliest);
            layout.m_viewEndMs = static_cast<double>(latest);
        } else {
            layout.m_viewStartMs = layout.m_fullStartMs;
            layout.m_viewEndMs = layout.m_fullEndMs;
        }
        layout.m_domain = domain;
    }

    if (input.view && std::isfinite(input.view->startMs) && std::isfinite(input.view->endMs)) {
        // The full range runs upwards here, so the bounds never cross.
        const double start = layoutClamp(input.view->startMs, layout.m_fullStartMs, layout.m_fullEndMs);
        const double end = layoutClamp(input.view->endMs, layout.m_fullStartMs, layout.m_fullEndMs);
        // A request that lies wholly outside the range collapses to zero width when clamped and is
        // dropped, leaving the starting view. For a range of 100000 to 200000, a request of 50000
        // to 150000 becomes 100000 to 150000.
        if (end - start > 1.0) {
            layout.m_viewStartMs = start;
            layout.m_viewEndMs = end;
        }
    }

    // Must follow the view's final choice, since samples outside it do not shape the scales.
    layout.m_leftScale = recorderAxisScale(pens, false, layout.m_viewEndMs, layout.m_viewStartMs);
    layout.m_rightScale = recorderAxisScale(pens, true, layout.m_viewEndMs, layout.m_viewStartMs);

    layout.m_timeAxisHeight = input.compact ? 20.0 : 26.0;
    const double top = input.compact ? 8.0 : 12.0;
    const QFontMetricsF metrics(input.labelFont);
    const double leftLabels =
        layout.m_leftScale
            ? layoutWidestLabel(axisTickLabels(pens, *layout.m_leftScale, false, input.leftUnit), metrics)
            : 0.0;
    // The fixed width is a minimum that long labels push out: at normal size a 40 px label keeps
    // 56 px, a 70 px one takes 76.
    layout.m_leftGutter = std::max(input.compact ? 44.0 : 56.0, leftLabels + 6.0);
    const double rightLabels =
        layout.m_rightScale
            ? layoutWidestLabel(axisTickLabels(pens, *layout.m_rightScale, true, input.rightUnit), metrics) + 4.0
            : 0.0;
    const double rightGutter = std::max(input.compact ? 14.0 : 20.0, rightLabels);

    const double right = input.size.width() - rightGutter;
    const double bottom = input.size.height() - layout.m_timeAxisHeight - input.bottomReserve;
    // Written as negated comparisons so that a NaN size is refused too. Passing also means the
    // plot's width and height are not zero when the conversions below divide by them.
    if (!(right - layout.m_leftGutter > 4.0) || !(bottom - top > 4.0))
        return std::nullopt;
    layout.m_plot = QRectF(QPointF(layout.m_leftGutter, top), QPointF(right, bottom));
    return layout;
}

// Linear and not clamped, so instants outside the view land outside the plot. With a view of 0 to
// 60000 ms on a plot 600 px wide starting at 56, 15000 ms is at 206.
double RecorderLayout::xOfMs(double ms) const
{
    return m_plot.left() + (ms - m_viewStartMs) / (m_viewEndMs - m_viewStartMs) * m_plot.width();
}

std::optional<double> RecorderLayout::yOf(const std::optional<NiceScale> &scale, double value) const
{
    if (!scale)
        return std::nullopt;
    // Measured up from the bottom because y grows downwards. On a scale of 0 to 100 with the
    // bottom at 200 and a height of 160, the value 25 is at 160.
    return m_plot.bottom() - (value - scale->min) / (scale->max - scale->min) * m_plot.height();
}

std::int64_t RecorderLayout::timeAtX(double x) const
{
    // An x in a gutter answers with the nearest end of the view.
    const double fraction = layoutClamp((x - m_plot.left()) / m_plot.width(), 0.0, 1.0);
    return roundRecorderMs(m_viewStartMs + fraction * (m_viewEndMs - m_viewStartMs));
}

// The exact inverse of the x mapping, without rounding or limits, so positions beside the plot
// give instants outside the view.
double RecorderLayout::timeAtXUnclamped(double x) const
{
    return m_viewStartMs + (x - m_plot.left()) / m_plot.width() * (m_viewEndMs - m_viewStartMs);
}

TimeState RecorderLayout::stateAt(double ms) const
{
    if (!m_domain)
        return TimeState::value;
    if (ms < m_domain->floorMs || ms > m_domain->endMs)
        return TimeState::beyond;
    // Inside the domain, both ends included, an instant the domain does not contain is pending,
    // which keeps it apart from time beyond the domain.
    return m_domain->containsInstant(ms) ? TimeState::value : TimeState::pending;
}

} // namespace korvo

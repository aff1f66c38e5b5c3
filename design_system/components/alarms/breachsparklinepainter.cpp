/*
 * Draws a series of samples as a trend line over a fading fill, with an optional grid, a dashed
 * limit and a ringed marker. The constructor works out the value range once, and yOf() maps the
 * trend, the limit and the marker through it, so they share one scale. paint() asks draws() first,
 * then takes its geometry from the const helpers, which depend only on the stored inputs and the
 * size passed in. A painter's inputs have no setters, so a change means building a new painter and
 * asking needsRepaint() against the old one.
 */
#include "design_system/components/alarms/breachsparklinepainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace korvo::ds {

namespace {

constexpr double kSparkInset = 4;       // kept free above and below the trend
constexpr double kSparkLineWidth = 2;
constexpr double kSparkFillAlpha = 0.15;
constexpr double kSparkLimitAlpha = 0.7;
constexpr double kSparkLimitWidth = 1.5;
constexpr double kSparkDash = 4;
constexpr double kSparkDashPeriod = 7;
constexpr double kSparkDotRadius = 3;
constexpr double kSparkRingRadius = 5.5;
constexpr double kSparkRingAlpha = 0.5;

QColor sparkWithAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Presence is compared first, so a colour that appears or goes away is a difference, while two
// absent ones are equal. rgba64() compares the 16-bit channels, not the colour model the QColor
// was built with.
bool sparkColorsDiffer(const std::optional<QColor> &a, const std::optional<QColor> &b)
{
    if (a.has_value() != b.has_value())
        return true;
    return a && a->rgba64() != b->rgba64();
}

// A NaN on either side counts as a difference.
bool sparkNumbersDiffer(double a, double b) { return !(a == b); }

// Limit 10 with samples 20 and 30 spans 10 to 30; the margin is 1, so the range is 9 to 31. A
// limit that is not finite takes no part, and the first finite sample then starts both bounds.
std::pair<double, double> sparkRangeOf(const QList<double> &samples, double limit)
{
    std::optional<double> lower;
    std::optional<double> upper;
    if (std::isfinite(limit)) {
        lower = limit;
        upper = limit;
    }
    for (const double v : samples) {
        if (!std::isfinite(v))
            continue;
        if (!lower) {
            lower = v;
            upper = v;
            continue;
        }
        if (v < *lower)
            lower = v;
        if (v > *upper)
            upper = v;
    }
    // Nothing to go by: nothing is drawn, but the range stays a usable one.
    const double lo = lower.value_or(0);
    const double hi = upper.value_or(0);
    // yOf() divides by the span of this range, so equal bounds need a margin of their own: samples
    // that are all 5 give 4 to 6 and sit at mid-height.
    const double margin = hi != lo ? (hi - lo) * 0.05 : 1;
    return {lo - margin, hi + margin};
}

} // namespace

// The range is taken from m_samples because the parameter has been moved from by then. Members are
// initialised in declaration order, so m_range must stay declared after m_samples.
BreachSparklinePainter::BreachSparklinePainter(QList<double> samples, double limit, QColor color,
                                               std::optional<int> breachIndex, std::optional<QColor> lineColor,
                                               std::optional<QColor> gridColor, int gridDivisions)
    : m_samples(std::move(samples))
    , m_limit(limit)
    , m_color(color)
    , m_breachIndex(breachIndex)
    , m_lineColor(lineColor)
    , m_gridColor(gridColor)
    , m_gridDivisions(gridDivisions)
    , m_range(sparkRangeOf(m_samples, limit))
{
}

bool BreachSparklinePainter::hasLimit() const { return std::isfinite(m_limit); }

double BreachSparklinePainter::xOf(int index, double width) const
{
    const qsizetype n = m_samples.size();
    // With one sample the division below would be by zero. Five samples over a width of 100 put
    // index 2 at 2 * 100 / 4 = 50; the index itself is not checked.
    if (n < 2)
        return 0;
    return index * width / static_cast<double>(n - 1);
}

double BreachSparklinePainter::yOf(double value, double height) const
{
    const auto [lo, hi] = m_range;
    // y grows downwards, hence the 1 - ...: for the range 9 to 31 and a height of 48, 31 lands at
    // 4, 20 at 24 and 9 at 44.
    return (1 - (value - lo) / (hi - lo)) * (height - 2 * kSparkInset) + kSparkInset;
}

bool BreachSparklinePainter::draws() const
{
    if (m_samples.size() < 2)
        return false;
    for (const double v : m_samples) {
        if (std::isfinite(v))
            return true;
    }
    return false;
}

QList<QPolygonF> BreachSparklinePainter::trendRuns(QSizeF size) const
{
    QList<QPolygonF> runs;
    if (!draws())
        return runs;
    QPolygonF run;
    for (int i = 0; i < m_samples.size(); ++i) {
        const double v = m_samples[i];
        if (!std::isfinite(v)) {
            // The exchange hands the run over and leaves an empty one to go on with. Gaps in a row
            // add no empty runs, which matters because paint() calls first() on each run.
            if (!run.isEmpty())
                runs.append(std::exchange(run, {}));
            continue;
        }
        // x comes from the index in the full list, so the samples after a gap keep their place.
        run.append(QPointF(xOf(i, size.width()), yOf(v, size.height())));
    }
    // The last run has no gap behind it to close it.
    if (!run.isEmpty())
        runs.append(run);
    return runs;
}

QList<double> BreachSparklinePainter::gridLines(double width) const
{
    QList<double> xs;
    if (!m_gridColor || m_gridDivisions < 2)
        return xs;
    // Only the inner divisions get a line: a width of 100 in 5 divisions gives 20, 40, 60 and 80,
    // none at the edges.
    for (int k = 1; k < m_gridDivisions; ++k)
        xs.append(width / m_gridDivisions * k);
    return xs;
}

QList<std::pair<double, double>> BreachSparklinePainter::limitDashes(double width)
{
    QList<std::pair<double, double>> dashes;
    // A width of 16 gives 0 to 4, 7 to 11 and 14 to 16. A width of zero or less gives no dashes.
    for (int k = 0; k * kSparkDashPeriod < width; ++k) {
        const double start = k * kSparkDashPeriod;
        dashes.append({start, std::min(start + kSparkDash, width)});
    }
    return dashes;
}

std::optional<QPointF> BreachSparklinePainter::markerCentre(QSizeF size) const
{
    // The index is checked before it is used on the list, so a negative or too large one simply
    // means no marker.
    if (!m_breachIndex || *m_breachIndex < 0 || *m_breachIndex >= m_samples.size())
        return std::nullopt;
    const double v = m_samples[*m_breachIndex];
    if (!std::isfinite(v))
        return std::nullopt;
    return QPointF(xOf(*m_breachIndex, size.width()), yOf(v, size.height()));
}

void BreachSparklinePainter::paint(QPainter &painter, QSizeF size) const
{
    // Without a drawable trend the limit is not drawn either, even a finite one. The negated
    // comparisons also turn away a NaN size. Returning before save() keeps save() and restore()
    // paired.
    if (!draws() || !(size.width() > 0) || !(size.height() > 0))
        return;
    const double w = size.width();
    const double h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    // gridLines() is empty without a grid colour, so m_gridColor is dereferenced only when it is
    // set.
    for (const double x : gridLines(w)) {
        painter.setPen(QPen(*m_gridColor, 1));
        painter.drawLine(QPointF(x, 0), QPointF(x, h));
    }

    const QList<QPolygonF> runs = trendRuns(size);
    const QColor trend = trendColor();
    // The fade spans the whole height, not one run's own, so points at the same y get the same
    // tint in every run.
    QLinearGradient fade(QPointF(0, 0), QPointF(0, h));
    fade.setColorAt(0, sparkWithAlpha(trend, kSparkFillAlpha));
    fade.setColorAt(1, sparkWithAlpha(trend, 0));
    for (const QPolygonF &run : runs) {
        if (run.size() < 2)
            continue;
        QPainterPath area;
        // The path follows the run, drops to the bottom edge, goes back below the first point and
        // closes. One path per run keeps the fill out of the gaps.
        area.addPolygon(run);
        area.lineTo(run.last().x(), h);
        area.lineTo(run.first().x(), h);
        area.closeSubpath();
        painter.fillPath(area, fade);
    }

    // The round cap also makes the lone-sample point below a round dot.
    QPen line(trend, kSparkLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(line);
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF &run : runs) {
        if (run.size() < 2)
            painter.drawPoint(run.first()); // a lone sample between gaps: a dot of the line's width
        else
            painter.drawPolyline(run);
    }

    if (hasLimit()) {
        const double y = yOf(m_limit, h);
        // Flat caps keep a dash at its 4 px; a round or square cap would add 0.75 px at each end
        // and narrow the 3 px gaps.
        painter.setPen(QPen(sparkWithAlpha(m_color, kSparkLimitAlpha), kSparkLimitWidth, Qt::SolidLine, Qt::FlatCap));
        for (const auto &[x1, x2] : limitDashes(w))
            painter.drawLine(QPointF(x1, y), QPointF(x2, y));
    }

    // Drawn last so that it lies over the trend and the limit line. It takes m_color even when the
    // trend has a line colour of its own.
    if (const std::optional<QPointF> centre = markerCentre(size)) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(*centre, kSparkDotRadius, kSparkDotRadius);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(sparkWithAlpha(m_color, kSparkRingAlpha), 1));
        painter.drawEllipse(*centre, kSparkRingRadius, kSparkRingRadius);
    }
    painter.restore();
}

bool BreachSparklinePainter::needsRepaint(const BreachSparklinePainter &previous) const
{
    // A NaN limit or sample is unequal even to itself, so a painter holding one always asks for a
    // repaint. The range needs no check, as it follows from the limit and samples. The sizes are
    // compared here so that the loop can index both lists.
    if (sparkNumbersDiffer(m_limit, previous.m_limit) || m_color.rgba64() != previous.m_color.rgba64()
        || m_breachIndex != previous.m_breachIndex || sparkColorsDiffer(m_lineColor, previous.m_lineColor)
        || sparkColorsDiffer(m_gridColor, previous.m_gridColor) || m_gridDivisions != previous.m_gridDivisions
        || m_samples.size() != previous.m_samples.size())
        return true;
    for (qsizetype i = 0; i < m_samples.size(); ++i) {
        if (sparkNumbersDiffer(m_samples[i], previous.m_samples[i]))
            return true;
    }
    return false;
}

} // namespace korvo::ds

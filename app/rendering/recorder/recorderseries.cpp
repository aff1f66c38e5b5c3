/*
 * Gives pens and their samples value semantics. Samples sit in one immutable shared vector, so
 * equality can stop at the pointer before comparing them one by one, and the with-methods return
 * an altered copy, leaving the original pen untouched. Other functions pick values out of the
 * samples or choose the primary pen.
 */
#include "rendering/recorder/recorderseries.h"

#include "grafana_compat/formats/valueformats.h"

#include <algorithm>

namespace korvo {

namespace {

// NaN is unequal to itself under ==, so without the second test a sample holding NaN would not
// equal its own copy.
bool recorderSameNumber(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

} // namespace

bool operator==(const RecorderPoint &a, const RecorderPoint &b)
{
    return a.timeMs == b.timeMs && recorderSameNumber(a.value, b.value) && recorderSameNumber(a.low, b.low)
           && recorderSameNumber(a.high, b.high);
}

RecorderPoints::RecorderPoints(std::vector<RecorderPoint> points)
{
    // An empty vector leaves the pointer null, which span() turns into an empty span.
    if (!points.empty())
        m_points = std::make_shared<const std::vector<RecorderPoint>>(std::move(points));
}

std::span<const RecorderPoint> RecorderPoints::span() const
{
    if (!m_points)
        return {};
    return {m_points->data(), m_points->size()};
}

bool operator==(const RecorderPoints &a, const RecorderPoints &b)
{
    // Settles a shared vector, or two empty sets (both null), without reading a sample.
    if (a.m_points == b.m_points)
        return true;
    const std::span<const RecorderPoint> x = a.span();
    const std::span<const RecorderPoint> y = b.span();
    return std::equal(x.begin(), x.end(), y.begin(), y.end());
}

std::optional<RecorderPoint> RecorderSeries::last() const
{
    const std::span<const RecorderPoint> all = points.span();
    // Searches from the back, so trailing samples without a value are skipped: 4, 7, none gives
    // the 7.
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (it->hasValue())
            return *it;
    }
    return std::nullopt;
}

std::vector<double> RecorderSeries::finiteValues() const
{
    std::vector<double> values;
    values.reserve(points.size());
    for (const RecorderPoint &p : points.span()) {
        if (std::isfinite(p.value))
            values.push_back(p.value);
    }
    return values;
}

RecorderSeries RecorderSeries::withSetpointSamples(RecorderPoints samples) const
{
    RecorderSeries copy = *this;
    copy.setpointSamples = std::move(samples);
    return copy;
}

RecorderSeries RecorderSeries::withVisible(bool shown) const
{
    RecorderSeries copy = *this;
    copy.visible = shown;
    return copy;
}

QString RecorderSeries::formatValue(double value, int places) const
{
    if (format)
        return format(value, places);
    return toFixed(value, places);
}

// The format callback takes no part, so pens differing only in it compare equal.
bool operator==(const RecorderSeries &a, const RecorderSeries &b)
{
    return a.label == b.label && a.seriesShort == b.seriesShort && a.points == b.points && a.color == b.color
           && a.unit == b.unit && a.lastText == b.lastText && a.lastColor == b.lastColor && a.decimals == b.decimals
           && a.rightAxis == b.rightAxis && a.thresholds == b.thresholds && a.setpoint == b.setpoint
           && a.setpointSamples == b.setpointSamples && a.deadband == b.deadband && a.isSetpoint == b.isSetpoint
           && a.min == b.min && a.max == b.max && a.dataMin == b.dataMin && a.dataMax == b.dataMax
           && a.visible == b.visible && a.config == b.config;
}

// The first pen with a setpoint or setpoint samples wins, else the front pen. The result points
// into the list, so it must not outlive the list's elements.
const RecorderSeries *primaryRecorderPen(const QList<RecorderSeries> &pens)
{
    for (const RecorderSeries &pen : pens) {
        if (pen.setpoint || (pen.setpointSamples && !pen.setpointSamples->empty()))
            return &pen;
    }
    return pens.isEmpty() ? nullptr : &pens.front();
}

} // namespace korvo

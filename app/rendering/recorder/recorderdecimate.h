#pragma once
// Reduces a long series to what a plot can show: per device-pixel column the
// first, lowest, highest and last point of each unbroken run, in source
// order. Lines through the kept points cover the same pixels as lines
// through all of them, and a break (a point without a value, or time that
// was never fetched) is kept as a break, so no line crosses a gap. A series
// no longer than the plot is wide keeps every point.

#include <QtGlobal>

#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace korvo {

// The plot's time mapping and its device-pixel columns.
struct RecorderColumns {
    double viewStartMs = 0;
    double viewEndMs = 1;
    double plotLeft = 0;
    double plotWidth = 1;
    double devicePixelRatio = 1;

    [[nodiscard]] double xOfMs(double ms) const
    {
        return plotLeft + (ms - viewStartMs) / (viewEndMs - viewStartMs) * plotWidth;
    }
    // Device-pixel columns across the plot.
    [[nodiscard]] qint64 count() const
    {
        const double n = std::ceil(plotWidth * devicePixelRatio);
        return n > 0 && n < 1e9 ? qint64(n) : 0;
    }
    // The column under x: -1 for everything left of the plot, count() for
    // everything right of it, so points outside collapse into one column
    // on each side.
    [[nodiscard]] qint64 columnOfX(double x) const
    {
        const double c = std::floor((x - plotLeft) * devicePixelRatio);
        if (!(c >= 0)) // also NaN
            return -1;
        const qint64 n = count();
        return c >= double(n) ? n : qint64(c);
    }
};

// The kept points as indices into the source, in source order, cut into runs.
struct RecorderDecimation {
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> runEnds; // one past the last index of each run
    bool thinned = false;               // the series was longer than the plot is wide

    // f(const std::uint32_t *first, const std::uint32_t *last) for each run.
    template<typename F>
    void forEachRun(F &&f) const
    {
        std::uint32_t begin = 0;
        for (const std::uint32_t end : runEnds) {
            f(indices.data() + begin, indices.data() + end);
            begin = end;
        }
    }
};

namespace recorderdecimate_detail {

// The time before which every later sample of a column still falls in that
// column (columns grow with time), kept a millionth of a column short of
// the exact edge so that rounding never puts a sample on the wrong side;
// samples in that sliver, or earlier than the column's first, are placed by
// columnOfX itself. -infinity where the mapping gives no such edge.
inline double columnSafeEndMs(const RecorderColumns &columns, qint64 column)
{
    const double span = columns.viewEndMs - columns.viewStartMs;
    const double columnMs = span / (columns.plotWidth * columns.devicePixelRatio);
    if (!(columnMs > 0) || !std::isfinite(columnMs))
        return -std::numeric_limits<double>::infinity();
    if (column >= columns.count())
        return std::numeric_limits<double>::infinity();
    const double edge = columns.viewStartMs + double(column + 1) * columnMs;
    const double slack = columnMs * 1e-6
        + 1e-14 * (std::abs(edge) + std::abs(columns.viewStartMs) + std::abs(columns.viewEndMs));
    return edge - slack;
}

} // namespace recorderdecimate_detail

// A source gives, for index i of size(): timeMs(i); usable(i), whether the
// point belongs to a run; low(i) and high(i), the extent it covers when
// usable (the value for a trace, the ribbon's bounds for a band); and
// breakBefore(i), whether a run must not join point i - 1 to point i.
//
// One pass: a sample inside the current column's time span only moves the
// column's lowest and highest; the column is worked out from x only where
// a sample leaves that span.
template<typename Source>
[[nodiscard]] RecorderDecimation decimateToColumns(const Source &source, const RecorderColumns &columns)
{
    RecorderDecimation out;
    const std::size_t n = source.size();
    const qint64 columnCount = columns.count();
    const bool thin = n > std::size_t(columnCount);
    out.thinned = thin;
    bool inRun = false;

    if (!thin) {
        out.indices.reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            const auto i = std::uint32_t(k);
            if (!source.usable(i)) {
                if (inRun)
                    out.runEnds.push_back(std::uint32_t(out.indices.size()));
                inRun = false;
                continue;
            }
            if (inRun && k > 0 && source.breakBefore(i))
                out.runEnds.push_back(std::uint32_t(out.indices.size()));
            out.indices.push_back(i);
            inRun = true;
        }
        if (inRun)
            out.runEnds.push_back(std::uint32_t(out.indices.size()));
        return out;
    }

    // At most four a column and the two outside ones, more only where runs break.
    out.indices.reserve(std::size_t(4 * (columnCount + 2)));

    // The column being filled: its first, lowest, highest and last sample,
    // and the time span in which a later sample surely belongs to it.
    qint64 column = 0;
    std::uint32_t first = 0, low = 0, high = 0, last = 0;
    double lowValue = 0, highValue = 0;
    double fromMs = 0, untilMs = -std::numeric_limits<double>::infinity();
    bool hasColumn = false;

    const auto flush = [&] {
        if (!hasColumn)
            return;
        hasColumn = false;
        untilMs = -std::numeric_limits<double>::infinity();
        // The four in source order, each once.
        std::uint32_t keep[4] = {first, low, high, last};
        if (keep[1] > keep[2])
            std::swap(keep[1], keep[2]);
        out.indices.push_back(keep[0]);
        for (int j = 1; j < 4; ++j) {
            if (keep[j] != keep[j - 1])
                out.indices.push_back(keep[j]);
        }
    };
    const auto endRun = [&] {
        flush();
        if (inRun)
            out.runEnds.push_back(std::uint32_t(out.indices.size()));
        inRun = false;
    };

    for (std::size_t k = 0; k < n; ++k) {
        const auto i = std::uint32_t(k);
        if (!source.usable(i)) {
            endRun();
            continue;
        }
        if (inRun && k > 0 && source.breakBefore(i))
            endRun();
        const double t = source.timeMs(i);
        const double lo = source.low(i);
        const double hi = source.high(i);
        if (t >= fromMs && t < untilMs) {
            last = i;
            if (lo < lowValue) {
                lowValue = lo;
                low = i;
            }
            if (hi > highValue) {
                highValue = hi;
                high = i;
            }
            continue;
        }
        const qint64 at = columns.columnOfX(columns.xOfMs(t));
        if (hasColumn && at == column) {
            last = i;
            if (lo < lowValue) {
                lowValue = lo;
                low = i;
            }
            if (hi > highValue) {
                highValue = hi;
                high = i;
            }
            continue;
        }
        flush();
        column = at;
        first = low = high = last = i;
        lowValue = lo;
        highValue = hi;
        hasColumn = true;
        inRun = true;
        fromMs = t;
        untilMs = recorderdecimate_detail::columnSafeEndMs(columns, at);
    }
    endRun();
    return out;
}

} // namespace korvo

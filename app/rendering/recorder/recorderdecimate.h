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

// A source gives, for index i of size(): timeMs(i); usable(i), whether the
// point belongs to a run; low(i) and high(i), the extent it covers when
// usable (the value for a trace, the ribbon's bounds for a band); and
// breakBefore(i), whether a run must not join point i - 1 to point i.
template<typename Source>
[[nodiscard]] RecorderDecimation decimateToColumns(const Source &source, const RecorderColumns &columns)
{
    RecorderDecimation out;
    const std::size_t n = source.size();
    const bool thin = n > std::size_t(columns.count());
    out.thinned = thin;
    bool inRun = false;

    struct Bucket {
        qint64 column = 0;
        std::uint32_t first = 0, low = 0, high = 0, last = 0;
        double lowValue = 0, highValue = 0;
    } bucket;
    bool hasBucket = false;

    const auto flush = [&] {
        if (!hasBucket)
            return;
        hasBucket = false;
        // The four in source order, each once.
        std::uint32_t keep[4] = {bucket.first, bucket.low, bucket.high, bucket.last};
        if (keep[1] > keep[2])
            std::swap(keep[1], keep[2]);
        for (int j = 0; j < 4; ++j) {
            if (j == 0 || keep[j] != keep[j - 1])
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
        if (!thin) {
            out.indices.push_back(i);
            inRun = true;
            continue;
        }
        const qint64 column = columns.columnOfX(columns.xOfMs(source.timeMs(i)));
        const double lo = source.low(i);
        const double hi = source.high(i);
        if (hasBucket && bucket.column == column) {
            bucket.last = i;
            if (lo < bucket.lowValue) {
                bucket.lowValue = lo;
                bucket.low = i;
            }
            if (hi > bucket.highValue) {
                bucket.highValue = hi;
                bucket.high = i;
            }
            continue;
        }
        flush();
        bucket = Bucket{column, i, i, i, i, lo, hi};
        hasBucket = true;
        inRun = true;
    }
    endRun();
    return out;
}

} // namespace korvo

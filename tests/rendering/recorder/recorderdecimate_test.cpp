/*
 * Checks that reducing a series to a few samples per pixel column keeps its visible shape. Each
 * test fills a source with values, optional times and breaks, describes the view as columns, and
 * hands both to decimateToColumns. The result is read either as a flat list of kept indices or as
 * runs, the stretches a line may join. Small inputs are compared with runs written out by hand;
 * the random and edge-case series are compared with runs and column extremes that the test works
 * out from every sample. All sources are built from fixed formulas or a fixed seed.
 */
#include "rendering/recorder/recorderdecimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace korvo {
namespace {

// Samples one ms apart; NaN is a gap, `breaks` lists indices that must not
// join their predecessor.
struct DecimateFixtureSource {
    // Parallel to values by index, and the length of the series. When times is filled it needs one
    // entry per value; left empty, the index itself serves as the time in ms.
    std::vector<double> values;
    std::vector<double> times;
    std::set<std::uint32_t> breaks;

    [[nodiscard]] std::size_t size() const { return values.size(); }
    [[nodiscard]] double timeMs(std::uint32_t i) const { return times.empty() ? double(i) : times[i]; }
    // NaN compares unequal even to itself, so only isnan can spot a gap.
    [[nodiscard]] bool usable(std::uint32_t i) const { return !std::isnan(values[i]); }
    // low and high return the same number because a sample here is a single value; an interval
    // source could return two.
    [[nodiscard]] double low(std::uint32_t i) const { return values[i]; }
    [[nodiscard]] double high(std::uint32_t i) const { return values[i]; }
    [[nodiscard]] bool breakBefore(std::uint32_t i) const { return breaks.contains(i); }
};

using DecimateRuns = std::vector<std::vector<std::uint32_t>>;

DecimateRuns decimateRunsOf(const RecorderDecimation &d)
{
    DecimateRuns runs;
    // a and b bound a half-open range of indices. Copying it into a vector lets the result outlive
    // the decimation, which callers rely on when they pass a temporary.
    d.forEachRun([&](const std::uint32_t *a, const std::uint32_t *b) { runs.emplace_back(a, b); });
    return runs;
}

RecorderColumns decimateColumns(double viewStart, double viewEnd, double width, double dpr = 1)
{
    // The values are matched by position and are all numbers, so swapping two of them would still
    // compile.
    return RecorderColumns{viewStart, viewEnd, 10, width, dpr};
}

constexpr double kDecimateGap = std::numeric_limits<double>::quiet_NaN();

TEST(RecorderDecimate, ShortSeriesKeepEveryPointAndCutRunsAtGapsAndBreaks)
{
    const struct {
        const char *name;
        DecimateFixtureSource source;
        DecimateRuns runs;
    } cases[] = {
        {"all kept", {{1, 2, 3, 4}, {}, {}}, {{0, 1, 2, 3}}},
        {"a gap ends a run", {{1, kDecimateGap, 3, 4}, {}, {}}, {{0}, {2, 3}}},
        {"gaps at both ends", {{kDecimateGap, 2, 3, kDecimateGap}, {}, {}}, {{1, 2}}},
        {"only gaps", {{kDecimateGap, kDecimateGap}, {}, {}}, {}},
        {"unfetched time between two points", {{1, 2, 3, 4}, {}, {2}}, {{0, 1}, {2, 3}}},
        {"a break before the first point changes nothing", {{1, 2}, {}, {0}}, {{0, 1}}},
    };
    for (const auto &c : cases) {
        // 100 columns for at most four points: nothing is thinned.
        const RecorderDecimation d = decimateToColumns(c.source, decimateColumns(0, 3, 100));
        EXPECT_EQ(decimateRunsOf(d), c.runs) << c.name;
    }
}

TEST(RecorderDecimate, LongSeriesKeepFirstLowHighLastOfEachColumn)
{
    // 1000 samples over a 10-column plot: 100 samples a column.
    DecimateFixtureSource source;
    // The sine stays within 50 either way, so sample 123 is at least 350 and sample 456 at most
    // -350. Each is therefore the sole extreme of its column and must be kept.
    for (int i = 0; i < 1000; ++i)
        source.values.push_back(std::sin(i * 0.37) * 50 + (i == 123 ? 400 : 0) - (i == 456 ? 400 : 0));
    const RecorderColumns columns = decimateColumns(0, 1000, 10);
    const RecorderDecimation d = decimateToColumns(source, columns);
    const DecimateRuns runs = decimateRunsOf(d);
    ASSERT_EQ(runs.size(), 1u);
    const std::vector<std::uint32_t> &kept = runs.front();
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(kept.front(), 0u);
    EXPECT_EQ(kept.back(), 999u);
    // At most four samples per column. The eleventh column is slack for a sample that lands on the
    // right edge.
    EXPECT_LE(kept.size(), 4u * 11u);
    // Each column keeps its extremes: the spikes survive.
    EXPECT_NE(std::find(kept.begin(), kept.end(), 123u), kept.end());
    EXPECT_NE(std::find(kept.begin(), kept.end(), 456u), kept.end());
    std::map<qint64, std::pair<double, double>> all, thinned;
    // Folds one sample into the lowest and highest value of its column. try_emplace starts a new
    // column at the sample's own value and leaves an existing one alone, so the min and max below
    // work in both cases.
    const auto note = [&](auto &m, std::uint32_t i) {
        const qint64 col = columns.columnOfX(columns.xOfMs(double(i)));
        auto [it, fresh] = m.try_emplace(col, source.values[i], source.values[i]);
        it->second.first = std::min(it->second.first, source.values[i]);
        it->second.second = std::max(it->second.second, source.values[i]);
    };
    for (std::uint32_t i = 0; i < 1000; ++i)
        note(all, i);
    for (const std::uint32_t i : kept)
        note(thinned, i);
    // Exact comparison of doubles is sound because kept points are indices into the same values.
    // Equal maps also mean that no column lost all its samples.
    EXPECT_EQ(all, thinned);
}

TEST(RecorderDecimate, ThinningKeepsGapsAndColumnsFollowThePixelRatio)
{
    DecimateFixtureSource source;
    for (int i = 0; i < 2000; ++i)
        source.values.push_back(i >= 900 && i < 1100 ? kDecimateGap : double(i % 7));
    // A break drops no sample: 1499 ends one run and 1500 starts the next, so both must survive
    // although they are neighbours.
    source.breaks.insert(1500);
    const DecimateRuns runs = decimateRunsOf(decimateToColumns(source, decimateColumns(0, 2000, 20)));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].front(), 0u);
    EXPECT_EQ(runs[0].back(), 899u);
    EXPECT_EQ(runs[1].front(), 1100u);
    EXPECT_EQ(runs[1].back(), 1499u);
    EXPECT_EQ(runs[2].front(), 1500u);
    EXPECT_EQ(runs[2].back(), 1999u);

    // Twice the pixel ratio: twice the columns, up to twice the points.
    DecimateFixtureSource wave;
    for (int i = 0; i < 100000; ++i)
        wave.values.push_back(std::sin(i * 0.01));
    // 100000 samples over 100 columns is 1000 per column, and 500 at ratio 2, so both calls really
    // thin.
    const std::size_t one = decimateToColumns(wave, decimateColumns(0, 100000, 100, 1)).indices.size();
    const std::size_t two = decimateToColumns(wave, decimateColumns(0, 100000, 100, 2)).indices.size();
    EXPECT_LE(one, 4u * 101u);
    EXPECT_GT(two, one);
    EXPECT_LE(two, 4u * 201u);
}

TEST(RecorderDecimate, PointsOutsideTheViewCollapseIntoOneColumnEachSide)
{
    // A year of minutes viewed for one hour: everything before and after
    // the hour collapses to a few points that lead the line in and out.
    DecimateFixtureSource source;
    for (int i = 0; i < 200000; ++i)
        source.values.push_back(double(i % 13));
    // 60 ms over 300 units of width puts samples 5 units apart, so those in view do not share a
    // column. That gives at most 61 points inside and four for each side.
    const RecorderColumns columns = decimateColumns(100000, 100060, 300);
    const RecorderDecimation d = decimateToColumns(source, columns);
    EXPECT_LE(d.indices.size(), 4u + 61u + 4u);
    // The last point before the view and the first after it are kept.
    EXPECT_NE(std::find(d.indices.begin(), d.indices.end(), 99999u), d.indices.end());
    EXPECT_NE(std::find(d.indices.begin(), d.indices.end(), 100061u), d.indices.end());
    // Converting NaN to an integer is undefined in C++, so columnOfX has to answer it separately,
    // with -1.
    EXPECT_EQ(RecorderColumns{}.columnOfX(std::numeric_limits<double>::quiet_NaN()), -1);
}

TEST(RecorderDecimate, RandomSeriesKeepEveryColumnsExtremesWithinEachRun)
{
    // The fixed seed repeats the same series on each run with a given standard library. Reordering
    // the draws below would change them all.
    std::mt19937 random(36);
    std::uniform_real_distribution<double> value(-100, 100);
    std::bernoulli_distribution gap(0.02);
    for (int round = 0; round < 20; ++round) {
        DecimateFixtureSource source;
        const int n = 500 + round * 311;
        double t = 0;
        for (int i = 0; i < n; ++i) {
            // Steps of 1 to 3 ms keep times strictly rising but uneven, so columns hold differing
            // numbers of samples.
            t += 1 + (random() % 3);
            source.times.push_back(t);
            source.values.push_back(gap(random) ? kDecimateGap : value(random));
            if (gap(random))
                source.breaks.insert(std::uint32_t(i));
        }
        const RecorderColumns columns = decimateColumns(0, t, 37 + round, 1.5);
        const DecimateRuns runs = decimateRunsOf(decimateToColumns(source, columns));
        // Brute force: the runs of all points, and per run and column the extremes.
        DecimateRuns full;
        for (std::uint32_t i = 0; i < std::uint32_t(n); ++i) {
            if (std::isnan(source.values[i])) {
                // A gap opens an empty run only after a filled one, so leading or repeated gaps
                // add nothing. A break that falls on a gap is skipped with it, as the gap has
                // already cut the line.
                if (!full.empty() && !full.back().empty())
                    full.emplace_back();
                continue;
            }
            if (full.empty() || (source.breaks.contains(i) && !full.back().empty()))
                full.emplace_back();
            full.back().push_back(i);
        }
        // A series that ends in a gap leaves one empty run behind.
        std::erase_if(full, [](const auto &r) { return r.empty(); });
        ASSERT_EQ(runs.size(), full.size()) << "round " << round;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            EXPECT_EQ(runs[r].front(), full[r].front());
            EXPECT_EQ(runs[r].back(), full[r].back());
            // The maps are rebuilt for each run because two runs can share a column, and each must
            // keep its own extremes there.
            std::map<qint64, std::pair<double, double>> a, b;
            const auto note = [&](auto &m, std::uint32_t i) {
                const qint64 col = columns.columnOfX(columns.xOfMs(source.times[i]));
                auto [it, fresh] = m.try_emplace(col, source.values[i], source.values[i]);
                it->second.first = std::min(it->second.first, source.values[i]);
                it->second.second = std::max(it->second.second, source.values[i]);
            };
            for (const std::uint32_t i : full[r])
                note(a, i);
            for (const std::uint32_t i : runs[r])
                note(b, i);
            EXPECT_EQ(a, b) << "round " << round << " run " << r;
        }
    }
}

} // namespace
} // namespace korvo

namespace korvo {
namespace {

// Per run and column, what a thinned series must keep: the first and last
// sample, a lowest and a highest; and nothing else.
struct DecimateColumnKeep {
    std::uint32_t first = 0, last = 0;
    double low = 0, high = 0;
};

TEST(RecorderDecimate, EachColumnKeepsItsFirstLastLowestAndHighestAndTheGaps)
{
    // Times that land on and just beside column edges, at whole and
    // fractional pixel ratios, with gaps, breaks, repeated times and a few
    // samples out of order.
    const struct {
        const char *name;
        double viewStart, viewEnd, width, dpr;
        double step;     // ms between samples
        bool outOfOrder; // every 97th sample goes back in time
    } cases[] = {
        {"whole columns, samples on the edges", 0, 4000, 40, 1, 1, false},
        {"fractional ratio", 0, 4000, 37, 1.5, 1, false},
        {"large epoch times, ratio 1.25", 1.7e12, 1.7e12 + 3.6e6, 303, 1.25, 900, false},
        {"view inside the series", 1000, 3000, 50, 2, 1, false},
        {"samples out of order", 0, 4000, 40, 1, 1, true},
        {"repeated times", 0, 2000, 25, 1, 0.5, false},
    };
    for (const auto &c : cases) {
        DecimateFixtureSource source;
        const int n = 4000;
        for (int i = 0; i < n; ++i) {
            // Times start at the view's start in every row. With step 0.5 the floor gives pairs of
            // equal times: samples 0 and 1 at 0 ms, 2 and 3 at 1 ms.
            double t = c.viewStart + std::floor(i * c.step);
            if (c.outOfOrder && i % 97 == 0)
                t -= 250 * c.step;
            source.times.push_back(t);
            const bool gap = i % 500 >= 490; // ten samples without value every 500
            source.values.push_back(gap ? kDecimateGap : std::sin(i * 0.7) * 10 + (i % 13));
            // Index 0 has no predecessor to be cut from. The other five breaks miss the gaps, so
            // eight stretches between gaps become 13 runs.
            if (i % 777 == 0)
                source.breaks.insert(std::uint32_t(i));
        }
        const RecorderColumns columns{c.viewStart, c.viewEnd, 10, c.width, c.dpr};
        const RecorderDecimation d = decimateToColumns(source, columns);
        // Without thinning every sample would be kept, and the checks below would say little about
        // which ones are chosen.
        ASSERT_TRUE(d.thinned) << c.name;
        const DecimateRuns runs = decimateRunsOf(d);

        // Brute force: the runs of all samples, and per run the columns in
        // the order the samples visit them, a new entry whenever the column
        // changes (samples out of order may come back to a column).
        DecimateRuns full;
        for (std::uint32_t i = 0; i < std::uint32_t(n); ++i) {
            if (std::isnan(source.values[i])) {
                if (!full.empty() && !full.back().empty())
                    full.emplace_back();
                continue;
            }
            if (full.empty() || (source.breaks.contains(i) && !full.back().empty()))
                full.emplace_back();
            full.back().push_back(i);
        }
        std::erase_if(full, [](const auto &r) { return r.empty(); });
        ASSERT_EQ(runs.size(), full.size()) << c.name;
        for (std::size_t r = 0; r < runs.size(); ++r) {
            std::vector<DecimateColumnKeep> visits;
            qint64 at = std::numeric_limits<qint64>::min();
            for (const std::uint32_t i : full[r]) {
                const qint64 col = columns.columnOfX(columns.xOfMs(source.times[i]));
                const double v = source.values[i];
                // In the out-of-order row samples 290, 291 and 292 have times 290, 41 and 292.
                // With columns of 100 ms that makes three visits, the third back in the column of
                // the first.
                if (visits.empty() || col != at)
                    visits.push_back({i, i, v, v});
                at = col;
                DecimateColumnKeep &k = visits.back();
                k.last = i;
                k.low = std::min(k.low, v);
                k.high = std::max(k.high, v);
            }
            // The kept samples of the run, in source order, match the visits one by one.
            const std::vector<std::uint32_t> &kept = runs[r];
            ASSERT_TRUE(std::is_sorted(kept.begin(), kept.end())) << c.name;
            std::size_t next = 0;
            for (std::size_t v = 0; v < visits.size(); ++v) {
                const DecimateColumnKeep &k = visits[v];
                std::vector<std::uint32_t> mine;
                // Visits cover consecutive stretches of the run, so with sorted indices everything
                // up to k.last belongs to this visit. next carries on from there into the
                // following one.
                while (next < kept.size() && kept[next] <= k.last)
                    mine.push_back(kept[next++]);
                ASSERT_FALSE(mine.empty()) << c.name << " run " << r << " visit " << v;
                EXPECT_EQ(mine.front(), k.first) << c.name << " run " << r << " visit " << v;
                EXPECT_EQ(mine.back(), k.last) << c.name << " run " << r << " visit " << v;
                // Fewer than four is normal, since one sample can fill several roles; a visit of a
                // single sample keeps just that one.
                EXPECT_LE(mine.size(), 4u) << c.name << " run " << r << " visit " << v;
                double low = std::numeric_limits<double>::infinity(), high = -low;
                for (const std::uint32_t i : mine) {
                    low = std::min(low, source.values[i]);
                    high = std::max(high, source.values[i]);
                }
                // Values are compared, not indices, so any of several equally low samples will do.
                EXPECT_EQ(low, k.low) << c.name << " run " << r << " visit " << v;
                EXPECT_EQ(high, k.high) << c.name << " run " << r << " visit " << v;
            }
            // Nothing may be left over after the last visit.
            EXPECT_EQ(next, kept.size()) << c.name << " run " << r;
        }
    }
}

} // namespace
} // namespace korvo

/*
 * Pins down Coverage, a set of half-open millisecond runs, and PanChunkGeometry, which cuts time
 * into numbered chunks. Hand-written cases fix the edge behaviour of add, remove, the look-ups and
 * the revision counter. A seeded random test then replays adds and removes on both a Coverage and
 * a bitset of instants and compares them after every step. The last test checks the chunk
 * arithmetic on both sides of the origin.
 */
#include "rendering/recorder/pancoverage.h"
#include "rendering/recorder/panchunkgeometry.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>

namespace korvo {
namespace {

// Goes through add() for each run, so the result is already merged and the runs need not be given
// in order.
Coverage pcOf(std::initializer_list<CoverageRun> runs)
{
    Coverage coverage;
    for (const CoverageRun &run : runs)
        coverage.add(run.startMs, run.endMs);
    return coverage;
}

TEST(PanCoverage, AddMergesTouchingAndOverlappingRuns)
{
    Coverage coverage = pcOf({{0, 10}});
    // 10 is the end of the first run and the start of this one; half-open runs that touch leave no
    // instant between them, so they fuse.
    coverage.add(10, 20);
    EXPECT_EQ(coverage.runs(), (std::vector<CoverageRun>{{0, 20}}));
    coverage.add(25, 30);
    EXPECT_EQ(coverage.runs(), (std::vector<CoverageRun>{{0, 20}, {25, 30}}));
    // Touches the run at 0 and extends it to {-5, 20}; the next add overlaps that run and {25, 30}
    // and bridges both into one.
    coverage.add(-5, 0);
    coverage.add(18, 26);
    EXPECT_EQ(coverage.runs(), (std::vector<CoverageRun>{{-5, 30}}));
    EXPECT_EQ(coverage.startMs(), -5);
    EXPECT_EQ(coverage.endMs(), 30);

    const std::uint64_t revision = coverage.revision();
    // Empty and reversed ranges are ignored and must not bump the revision.
    coverage.add(5, 5);
    coverage.add(7, 3);
    EXPECT_EQ(coverage.revision(), revision);
    coverage.add(1, 2); // already covered: still a change token
    EXPECT_EQ(coverage.revision(), revision + 1);
    EXPECT_EQ(coverage.runs().size(), 1u);

    EXPECT_FALSE(Coverage().startMs());
    EXPECT_FALSE(Coverage().endMs());
}

TEST(PanCoverage, LookUpsAndGaps)
{
    // An empty range asks for nothing, so even an empty coverage covers it.
    EXPECT_TRUE(Coverage().covers(30, 30));
    const Coverage single = pcOf({{0, 20}});
    EXPECT_TRUE(single.covers(0, 20));
    EXPECT_FALSE(single.covers(0, 21));
    EXPECT_FALSE(single.covers(-1, 5));
    // The end is exclusive: 19 is the last instant of {0, 20}.
    EXPECT_TRUE(single.containsInstant(19));
    EXPECT_FALSE(single.containsInstant(20));
    EXPECT_FALSE(single.containsInstant(-1));

    const Coverage two = pcOf({{10, 20}, {30, 40}});
    // Gaps are clipped to the asked range, here 0 and 100; in the next line both ends fall inside
    // runs, so only the gap between them is left.
    EXPECT_EQ(two.gapsIn(0, 100), (QList<CoverageRun>{{0, 10}, {20, 30}, {40, 100}}));
    EXPECT_EQ(two.gapsIn(12, 35), (QList<CoverageRun>{{20, 30}}));
    EXPECT_EQ(two.gapsIn(12, 18), QList<CoverageRun>{});
    EXPECT_EQ(Coverage().gapsIn(0, 100), (QList<CoverageRun>{{0, 100}}));
    EXPECT_TRUE(two.gapsIn(50, 50).isEmpty());
    EXPECT_FALSE(two.covers(15, 35)); // spans a gap
}

TEST(PanCoverage, RemoveCutsRunsAndBumpsTheRevisionOnlyOnChange)
{
    Coverage coverage = pcOf({{0, 100}});
    coverage.remove(40, 60);
    EXPECT_EQ(coverage.runs(), (std::vector<CoverageRun>{{0, 40}, {60, 100}}));
    const std::uint64_t revision = coverage.revision();
    // Unlike add(), which counts a repeat as a change, remove() leaves the revision alone when
    // nothing was cut.
    coverage.remove(40, 60);
    coverage.remove(70, 70);
    EXPECT_EQ(coverage.revision(), revision);
    coverage.remove(-10, 10);
    EXPECT_EQ(coverage.runs(), (std::vector<CoverageRun>{{10, 40}, {60, 100}}));
}

// Any sequence of adds and removes keeps the runs sorted, disjoint and apart,
// and every look-up agrees with a plain set of instants.
TEST(PanCoverage, RandomSequencesKeepTheInvariantAndAgreeWithASet)
{
    constexpr int universe = 160;
    std::mt19937 random(36);
    std::uniform_int_distribution<int> point(-5, universe + 5);
    for (int round = 0; round < 200; ++round) {
        Coverage coverage;
        // Instant t is kept at bit t + 10. Points run from -5 to 165 and ends are exclusive, so
        // bits 5 to 174 of the 180 are written.
        std::bitset<universe + 20> truth;
        const auto inTruth = [&](int t) { return t >= -10 && t < universe + 10 && truth[std::size_t(t + 10)]; };
        std::uint64_t lastRevision = 0;
        for (int step = 0; step < 40; ++step) {
            // a may equal or exceed b; the truth loops then do nothing, which is what add() and
            // remove() must do too.
            const int a = point(random);
            const int b = point(random);
            const bool adding = random() % 4 != 0;
            if (adding) {
                coverage.add(a, b);
                for (int t = a; t < b; ++t)
                    truth[std::size_t(t + 10)] = true;
            } else {
                coverage.remove(a, b);
                for (int t = a; t < b; ++t)
                    truth[std::size_t(t + 10)] = false;
            }
            ASSERT_GE(coverage.revision(), lastRevision);
            // A non-empty add must raise the revision even over covered ground; for other steps it
            // only must not fall.
            if (adding && a < b) {
                ASSERT_GT(coverage.revision(), lastRevision);
            }
            lastRevision = coverage.revision();

            const std::vector<CoverageRun> &runs = coverage.runs();
            for (std::size_t i = 0; i < runs.size(); ++i) {
                ASSERT_LT(runs[i].startMs, runs[i].endMs) << "round " << round << " step " << step;
                // Strictly less, so runs that merely touch, such as {0, 10} and {10, 20}, fail
                // here: they should have been merged.
                if (i > 0) {
                    ASSERT_LT(runs[i - 1].endMs, runs[i].startMs) << "round " << round << " step " << step;
                }
            }
            for (int t = -10; t < universe + 10; ++t)
                ASSERT_EQ(coverage.containsInstant(t), inTruth(t)) << "round " << round << " t " << t;

            const int from = point(random);
            const int to = point(random);
            bool all = true;
            for (int t = from; t < to; ++t)
                all = all && inTruth(t);
            ASSERT_EQ(coverage.covers(from, to), all) << from << ".." << to;
            // Builds the expected gaps one instant at a time: uncovered 3, 4 and 5 grow {3, 4} to
            // {3, 5} and then {3, 6}.
            QList<CoverageRun> gaps;
            for (int t = from; t < to; ++t) {
                if (inTruth(t))
                    continue;
                if (!gaps.isEmpty() && gaps.back().endMs == t)
                    gaps.back().endMs = t + 1;
                else
                    gaps.append(CoverageRun{t, t + 1});
            }
            ASSERT_EQ(coverage.gapsIn(from, to), gaps) << from << ".." << to;
        }
    }
}

TEST(PanChunkGeometry, ChunksOfAMinuteBucket)
{
    const PanChunkGeometry geometry{60000, PanChunkGeometry::defaultOriginMs, 256, 1};
    // Written out rather than taken from defaultOriginMs, so a changed default origin fails the
    // test.
    constexpr std::int64_t origin = 946857600000;
    EXPECT_EQ(geometry.chunkLengthMs(), 15'360'000);
    EXPECT_EQ(geometry.canonical(0), (PanChunkSpan{origin, origin + 15'360'000}));
    // The request is wider than the canonical span by one 60000 ms bucket on each side; the
    // canonical spans themselves meet without overlap.
    EXPECT_EQ(geometry.requestSpan(0), (PanChunkSpan{origin - 60000, origin + 15'420'000}));
    EXPECT_EQ(geometry.canonical(-1), (PanChunkSpan{origin - 15'360'000, origin}));

    // Indexes round down, not towards zero: origin - 1 belongs to chunk -1. Instant 0 lies
    // 61644.375 chunks before the origin, hence -61645.
    const struct {
        std::int64_t ms;
        std::int64_t index;
    } cases[] = {{origin, 0}, {origin - 1, -1}, {origin + 15'359'999, 0}, {origin + 15'360'000, 1},
                 {origin - 15'360'000, -1}, {origin - 15'360'001, -2}, {0, -61645}};
    for (const auto &c : cases)
        EXPECT_EQ(geometry.chunkIndexAt(c.ms), c.index) << c.ms;

    const std::int64_t t = origin + 123;
    EXPECT_TRUE(geometry.chunksCovering(t, t).isEmpty());
    EXPECT_TRUE(geometry.chunksCovering(t, t - 1).isEmpty());
    // The end is exclusive, so a range that stops exactly where chunk 5 starts does not include
    // it.
    EXPECT_EQ(geometry.chunksCovering(geometry.canonical(3).startMs, geometry.canonical(5).startMs),
              (QList<std::int64_t>{3, 4}));
    EXPECT_EQ(geometry.chunksCovering(origin - 1, origin + 1), (QList<std::int64_t>{-1, 0}));

    // Equal by bucket and origin.
    EXPECT_EQ(geometry, (PanChunkGeometry{60000, origin, 256, 1}));
    EXPECT_NE(geometry, (PanChunkGeometry{30000, origin, 256, 1}));
    EXPECT_EQ(qHash(geometry), qHash(PanChunkGeometry{60000, origin, 256, 1}));
    EXPECT_EQ(qHash(PanChunkSpan{1, 2}), qHash(PanChunkSpan{1, 2}));
}

} // namespace
} // namespace korvo

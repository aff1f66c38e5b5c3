// The window's length, its query interval and its equality.
#include "data/timewindow/timerange.h"

#include <gtest/gtest.h>

using namespace korvo;

namespace {
const QDateTime end(QDate(2024, 6, 1), QTime(12, 0), Qt::UTC);

// Counts back from the fixed end, so a negative length puts the start after the end.
TimeRange ending(qint64 lengthMs, std::optional<qint64> intervalOverride = std::nullopt)
{
    return TimeRange{end.addMSecs(-lengthMs), end, intervalOverride};
}
} // namespace

TEST(TimeRange, IntervalIsAboutAThousandthOfTheWindowWithinLimits)
{
    struct Case {
        qint64 lengthMs;
        std::optional<qint64> override;
        qint64 intervalMs;
    };
    // The expected interval is the length divided by 1000, rounded, and kept between 1 ms and one
    // day: 1'499 gives 1, 2'500 gives 3, and 2000 days would give two days but stays at
    // 86'400'000. An override is taken as it is, even the last one, which is seven times the upper
    // limit.
    const Case cases[] = {
        {0, std::nullopt, 1},
        {1'499, std::nullopt, 1},
        {2'500, std::nullopt, 3}, // halves away from zero
        {3'600'000, std::nullopt, 3'600},
        {86'400'000, std::nullopt, 86'400},
        {31'536'000'000, std::nullopt, 31'536'000},
        {1000LL * 86'400'000, std::nullopt, 86'400'000},
        {2000LL * 86'400'000, std::nullopt, 86'400'000},
        {-5'000, std::nullopt, 1},
        {3'600'000, 604'800'000, 604'800'000},
    };
    for (const auto &c : cases) {
        const TimeRange range = ending(c.lengthMs, c.override);
        EXPECT_EQ(range.durationMs(), c.lengthMs);
        EXPECT_EQ(range.intervalMs(), c.intervalMs) << c.lengthMs;
    }
}

TEST(TimeRange, EqualityComparesInstantsAndTheirUtcFlag)
{
    EXPECT_EQ(ending(60'000), ending(60'000));
    EXPECT_EQ(qHash(ending(60'000)), qHash(ending(60'000)));
    TimeRange local = ending(60'000);
    // Converting changes how the end is expressed but not its instant, so only the UTC flag can
    // make the two ranges differ.
    local.to = local.to.toLocalTime();
    EXPECT_NE(local, ending(60'000)) << "same instant, not UTC";
    EXPECT_NE(ending(60'000, 1'000), ending(60'000));
    EXPECT_EQ(ending(60'000).toString(),
              QStringLiteral("TimeRange(from: 2024-06-01 11:59:00.000Z, to: 2024-06-01 12:00:00.000Z, "
                             "intervalMsOverride: null)"));
}

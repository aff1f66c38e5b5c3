// The freshness rules in order of precedence, and the 300 s horizon.
#include "dashboard_state/freshness/freshnessrules.h"

#include <gtest/gtest.h>

using namespace korvo;
using ds::ConnectionStatus;
using namespace std::chrono_literals;

namespace {

struct RuleCase {
    const char *name;
    FreshnessInputs inputs;
    ConnectionStatus expected;
};

// Everything that could apply, with fresh data recorded.
FreshnessInputs fresh(std::optional<bool> online, std::optional<bool> feed, bool failing = false, bool loading = false)
{
    // The last two flags say that data has been recorded and that it is still fresh.
    return FreshnessInputs{online, feed, failing, loading, true, true};
}

} // namespace

TEST(FreshnessRules, FirstMatchWins)
{
    // The rows overlap on purpose: the first sets offline, failing and loading together, so only
    // the order of the rules can yield Offline. With nothing recorded, the feed decides: connected
    // gives Loading, unreported gives Delayed. Those rows keep the freshness flag true, as
    // isFreshEnough does when there is no update, so missing data has to be caught before its age
    // is looked at.
    const RuleCase cases[] = {
        {"offline beats a live feed with fresh data", fresh(false, true, true, true), ConnectionStatus::Offline},
        {"an unknown online state is not offline", fresh(std::nullopt, true), ConnectionStatus::Live},
        {"a dropped feed is stale even with fresh data", fresh(true, false, true, true), ConnectionStatus::Stale},
        {"a failing panel is delayed before loading", fresh(true, true, true, true), ConnectionStatus::Delayed},
        {"a load under way", fresh(true, std::nullopt, false, true), ConnectionStatus::Loading},
        {"connected feed, nothing yet", FreshnessInputs{true, true, false, false, false, true}, ConnectionStatus::Loading},
        {"unreported feed, nothing yet", FreshnessInputs{true, std::nullopt, false, false, false, true},
         ConnectionStatus::Delayed},
        {"connected feed, fresh data", fresh(true, true), ConnectionStatus::Live},
        {"unreported feed, fresh data", fresh(true, std::nullopt), ConnectionStatus::Live},
        {"connected feed, old data", FreshnessInputs{true, true, false, false, true, false}, ConnectionStatus::Stale},
        {"unreported feed, old data", FreshnessInputs{std::nullopt, std::nullopt, false, false, true, false},
         ConnectionStatus::Stale},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the row's name tells which rule broke.
    for (const auto &c : cases)
        EXPECT_EQ(freshnessStatus(c.inputs), c.expected) << c.name;
}

TEST(FreshnessRules, DataIsFreshForExactlyThreeHundredSeconds)
{
    const QDateTime last(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
    // No update at all counts as fresh, since there is nothing to have aged. The horizon itself is
    // inclusive: 300,000 ms still passes and 300,001 ms does not.
    EXPECT_TRUE(isFreshEnough(std::nullopt, last, 300s));
    EXPECT_TRUE(isFreshEnough(last, last.addMSecs(300'000), 300s));
    EXPECT_FALSE(isFreshEnough(last, last.addMSecs(300'001), 300s));
    // Local and UTC readings of the same instants compare as instants.
    EXPECT_TRUE(isFreshEnough(last.toLocalTime(), last.addMSecs(300'000), 300s));
}

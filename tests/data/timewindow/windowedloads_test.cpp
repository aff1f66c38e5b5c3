// The loads in flight: windowed entries, and one announcement per turn.
#include "data/timewindow/windowedloads.h"

#include "core/kernel/nextturn.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

class WindowedLoadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&loads, &WindowedLoads::changed, [this] { ++notifications; });
    }
    // Returns the running total since the test began, not the number for this turn, so the
    // expected values grow through each test.
    int settledTurn()
    {
        runPendingTurns();
        return notifications;
    }

    WindowedLoads loads;
    int notifications = 0;
    const LoadKey panel = PanelKey{u"boiler"_s, 3, u"north"_s};
    const LoadKey query = ConsolidatedQueryKey{u"north"_s, u"boiler"_s, true};
};

} // namespace

TEST_F(WindowedLoadsTest, AWindowedEntryNeverBecomesNonWindowed)
{
    loads.begin(panel);
    EXPECT_EQ(settledTurn(), 1);
    // The entry stays windowed, so nothing changes: there is no second announcement and
    // allSettled() remains false.
    loads.begin(panel, false);
    EXPECT_EQ(settledTurn(), 1);
    EXPECT_FALSE(loads.allSettled());

    // A non-windowed load is announced too, but only anyUnsettled() takes it into account.
    loads.begin(query, false);
    EXPECT_EQ(settledTurn(), 2);
    loads.settle(panel);
    EXPECT_EQ(settledTurn(), 3);
    EXPECT_TRUE(loads.allSettled()) << "non-windowed entries do not count";
    EXPECT_TRUE(loads.anyUnsettled());
    // Beginning the same key again as windowed is a real change, so it is announced and
    // allSettled() turns false.
    loads.begin(query);
    EXPECT_EQ(settledTurn(), 4) << "upgraded to windowed";
    EXPECT_FALSE(loads.allSettled());
}

TEST_F(WindowedLoadsTest, ChangesWithinOneTurnAnnounceOnceAndNothingAfterDispose)
{
    loads.settle(panel);
    EXPECT_EQ(settledTurn(), 0) << "nothing was pending";

    // Five begins and three settles make eight changes within one turn, yet they yield a single
    // announcement.
    for (int id = 0; id < 5; ++id)
        loads.begin(PanelKey{u"d"_s, id, u"s"_s});
    for (int id = 0; id < 3; ++id)
        loads.settle(PanelKey{u"d"_s, id, u"s"_s});
    EXPECT_EQ(notifications, 0) << "announced on the next turn";
    EXPECT_EQ(settledTurn(), 1);

    loads.begin(panel);
    // The begin just before has not been announced yet; dispose() drops that announcement, so the
    // total stays at 1.
    loads.dispose();
    EXPECT_EQ(settledTurn(), 1);
    loads.settle(panel);
    EXPECT_EQ(settledTurn(), 1);
}

// The cancellation handle of a load run: shared by copies, one-shot.
#include "data/timewindow/querycancel.h"

#include "core/kernel/nextturn.h"
#include "settle/settle.h"

#include <gtest/gtest.h>

using namespace korvo;

// The two objects are copies of one handle, and the checks cross between them: what is done
// through one must show through the other.
TEST(QueryCancelTest, CancellingTwiceCompletesTheFutureOnceForEveryCopy)
{
    QueryCancel handle;
    QueryCancel copy = handle;
    int completions = 0;
    int callbacks = 0;
    handle.whenCancelled().then([&] { ++completions; });
    // The returned registration is held in a variable because letting it go withdraws the
    // callback.
    const auto registration = copy.onCancel([&] { ++callbacks; });
    runPendingTurns();
    EXPECT_FALSE(copy.isCancelled());
    EXPECT_FALSE(handle.whenCancelled().isSettled());

    copy.cancel();
    EXPECT_TRUE(handle.isCancelled());
    EXPECT_EQ(callbacks, 1); // inside cancel()
    handle.cancel();
    // Completions are counted after the pending turns have run, while the callback count was
    // already 1 when the first cancel() returned.
    runPendingTurns();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(handle.whenCancelled().hasValue());
    EXPECT_TRUE(handle.isSameAs(copy));
    EXPECT_FALSE(handle.isSameAs(QueryCancel()));
    korvo::testing::settleUntilQuiet();
}

TEST(QueryCancelTest, ADroppedRegistrationIsNotCalledAndALateOneRunsAtOnce)
{
    QueryCancel handle;
    int calls = 0;
    {
        // The inner block ends the registration's life before cancel(), so its callback must stay
        // uncalled.
        const auto dropped = handle.onCancel([&] { ++calls; });
    }
    handle.cancel();
    EXPECT_EQ(calls, 0);
    const auto late = handle.onCancel([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    korvo::testing::settleUntilQuiet();
}

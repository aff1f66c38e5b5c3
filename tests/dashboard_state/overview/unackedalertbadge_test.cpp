// The Alerts badge counts the unacknowledged alerts the list holds.
#include "data/alerts/activealertsprovider.h"
#include "dashboard_state/overview/alarmconditions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// Every alert gets the same fingerprint and start time, so the counts below also show that the
// badge does not merge alerts by fingerprint.
Alert alert(AlertSeverity severity, bool acknowledged)
{
    return Alert{.fingerprint = u"id"_s,
                 .severity = severity,
                 .startsAt = QDateTime(QDate(2024, 1, 1), QTime(6, 0), Qt::UTC),
                 .acknowledged = acknowledged};
}

// The list is supplied as a ready value, so the badge can be read at once without running any
// turns.
UnackedAlertBadge badgeFor(const QList<Alert> &alerts)
{
    ProviderContainer container({overrideWithValue(activeAlertsProvider, alerts)});
    return container.read(unackedAlertBadgeProvider);
}

} // namespace

TEST(UnackedAlertBadge, CountsUnacknowledgedAlertsAndFlagsAnUnacknowledgedCritical)
{
    using S = AlertSeverity;
    EXPECT_EQ(badgeFor({}), (UnackedAlertBadge{false, 0}));
    // The acknowledged critical is left out of both the count and the flag.
    EXPECT_EQ(badgeFor({alert(S::warning, false), alert(S::info, false), alert(S::critical, true)}),
              (UnackedAlertBadge{false, 2}))
        << "an acknowledged critical raises nothing";
    EXPECT_EQ(badgeFor({alert(S::info, true), alert(S::critical, false), alert(S::warning, false)}),
              (UnackedAlertBadge{true, 2}));
}

TEST(UnackedAlertBadge, KeepsCountingTheListAFailedReloadKeptAndNothingBeforeTheFirst)
{
    Promise<QList<Alert>> load;
    bool failNext = false;
    // The override captures `load` and `failNext` by reference, so both are declared before the
    // container and outlive it.
    ProviderContainer container({overrideWith(activeAlertsProvider, [&](Ref) -> QCoro::Task<QList<Alert>> {
        if (failNext)
            throw std::runtime_error("alert source down");
        // The future is passed as a parameter because a coroutine copies its parameters into its
        // frame, whereas captures would die with this temporary lambda.
        return [](Future<QList<Alert>> f) -> QCoro::Task<QList<Alert>> { co_return co_await f; }(load.future());
    })});
    auto subscription = container.listen(unackedAlertBadgeProvider, [](const UnackedAlertBadge &) {});
    EXPECT_EQ(container.read(unackedAlertBadgeProvider), (UnackedAlertBadge{false, 0})) << "still loading";

    load.setValue({alert(AlertSeverity::critical, false)});
    runPendingTurns();
    EXPECT_EQ(container.read(unackedAlertBadgeProvider), (UnackedAlertBadge{true, 1}));

    failNext = true;
    container.invalidate(activeAlertsProvider);
    runPendingTurns();
    // Confirms that the reload really failed; otherwise an unchanged badge would prove nothing
    // about keeping the earlier list.
    ASSERT_TRUE(container.read(activeAlertsProvider).hasError());
    EXPECT_EQ(container.read(unackedAlertBadgeProvider), (UnackedAlertBadge{true, 1}));
}

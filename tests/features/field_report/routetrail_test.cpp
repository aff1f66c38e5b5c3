// The route trail: what it keeps of a location, how long, and its hook on a
// router; and the reporting gate.
#include "clock/virtualclock.h"
#include "settle/settle.h"
#include "core/config/configproviders.h"
#include "domain/session/demosession.h"
#include "features/field_report/state/reportboundary.h"
#include "features/field_report/state/reportingsuppressed.h"
#include "features/field_report/state/routetrail.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

// Checks what the trail keeps of each location, how the trail is hooked to a router, and when
// reporting is suppressed. A recorded location is kept with its secret query values blanked, and
// the newest entry answers both the current route and the time spent on it. A virtual clock moves
// only when a test advances it, so arrival times can be compared exactly. The hook test plays the
// router itself and fires the change callback by hand, while the gate is read through provider
// containers.
TEST(RouteTrail, SecretQueryValuesNeverReachTheTrail)
{
    // Names match whole, in any letter case and after percent-decoding: pass%77ord reads as
    // password, while codes is left alone. Only the value goes, up to the next & or #, so
    // token=a=b becomes token=, and the name keeps its original spelling.
    const struct {
        const char *location;
        const char *kept;
    } table[] = {
        {"/login?reset=1&email=a%40b.io&code=123456", "/login?reset=&email=a%40b.io&code="},
        {"/login?invite=1&email=a%40b.io&token=t0k", "/login?invite=&email=a%40b.io&token="},
        {"/x?Password=hunter2&SECRET=s&a=1", "/x?Password=&SECRET=&a=1"},
        {"/x?pass%77ord=p&c%6Fde=9", "/x?pass%77ord=&c%6Fde="},
        {"/x?token=a=b&flag&codes=1", "/x?token=&flag&codes=1"},
        {"/x?code=1#frag", "/x?code=#frag"},
        {"/alerts?show=critical", "/alerts?show=critical"},
        {"/dashboards/d/abc", "/dashboards/d/abc"},
    };
    for (const auto &row : table)
        EXPECT_EQ(stripSecretQueryValues(QString::fromUtf8(row.location)), QString::fromUtf8(row.kept)) << row.location;

    korvo::testing::VirtualClock clock;
    RouteTrail trail(clock);
    trail.record(u"/login?reset=1&email=e&code=42"_s);
    ASSERT_EQ(trail.entries().size(), 1);
    EXPECT_EQ(trail.currentRoute(), u"/login?reset=&email=e&code="_s);
}

TEST(RouteTrail, KeepsTheLastTenArrivals)
{
    korvo::testing::VirtualClock clock;
    RouteTrail trail(clock);
    EXPECT_EQ(trail.currentRoute(), std::nullopt);
    EXPECT_EQ(trail.secondsOnCurrentPage(), 0);

    // An empty location adds no entry; the list compared below holds /a alone.
    trail.record(u""_s);
    trail.record(u"/a"_s);
    const qint64 arrived = clock.nowUtc().toMSecsSinceEpoch();
    clock.advance(2500);
    trail.record(u"/a"_s); // the same page: its arrival time stays
    EXPECT_EQ(trail.entries(), QList<TrailEntry>{(TrailEntry{u"/a"_s, arrived})});
    // 2500 ms counts as 2, since the unfinished second is dropped.
    EXPECT_EQ(trail.secondsOnCurrentPage(), 2);

    // With /a already there, twelve more arrivals make thirteen. The oldest three (/a, /p0 and
    // /p1) fall out, leaving ten from /p2 to /p11.
    for (int i = 0; i < 12; ++i)
        trail.record(u"/p%1"_s.arg(i));
    ASSERT_EQ(trail.entries().size(), RouteTrail::limit);
    EXPECT_EQ(trail.entries().first().route, u"/p2"_s);
    EXPECT_EQ(trail.currentRoute(), u"/p11"_s);
}

TEST(RouteTrail, AttachRecordsAtOnceAndOnEveryChangeUntilUnhooked)
{
    QString location = u"/splash?from=%2Falerts"_s;
    std::function<void()> changed;
    int stopped = 0;
    // The read captures location by reference, so each call sees its value at that moment. There
    // is one callback slot, so a later attach replaces the earlier callback.
    RouteSource router{[&] { return location; },
                       [&](std::function<void()> onChange) {
                           changed = std::move(onChange);
                           return std::function<void()>([&] {
                               changed = nullptr;
                               ++stopped;
                           });
                       }};
    korvo::testing::VirtualClock clock;
    auto trail = std::make_shared<RouteTrail>(clock);
    const std::function<void()> unhook = attachRouteTrail(router, trail);
    EXPECT_EQ(trail->currentRoute(), u"/splash?from=%2Falerts"_s);

    location = u"/alerts"_s;
    changed();
    EXPECT_EQ(trail->currentRoute(), u"/alerts"_s);

    // This listen is copied from router and fills the same slot, so changed() now runs the failing
    // hook. Attaching reads at once too, so that throw must also be swallowed.
    RouteSource failing{[]() -> QString { throw std::runtime_error("router gone"); }, router.listen};
    const std::function<void()> second = attachRouteTrail(failing, trail);
    EXPECT_NO_THROW(changed()) << "a failure while reading is swallowed";
    // Still just /splash and /alerts: a failed read adds nothing.
    EXPECT_EQ(trail->entries().size(), 2);

    second();
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(changed, nullptr);
    unhook();
    EXPECT_EQ(stopped, 2);
}

TEST(ReportingGate, SuppressedUnderTheHarnessOrInTheDemo)
{
    for (const bool harness : {false, true}) {
        for (const bool demo : {false, true}) {
            // The harness flag is fixed when the container is built, while the demo flag is set
            // afterwards, so each combination gets its own container.
            ProviderContainer container({overrideWithValue(runningUnderTestHarnessProvider, harness)});
            // Held to the end of the pass, so the gate is being listened to when the demo flag
            // changes.
            auto sub = container.listen(reportingSuppressedProvider, [](bool) {});
            container.read(demoSessionProvider.notifier()).set(demo);
            korvo::testing::settleUntilQuiet();
            EXPECT_EQ(container.read(reportingSuppressedProvider), harness || demo) << harness << demo;
        }
    }
    ProviderContainer container;
    EXPECT_EQ(container.read(reportBoundaryKeyProvider), u"korvoReportBoundary"_s);
    EXPECT_EQ(container.read(routeTrailProvider).get(), container.read(routeTrailProvider).get());
}

// SingleFlight: one fetch per key while it runs, nothing kept afterwards.
#include "core/kernel/singleflight.h"
#include "kerneltesthelpers.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

// The alert list's key: a site slug and a source.
struct AlertKey {
    QString slug;
    QString source;
    bool operator==(const AlertKey &) const = default;
};

// Counts fetches and hands out futures the test settles.
struct Fetcher {
    int calls = 0;
    std::vector<Promise<int>> pending;
    Future<int> operator()()
    {
        ++calls;
        pending.emplace_back();
        return pending.back().future();
    }
};

} // namespace

TEST(SingleFlight, ConcurrentRunsOfOneKeyShareOneFetch)
{
    SingleFlight<AlertKey, int> flight;
    Fetcher fetch;
    const AlertKey key{u"plant-7"_s, u"grafana"_s};

    auto first = flight.run(key, std::ref(fetch));
    auto second = flight.run(AlertKey{u"plant-7"_s, u"grafana"_s}, std::ref(fetch));
    EXPECT_EQ(fetch.calls, 1);
    EXPECT_TRUE(first.isSameAs(second));

    fetch.pending[0].setValue(3);
    EXPECT_EQ(first.value(), 3);
    EXPECT_EQ(second.value(), 3);
    EXPECT_FALSE(flight.isPending(key));

    auto third = flight.run(key, std::ref(fetch));
    EXPECT_EQ(fetch.calls, 2) << "a settled fetch is not cached";
    EXPECT_FALSE(third.isSameAs(first));
}

TEST(SingleFlight, DifferentKeysRunSideBySide)
{
    SingleFlight<AlertKey, int> flight;
    Fetcher fetch;
    auto a = flight.run({u"plant-7"_s, u"grafana"_s}, std::ref(fetch));
    auto b = flight.run({u"plant-7"_s, u"goalert"_s}, std::ref(fetch));
    auto c = flight.run({u"plant-8"_s, u"grafana"_s}, std::ref(fetch));
    EXPECT_EQ(fetch.calls, 3);
    EXPECT_EQ(flight.pendingCount(), 3u);
    fetch.pending[1].setValue(2);
    EXPECT_EQ(flight.pendingCount(), 2u);
    EXPECT_EQ(b.value(), 2);
    EXPECT_FALSE(a.isSettled());
}

TEST(SingleFlight, AFailureReachesEveryJoinerAndLeavesNoEntry)
{
    SingleFlight<QString, int> flight;
    Fetcher fetch;
    auto first = flight.run(u"k"_s, std::ref(fetch));
    auto second = flight.run(u"k"_s, std::ref(fetch));
    fetch.pending[0].setError(std::make_exception_ptr(std::runtime_error("502")));

    EXPECT_EQ(first.error(), second.error()) << "the same failure, not a copy";
    EXPECT_EQ(flight.pendingCount(), 0u);
    (void)flight.run(u"k"_s, std::ref(fetch));
    EXPECT_EQ(fetch.calls, 2);
}

TEST(SingleFlight, AnActionThatThrowsStoresNothingAndAReadyResultIsNotKept)
{
    SingleFlight<QString, int> flight;
    EXPECT_THROW(flight.run(u"k"_s, []() -> Future<int> { throw std::invalid_argument("bad key"); }),
                 std::invalid_argument);
    EXPECT_EQ(flight.pendingCount(), 0u);

    auto ready = flight.run(u"k"_s, [] { return Future<int>::ready(1); });
    EXPECT_EQ(ready.value(), 1);
    EXPECT_EQ(flight.pendingCount(), 0u);

    Promise<int> gate;
    auto fromTask = flight.run(u"t"_s, [&] { return [](Future<int> f) -> QCoro::Task<int> { co_return co_await f; }(gate.future()); });
    EXPECT_TRUE(flight.isPending(u"t"_s));
    gate.setValue(5);
    korvo::test::nextTurns();
    EXPECT_EQ(fromTask.value(), 5);
    EXPECT_FALSE(flight.isPending(u"t"_s));
}

TEST(SingleFlight, OutlivedByItsFetch)
{
    Fetcher fetch;
    Future<int> pending;
    {
        SingleFlight<QString, int> flight;
        pending = flight.run(u"k"_s, std::ref(fetch));
    }
    fetch.pending[0].setValue(1); // the clean-up finds its owner gone
    EXPECT_EQ(pending.value(), 1);
}

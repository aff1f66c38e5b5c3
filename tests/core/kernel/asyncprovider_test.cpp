// Asynchronous providers: future providers, stream providers and async
// notifiers, with the loads settled by hand through promises.
#include "core/kernel/async.h"
#include "core/kernel/asyncmap.h"
#include "core/kernel/providers.h"
#include "kerneltesthelpers.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::test::nextTurns;

namespace {

// Loads that a test settles by hand, in any order.
struct Loads {
    // Entry i belongs to the i-th call of next(), so a test picks the build or method call it
    // answers by index. The vector may move its entries when it grows, so tests index it anew each
    // time instead of keeping references.
    std::vector<Promise<int>> pending;
    // An entry exists only once the code under test has asked for it. A test must let a rebuild
    // run before it settles that rebuild's load.
    Future<int> next()
    {
        pending.emplace_back();
        return pending.back().future();
    }
};

// Turns a Future into the task type that builds return. The future is taken by value so that it
// lives in the coroutine for as long as the wait lasts.
QCoro::Task<int> await(Future<int> future) { co_return co_await future; }

// A compact picture of an AsyncValue, for table-like expectations.
QString describe(const AsyncValue<int> &v)
{
    // Loading wins over an error, and an error over data. A retry after a failure therefore starts
    // with "loading" and gets its "+error" further down.
    QString text = v.isLoading() ? u"loading"_s : (v.hasError() ? u"error"_s : u"data"_s);
    // A value is shown in every state that has one: "error 2" is a failure that kept the 2 loaded
    // before.
    if (v.hasValue())
        text += u' ' + QString::number(v.value());
    if (v.isLoading() && v.hasError())
        text += u" +error"_s;
    if (v.isRefreshing())
        text += u" refreshing"_s;
    if (v.isReloading())
        text += u" reloading"_s;
    return text;
}

// A synchronous dependency that the test can change at will, to make its watcher reload.
class Step : public Notifier<int> {
public:
    int build() override { return 0; }
    void set(int v) { setState(v); }
};

} // namespace

TEST(FutureProviders, LoadRefreshReloadAndFailureKeepThePreviousData)
{
    Loads loads;
    const NotifierProvider<Step> step(u"step"_s);
    // This is a plain function that returns a task, so the watch and the request for a load both
    // happen while the build is called. The watch on step is what makes a change there rebuild
    // this provider.
    const FutureProvider<int> value(u"value"_s, [&](Ref ref) -> QCoro::Task<int> {
        (void)ref.watch(step);
        return await(loads.next());
    });
    ProviderContainer container;
    QStringList seen;
    // The last argument reports the current state at once, which is why the expected list starts
    // with "loading".
    auto sub = container.listen(value, [&](const AsyncValue<int> &v) { seen << describe(v); }, true);

    loads.pending[0].setValue(1);
    // No turn passes between the answer and the invalidation, yet "data 1" must be seen before the
    // refresh starts.
    container.invalidate(value);
    // The rebuild runs in a later turn, and only then does pending[1] exist.
    nextTurns();
    loads.pending[1].setValue(2);
    // A changed dependency shows as "reloading", an invalidation as "refreshing"; both keep the
    // value 2 or 1 that was there.
    container.read(step.notifier()).set(1);
    nextTurns();
    loads.pending[2].setError(std::make_exception_ptr(std::runtime_error("offline")));
    container.invalidate(value);
    nextTurns();
    loads.pending[3].setValue(4);
    nextTurns();

    // The failed third load keeps 2, the refresh after it carries both the 2 and the error, and
    // the fourth answer clears them with "data 4".
    EXPECT_EQ(seen, (QStringList{u"loading"_s, u"data 1"_s, u"loading 1 refreshing"_s, u"data 2"_s,
                                 u"loading 2 reloading"_s, u"error 2"_s, u"loading 2 +error refreshing"_s,
                                 u"data 4"_s}));
}

TEST(FutureProviders, AnAnswerOvertakenByANewerBuildIsDropped)
{
    // Either order of arrival: only the newest build's answer counts.
    for (const bool oldFirst : {true, false}) {
        SCOPED_TRACE(oldFirst ? "old answer first" : "new answer first");
        Loads loads;
        const FutureProvider<int> value(u"value"_s, [&](Ref) { return await(loads.next()); });
        ProviderContainer container;
        std::vector<int> data;
        auto sub = container.listen(value, [&](const AsyncValue<int> &v) {
            if (!v.isLoading())
                data.push_back(v.value());
        });
        // The first load is still unanswered, so from the next turn on two builds compete.
        container.invalidate(value);
        nextTurns();
        ASSERT_EQ(loads.pending.size(), 2u);

        if (oldFirst) {
            loads.pending[0].setValue(1);
            loads.pending[1].setValue(2);
        } else {
            loads.pending[1].setValue(2);
            loads.pending[0].setValue(1);
        }
        nextTurns();
        // Exactly one entry: with the old answer first, the 1 must not show even for a moment.
        EXPECT_EQ(data, std::vector<int>{2});
        EXPECT_EQ(container.read(value).value(), 2);
    }
}

TEST(FutureProviders, AWatcherAwaitsTheFutureAndReloadsWithIt)
{
    Loads loads;
    const FutureProvider<int> sites(u"sites"_s, [&](Ref) { return await(loads.next()); });
    int dashboardBuilds = 0;
    const FutureProvider<int> dashboards(u"dashboards"_s, [&](Ref ref) -> QCoro::Task<int> {
        ++dashboardBuilds;
        // The watch ties this build to the current load of sites, and the await suspends it until
        // that load ends.
        const int count = co_await ref.watch(sites.future());
        co_return count * 10;
    });
    ProviderContainer container;
    // The listener does nothing; the subscription keeps the provider alive, and through its watch
    // the list as well.
    auto sub = container.listen(dashboards, [](const AsyncValue<int> &) {});
    EXPECT_TRUE(container.read(dashboards).isLoading()) << "pending while the list loads";

    loads.pending[0].setValue(3);
    nextTurns();
    EXPECT_EQ(container.read(dashboards).value(), 30);
    // The new load brings a new future, which starts the second dashboard build. The 4 then
    // settles that same future, so the waiting build goes on to 40 and no third one starts.
    container.invalidate(sites);
    nextTurns();
    loads.pending[1].setValue(4);
    nextTurns();

    EXPECT_EQ(container.read(dashboards).value(), 40);
    EXPECT_EQ(dashboardBuilds, 2) << "the end of a load settles the future; only the new load rebuilds";
}

TEST(FutureProviders, RefreshOfTheFutureGivesTheNewLoadAndDisposalFailsIt)
{
    Loads loads;
    const FutureProvider<int> value(u"value"_s, [&](Ref) { return await(loads.next()); });
    ProviderContainer container;
    auto sub = container.listen(value, [](const AsyncValue<int> &) {});
    loads.pending[0].setValue(1);

    // The refresh builds at once: pending[1] is settled below without a turn in between.
    Future<int> reload = container.refresh(value.future());
    EXPECT_FALSE(reload.isSettled());
    loads.pending[1].setValue(2);
    nextTurns();
    EXPECT_EQ(reload.value(), 2);

    // This third load is never answered. Closing the only subscription disposes the provider, and
    // whoever waits gets an exception instead of waiting for ever.
    Future<int> abandoned = container.refresh(value.future());
    sub.close();
    nextTurns(); // disposed
    nextTurns(); // the failure is delivered
    EXPECT_FALSE(container.exists(value));
    EXPECT_THROW((void)abandoned.value(), ProviderDisposedError);
}

TEST(FutureProviders, ValueOverrideAndSynchronousCompletionNeedNoTurn)
{
    // Without a co_ keyword this is no coroutine, so the exception leaves the build call itself.
    // The read still returns normally, with the exception in an error state.
    const FutureProvider<QString> config(u"config"_s, [](Ref) -> QCoro::Task<QString> {
        throw UnimplementedError(u"config must be overridden"_s);
    });
    // A coroutine that ends without suspending: its 5 is there on the first read, with no loading
    // state in between.
    const FutureProvider<int> instant(u"instant"_s, [](Ref) -> QCoro::Task<int> { co_return 5; });
    ProviderContainer bare;
    const auto failed = bare.read(config);
    ASSERT_TRUE(failed.hasError());
    EXPECT_THROW(std::rethrow_exception(failed.error()), UnimplementedError);

    ProviderContainer container({overrideWithValue(config, u"prod"_s)});
    EXPECT_EQ(container.read(config).value(), u"prod"_s);
    EXPECT_EQ(container.read(instant).value(), 5);
}

TEST(StreamProviders, EveryEmissionNotifiesAndErrorsKeepTheLastValue)
{
    std::optional<Emitter<bool>> online;
    int closed = 0;
    // The build hands its emitter to the test, so the test can emit whenever it likes. The listen
    // below runs the build and fills the optional.
    const StreamProvider<bool> status(u"onlineStatusProvider"_s, [&](Ref &ref, Emitter<bool> emitter) {
        online = emitter;
        ref.onDispose([&] { ++closed; });
    });
    ProviderContainer container;
    QStringList seen;
    auto sub = container.listen(status, [&](const AsyncValue<bool> &v) {
        seen << (v.hasError() ? u"error"_s : v.hasValue() ? (v.value() ? u"true"_s : u"false"_s) : u"loading"_s);
    });

    online->add(true);
    // An equal value is reported again: the list has "true" twice.
    online->add(true);
    online->addError(std::make_exception_ptr(std::runtime_error("dbus")));
    EXPECT_TRUE(container.read(status).value()) << "the failure keeps the last value";
    online->add(false);
    // Copied before the invalidation, because the rebuild overwrites the optional with its own
    // emitter.
    const auto old = *online;
    container.invalidate(status);
    nextTurns();
    old.add(true); // from the replaced build: dropped

    EXPECT_FALSE(old.active());
    // Only the replaced build has been disposed of; the new one is still in use.
    EXPECT_EQ(closed, 1);
    // The second "false" is not an emission. It is the rebuild's loading state, which keeps the
    // last value, and the listener looks at the value before it would say "loading".
    EXPECT_EQ(seen, (QStringList{u"true"_s, u"true"_s, u"error"_s, u"false"_s, u"false"_s}));
}

TEST(StreamProviders, ACoroutineBuildThatFailsEndsInAnErrorState)
{
    Loads loads;
    // The first load is emitted. The second is awaited only for its failure, which is thrown
    // inside the coroutine and must end up in the state beside the kept 1.
    const StreamProvider<int> feed(u"feed"_s, [&](Ref, Emitter<int> emitter) -> QCoro::Task<> {
        emitter.add(co_await loads.next());
        co_await loads.next();
    });
    ProviderContainer container;
    auto sub = container.listen(feed, [](const AsyncValue<int> &) {});
    loads.pending[0].setValue(1);
    nextTurns();
    // This entry exists only after the turn above, because the build asks for its second load once
    // the first has answered.
    loads.pending[1].setError(std::make_exception_ptr(std::runtime_error("first check failed")));
    nextTurns();

    const auto state = container.read(feed);
    EXPECT_TRUE(state.hasError());
    EXPECT_EQ(state.value(), 1);
}

namespace {
class Session : public AsyncNotifier<int> {
public:
    explicit Session(Loads &loads)
        : m_loads(loads)
    {
    }
    QCoro::Task<int> build() override
    {
        const int restored = co_await m_loads.next();
        // Written after the await, so a build that is resumed late needs its notifier to be still
        // there.
        m_restores++;
        co_return restored;
    }
    void signOut() { setState(AsyncValue<int>::data(0)); }
    int m_restores = 0;

private:
    Loads &m_loads;
};
} // namespace

TEST(AsyncNotifiers, BuildRestoresMethodsSetAndADisposedBuildEndsSafely)
{
    Loads loads;
    const AsyncNotifierProvider<Session> session(u"authProvider"_s, [&] { return std::make_unique<Session>(loads); });
    ProviderContainer container;
    auto sub = container.listen(session, [](const AsyncValue<int> &) {});
    // Taken while the first load is pending, it is settled later by the restored 7.
    Future<int> first = container.read(session.future());

    loads.pending[0].setValue(7);
    nextTurns();
    EXPECT_EQ(first.value(), 7);
    container.read(session.notifier()).signOut();
    EXPECT_EQ(container.read(session).value(), 0);

    // Starts a second build, which is waiting for its load when the subscription closes.
    container.invalidate(session);
    nextTurns();
    sub.close();
    nextTurns();
    EXPECT_FALSE(container.exists(session));
    loads.pending[1].setValue(8); // resumes a build whose provider is gone
    // Nothing is left to compare: the resumed build touches its notifier, so one destroyed too
    // early would be used here.
    nextTurns();
}

namespace {
// A reload method the way notifiers write them: a guard first, then awaits.
class Reloader : public AsyncNotifier<int> {
public:
    Reloader(Loads &loads, bool *destroyed)
        : m_loads(loads)
        , m_destroyed(destroyed)
    {
    }
    // Tells the test when the object goes. The flag has to outlive the container, so the test
    // declares it first.
    ~Reloader() override { *m_destroyed = true; }
    QCoro::Task<int> build() override { co_return 0; }
    QCoro::Task<> reload()
    {
        // Taken before the await, and kept in the coroutine until it ends. It holds the notifier
        // for that long, and it goes stale when a later guardLatest() or a rebuild overtakes the
        // call.
        const AliveGuard call = guardLatest();
        const int value = co_await m_loads.next();
        m_answers.push_back(value); // uses the object after the await
        // Only the state is protected by the check; an overtaken call still runs to its end.
        if (!call.stale())
            setState(AsyncValue<int>::data(value));
    }
    std::vector<int> m_answers;

private:
    Loads &m_loads;
    bool *m_destroyed;
};
} // namespace

TEST(AsyncNotifiers, AMethodHoldsItsNotifierAndAnOvertakenAnswerIsDropped)
{
    Loads loads;
    bool destroyed = false;
    const AsyncNotifierProvider<Reloader> reloader(
        u"reloader"_s, [&] { return std::make_unique<Reloader>(loads, &destroyed); });
    ProviderContainer container;
    auto sub = container.listen(reloader, [](const AsyncValue<int> &) {});
    // The reference is used again after the invalidation below, because a rebuild calls build() on
    // the same object.
    Reloader &notifier = container.read(reloader.notifier());
    std::optional<AliveGuard> outside = notifier.guard();

    // The build takes no load, and each reload runs up to its await as soon as it is called. The
    // two calls therefore own entries 0 and 1 without a turn.
    fireAndForget(notifier.reload(), u"test"_s);
    fireAndForget(notifier.reload(), u"test"_s);
    loads.pending[1].setValue(2);
    nextTurns();
    loads.pending[0].setValue(1); // the older call answers last
    nextTurns();
    // Both calls went past their await, in the order of the answers, but only the newer one set
    // the state.
    EXPECT_EQ(notifier.m_answers, (std::vector<int>{2, 1}));
    EXPECT_EQ(container.read(reloader).value(), 2);

    // A rebuild overtakes a running call too.
    fireAndForget(notifier.reload(), u"test"_s);
    container.invalidate(reloader);
    nextTurns();
    loads.pending[2].setValue(3);
    nextTurns();
    // The 0 comes from the rebuild; the 3 belongs to a call from before it and is dropped.
    EXPECT_EQ(container.read(reloader).value(), 0);

    // Disposed while a call runs: the notifier stays until the call ends.
    fireAndForget(notifier.reload(), u"test"_s);
    sub.close();
    nextTurns();
    ASSERT_FALSE(container.exists(reloader));
    EXPECT_TRUE(outside->stale());
    // The test's own guard holds the notifier as well. Once it is dropped, the running call alone
    // keeps the object alive.
    outside.reset();
    EXPECT_FALSE(destroyed);
    loads.pending[3].setValue(4);
    nextTurns();
    EXPECT_TRUE(destroyed);
}

namespace {
// Its first load and its reloads all come from hand-settled loads.
class SlowStart : public AsyncNotifier<int> {
public:
    explicit SlowStart(Loads &loads)
        : m_loads(loads)
    {
    }
    QCoro::Task<int> build() override { return await(m_loads.next()); }
    QCoro::Task<> reload()
    {
        // Taken during the first build, this also overtakes the build itself, whose later answer
        // is then dropped.
        const AliveGuard call = guardLatest();
        const int value = co_await m_loads.next();
        if (!call.stale())
            setState(AsyncValue<int>::data(value));
    }
    // Guarded, not "latest": it overtakes nothing.
    QCoro::Task<> wait()
    {
        const AliveGuard keep = guard();
        (void)co_await m_loads.next();
    }

private:
    Loads &m_loads;
};
} // namespace

TEST(AsyncNotifiers, AReloadDuringTheFirstBuildOvertakesTheBuildsAnswer)
{
    for (const bool reloadAnswersFirst : {true, false}) {
        SCOPED_TRACE(reloadAnswersFirst ? "the reload answers first" : "the build answers first");
        Loads loads;
        const AsyncNotifierProvider<SlowStart> start(u"slowStart"_s,
                                                     [&] { return std::make_unique<SlowStart>(loads); });
        ProviderContainer container;
        QStringList seen;
        auto sub = container.listen(start, [&](const AsyncValue<int> &v) { seen << describe(v); });
        // Taken during the build, yet it has to be settled with the reload's 2, since the build's
        // own answer no longer counts.
        const Future<int> first = container.read(start.future());
        fireAndForget(container.read(start.notifier()).reload(), u"test"_s);
        // Load 0 is the build's (answers 1), load 1 the reload's (answers 2).
        for (const size_t load : reloadAnswersFirst ? std::vector<size_t>{1, 0} : std::vector<size_t>{0, 1}) {
            loads.pending[load].setValue(static_cast<int>(load) + 1);
            nextTurns();
        }
        EXPECT_EQ(seen, QStringList{u"data 2"_s}) << "the build's answer never lands";
        ASSERT_TRUE(first.isSettled());
        EXPECT_EQ(first.value(), 2);
    }

    // A plain guarded call leaves the build's answer alone.
    Loads loads;
    const AsyncNotifierProvider<SlowStart> start(u"slowStart"_s, [&] { return std::make_unique<SlowStart>(loads); });
    ProviderContainer container;
    auto sub = container.listen(start, [](const AsyncValue<int> &) {});
    fireAndForget(container.read(start.notifier()).wait(), u"test"_s);
    // Entry 1 belongs to wait(), which discards the 5; the build's entry 0 still lands as "data
    // 1".
    loads.pending[1].setValue(5);
    loads.pending[0].setValue(1);
    nextTurns();
    EXPECT_EQ(describe(container.read(start)), u"data 1"_s);
}

TEST(AsyncValues, MapPassesTheDataThroughAndKeepsLoadingReloadAndError)
{
    const std::exception_ptr boom = std::make_exception_ptr(std::runtime_error("boom"));
    const auto data = [](int v) { return AsyncValue<int>::data(v); };
    // A failure that keeps the data of the state before it, unlike error(), which has none.
    const auto failed = [&](const AsyncValue<int> &before) { return AsyncValue<int>::errorAfter(before, boom); };
    struct Case {
        const char *what;
        AsyncValue<int> value;
    };
    // asLoading(false) gives a refresh and asLoading(true) a reload. Between them the rows cover
    // loading and settled states, with and without data and error.
    const Case cases[] = {
        {"first load", AsyncValue<int>::loading()},
        {"data", data(3)},
        {"refresh over data", data(3).asLoading(false)},
        {"reload over data", data(3).asLoading(true)},
        {"first load failed", AsyncValue<int>::error(boom)},
        {"retry after a failure", AsyncValue<int>::error(boom).asLoading(false)},
        {"reload failed, data kept", failed(data(3))},
        {"refresh after a failed reload", failed(data(3)).asLoading(false)},
    };
    // The result is a text, so the mapped state has another type than its source: 3 becomes "6".
    const auto twice = [](const int &v) { return QString::number(2 * v); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AsyncValue<QString> mapped = mapAsync(c.value, twice);
        EXPECT_EQ(mapped.isLoading(), c.value.isLoading());
        EXPECT_EQ(mapped.isRefreshing(), c.value.isRefreshing());
        EXPECT_EQ(mapped.isReloading(), c.value.isReloading());
        // Compares the exception pointers, so the mapped state must carry the same exception
        // object, or none where the source has none.
        EXPECT_EQ(mapped.error(), c.value.error());
        // An assertion, because the values below may only be read when both sides have one.
        ASSERT_EQ(mapped.hasValue(), c.value.hasValue());
        if (mapped.hasValue()) {
            EXPECT_EQ(mapped.value(), QString::number(2 * c.value.value()));
        }
    }
    // The function runs only on data.
    int calls = 0;
    (void)mapAsync(AsyncValue<int>::error(boom), [&](const int &v) { return ++calls + v; });
    EXPECT_EQ(calls, 0);
}

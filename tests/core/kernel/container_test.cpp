// The container's reactive core: reads, watches, listeners, invalidation,
// failures, cycles, families, overrides and notifiers.
#include "core/kernel/providers.h"
#include "kerneltesthelpers.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::test::nextTurns;

namespace {

// A notifier holding an int, with a setter.
class Counter : public Notifier<int> {
public:
    // The result of build becomes the notifier's state, so any rebuild of this class starts again
    // at 0 and drops what set stored.
    int build() override
    {
        ++builds;
        return 0;
    }
    // Setting calls the listeners of this notifier before it returns, while providers that watch
    // it rebuild only on the next turn. The tests below rely on both timings.
    void set(int value) { setState(value); }
    int builds = 0;
};

} // namespace

TEST(ProviderContainer, BuildsLazilyOnceAndCachesTheValue)
{
    int builds = 0;
    // The comma expression counts the run and then yields 42. The builder captures the counter by
    // reference, so such locals are declared before the container that runs the builder.
    const Provider<int> answer(u"answer"_s, [&](Ref &) { return ++builds, 42; });
    ProviderContainer container;

    // Asking whether the provider exists must not create its value. The count of 0 on the next
    // line proves that neither the declaration nor this question ran the builder.
    EXPECT_FALSE(container.exists(answer));
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(container.read(answer), 42);
    EXPECT_EQ(builds, 1);
    EXPECT_TRUE(container.exists(answer));
}

TEST(ProviderContainer, WatcherRebuildsOnTheNextTurnAndListenerSeesPreviousAndNext)
{
    const NotifierProvider<Counter> counter(u"counter"_s);
    int doubledBuilds = 0;
    const Provider<int> doubled(u"doubled"_s, [&](Ref &ref) { return ++doubledBuilds, ref.watch(counter) * 2; });
    ProviderContainer container;
    std::vector<std::pair<int, int>> seen;
    // The subscription has to stay in a variable, because listening ends when it is destroyed. A
    // null previous value would be recorded as -1, which keeps it apart from a real 0.
    auto sub = container.listen(doubled, [&](const int *previous, const int &next) {
        seen.emplace_back(previous ? *previous : -1, next);
    });

    container.read(counter.notifier()).set(5);
    EXPECT_EQ(doubledBuilds, 1) << "rebuild waits for the next turn";
    nextTurns();
    EXPECT_EQ(doubledBuilds, 2);
    // Listening built doubled from counter 0, giving 0, and set(5) makes it 5 * 2 = 10. There is
    // no entry {-1, 0}, since a plain listen does not deliver the value that is already there.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{0, 10}}));
}

TEST(ProviderContainer, ChangesWithinOneTurnCoalesceIntoOneRebuild)
{
    const NotifierProvider<Counter> counter(u"counter"_s);
    int sourceBuilds = 0;
    // Returning the build count makes every rebuild a changed value, so a surplus rebuild could
    // not hide behind an equal result.
    const Provider<int> source(u"source"_s, [&](Ref &) { return ++sourceBuilds; });
    int sumBuilds = 0;
    const Provider<int> sum(u"sum"_s, [&](Ref &ref) { return ++sumBuilds, ref.watch(counter) + ref.watch(source); });
    ProviderContainer container;
    int notifications = 0;
    auto sub = container.listen(sum, [&](const int &) { ++notifications; });

    // Two sets and three invalidations reach sum by different ways, directly and through both of
    // its dependencies, all before a turn runs. Only the last state, 2, matters to the rebuild.
    container.read(counter.notifier()).set(1);
    container.read(counter.notifier()).set(2);
    container.invalidate(source);
    container.invalidate(source);
    container.invalidate(sum);
    nextTurns();

    // Both counts are one build from listen plus one rebuild. The sum goes from 0 + 1 to 2 + 2,
    // which is the single change the listener hears.
    EXPECT_EQ(sourceBuilds, 2);
    EXPECT_EQ(sumBuilds, 2);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(container.read(sum), 2 + 2);
}

TEST(ProviderContainer, ReadOfAnInvalidatedProviderRebuildsAtOnceAndOnlyOnce)
{
    int builds = 0;
    const Provider<int> value(u"value"_s, [&](Ref &) { return ++builds; });
    ProviderContainer container;
    auto sub = container.listen(value, [](const int &) {});

    container.invalidate(value);
    // The read cannot hand out the stale 1, so it rebuilds on the spot. That also settles the
    // pending work: the turn that follows finds nothing to do and the count stays 2.
    EXPECT_EQ(container.read(value), 2);
    nextTurns();
    EXPECT_EQ(builds, 2);
    // A refresh rebuilds even though the value is up to date, and returns the new result at once.
    EXPECT_EQ(container.refresh(value), 3);

    // Without anyone listening, an invalidated keep-alive provider waits for its next read.
    int lazyBuilds = 0;
    // KeepAlive matters here. An auto-dispose provider would be gone after the turn, and the
    // rebuild on the later read would then prove disposal instead of invalidation.
    const Provider<int> lazy(u"lazy"_s, [&](Ref &) { return ++lazyBuilds; }, KeepAlive);
    (void)container.read(lazy);
    container.invalidate(lazy);
    nextTurns();
    EXPECT_EQ(lazyBuilds, 1);
    EXPECT_EQ(container.read(lazy), 2);
}

TEST(ProviderContainer, AnUnchangedValueStopsThePropagation)
{
    const NotifierProvider<Counter> counter(u"counter"_s);
    // This provider sits between counter and label as a filter: many counter values map to the
    // same bool, and label depends on the bool alone.
    const Provider<bool> isPositive(u"isPositive"_s, [&](Ref &ref) { return ref.watch(counter) > 0; });
    int labelBuilds = 0;
    const Provider<QString> label(u"label"_s, [&](Ref &ref) {
        ++labelBuilds;
        return ref.watch(isPositive) ? u"up"_s : u"down"_s;
    });
    ProviderContainer container;
    int notifications = 0;
    auto sub = container.listen(label, [&](const QString &) { ++notifications; });
    int counterNotifications = 0;
    // This direct listener is the control. It shows that the counter did change to 1 and then to
    // 2, so a quiet label is due to the filter and not to a lost change.
    auto counterSub = container.listen(counter, [&](const int &) { ++counterNotifications; });
    auto &notifier = container.read(counter.notifier());

    notifier.set(1); // false -> true
    nextTurns();
    notifier.set(2); // still true
    nextTurns();
    notifier.set(2); // same state: nothing at all
    nextTurns();

    // The builds are "down" from listen and "up" after set(1). With set(2) isPositive runs again
    // but yields true as before, so label is not rebuilt and its listener is not called.
    EXPECT_EQ(labelBuilds, 2);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(counterNotifications, 2);
}

TEST(ProviderContainer, ListenFiresImmediatelyWhenAsked)
{
    const Provider<int> seven(u"seven"_s, [](Ref &) { return 7; });
    ProviderContainer container;
    std::vector<int> seen;
    bool previousWasNull = false;
    // The last argument asks for the current value inside the listen call itself, which is why no
    // turn is run before the checks. There is no earlier value to report, so previous is null.
    auto sub = container.listen(
        seven,
        [&](const int *previous, const int &next) {
            previousWasNull = previous == nullptr;
            seen.push_back(next);
        },
        true);
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_TRUE(previousWasNull);
}

TEST(ProviderContainer, ClosedSubscriptionHearsNothingMore)
{
    // KeepAlive rules out disposal as the reason for the silence after close: the provider lives
    // on and still takes the second set.
    const NotifierProvider<Counter> counter(u"counter"_s, KeepAlive);
    ProviderContainer container;
    int calls = 0;
    auto sub = container.listen(counter, [&](const int &) { ++calls; });
    container.read(counter.notifier()).set(1);
    sub.close();
    EXPECT_FALSE(sub.isActive());
    container.read(counter.notifier()).set(2);
    // The one call comes from set(1), made straight from the setter without a turn. The later
    // set(2) must not add to it.
    EXPECT_EQ(calls, 1);
}

TEST(ProviderContainer, AFailedBuildIsRethrownByReadAndReachesWatchersAndListeners)
{
    bool fail = false;
    const Provider<int> flaky(u"flaky"_s, [&](Ref &) {
        if (fail)
            throw std::runtime_error("backend down");
        return 1;
    });
    const Provider<int> dependent(u"dependent"_s, [&](Ref &ref) { return ref.watch(flaky) + 1; });
    ProviderContainer container;
    std::vector<QString> errors;
    // The third argument receives failures, while the second one sees values only. describeError
    // reduces the exception to its text, so the test can compare plain strings.
    auto sub = container.listen(
        flaky, [](const int &) {}, [&](std::exception_ptr e) { errors.push_back(describeError(e)); });
    // Listening keeps dependent in use, so the turn rebuilds it along with flaky.
    auto dependentSub = container.listen(dependent, [](const int &) {});

    fail = true;
    container.invalidate(flaky);
    nextTurns();

    EXPECT_EQ(errors, std::vector<QString>{u"backend down"_s});
    EXPECT_THROW(container.read(flaky), std::runtime_error);
    // The failure passes through watch into the builder of dependent, so that build fails with the
    // same exception type instead of adding 1 to something.
    EXPECT_THROW(container.read(dependent), std::runtime_error);

    fail = false;
    // Only flaky is invalidated. That dependent then gives 1 + 1 = 2 shows that a failed build
    // still keeps its dependency and follows the recovery.
    container.invalidate(flaky);
    nextTurns();
    EXPECT_EQ(container.read(dependent), 2);
}

TEST(ProviderContainer, DependencyCyclesThrowAClearError)
{
    // A provider cannot name one that is declared after it, so the loop is closed through this
    // pointer. The builders capture it by reference and see whatever it points to when they run,
    // hence it must be set before the first read.
    const Provider<int> *closing = nullptr;
    const Provider<int> cycleA(u"cycleA"_s, [&](Ref &ref) { return ref.watch(*closing) + 1; });
    const Provider<int> cycleB(u"cycleB"_s, [&](Ref &ref) { return ref.watch(cycleA) + 1; });
    const Provider<int> selfWatch(u"selfWatch"_s, [&](Ref &ref) { return ref.watch(*closing); });
    ProviderContainer container;

    closing = &cycleB;
    try {
        (void)container.read(cycleA);
        // Without this line the test would pass if read returned normally, because the checks sit
        // in the catch block.
        FAIL() << "expected a cycle error";
    } catch (const ProviderCycleError &e) {
        // The path starts at the provider that was read and ends with the one that is met a second
        // time.
        EXPECT_STREQ(e.what(), "Dependency cycle: cycleA -> cycleB -> cycleA");
    }
    // The shortest cycle is a provider that watches itself. Using the same container again also
    // shows that the first error left it usable.
    closing = &selfWatch;
    EXPECT_THROW(container.read(selfWatch), ProviderCycleError);
}

TEST(ProviderFamily, OneProviderPerKeyNamedByItsKey)
{
    int builds = 0;
    const auto greeting = family<QString>(u"greetingProvider"_s, [&](Ref &, const QString &slug) {
        ++builds;
        return u"hello "_s + slug;
    });
    ProviderContainer container;

    // Addresses are compared, not values: equal keys must lead to the very same provider object,
    // and different keys to different ones.
    EXPECT_EQ(&greeting(u"plant-7"_s), &greeting(u"plant-7"_s));
    EXPECT_NE(&greeting(u"plant-7"_s), &greeting(u"plant-8"_s));
    EXPECT_EQ(greeting(u"plant-7"_s).name(), u"greetingProvider(plant-7)"_s);
    EXPECT_EQ(container.read(greeting(u"plant-7"_s)), u"hello plant-7"_s);
    EXPECT_EQ(container.read(greeting(u"plant-8"_s)), u"hello plant-8"_s);
    // This key is put together at run time, so it has its own storage but equal text. It must find
    // the existing member, which is why three reads cause only two builds.
    EXPECT_EQ(container.read(greeting(QString(u"plant-"_s) + u'7')), u"hello plant-7"_s);
    EXPECT_EQ(builds, 2);
}

namespace {
// A family key made of two fields. It needs equality and a hash for the lookup, and toString for
// the member's name.
struct TestPanelKey {
    QString uid;
    int panelId = 0;
    bool operator==(const TestPanelKey &) const = default;
    QString toString() const { return uid + u'/' + QString::number(panelId); }
};
// The hash has to cover the same fields as the equality, so that equal keys hash equally. It
// stands in the namespace of the key, where argument-dependent lookup finds it.
size_t qHash(const TestPanelKey &key, size_t seed = 0) { return qHashMulti(seed, key.uid, key.panelId); }
} // namespace

TEST(ProviderFamily, RecordKeysCompareByValueAndWholeFamilyInvalidates)
{
    int builds = 0;
    const auto panel = family<TestPanelKey>(u"panelProvider"_s, [&](Ref &, const TestPanelKey &key) {
        ++builds;
        return key.panelId * 10;
    });
    ProviderContainer container;
    // Both members need a listener, since an invalidated provider that nobody listens to would not
    // rebuild on the turn.
    auto a = container.listen(panel({u"abc"_s, 1}), [](const int &) {});
    auto b = container.listen(panel({u"abc"_s, 2}), [](const int &) {});
    EXPECT_EQ(panel({u"abc"_s, 1}).name(), u"panelProvider(abc/1)"_s);
    EXPECT_EQ(container.read(panel({u"abc"_s, 2})), 20);

    // Passing the family instead of a member invalidates each member in use: two first builds plus
    // two rebuilds make 4. The read above adds none, as that value was cached.
    container.invalidate(panel);
    nextTurns();
    EXPECT_EQ(builds, 4);
}

TEST(ProviderOverrides, ValueOverrideIsFixedForTheRun)
{
    const auto config = unimplementedProvider<QString>(u"appConfigProvider"_s,
                                                       u"appConfigProvider must be overridden in bootstrap()"_s);
    {
        // A container without overrides runs the provider's own builder, which throws the given
        // message. The second container below uses the same provider object, so an override
        // belongs to one container only.
        ProviderContainer bare;
        try {
            (void)bare.read(config);
            FAIL() << "expected UnimplementedError";
        } catch (const UnimplementedError &e) {
            EXPECT_STREQ(e.what(), "appConfigProvider must be overridden in bootstrap()");
        }
    }
    ProviderContainer container({overrideWithValue(config, u"prod"_s)});
    int calls = 0;
    auto sub = container.listen(config, [&](const QString &) { ++calls; });
    // Neither invalidate nor refresh can move a value override. The result stays "prod", and as
    // nothing changes the listener is not called.
    container.invalidate(config);
    nextTurns();
    EXPECT_EQ(container.refresh(config), u"prod"_s);
    EXPECT_EQ(calls, 0);
}

TEST(ProviderOverrides, BuilderOverrideWatchesAndFollowsItsDependencies)
{
    const NotifierProvider<Counter> counter(u"counter"_s);
    // The return type is spelled out because the body only throws, and the compiler would
    // otherwise deduce void.
    const Provider<QString> source(u"alertSourceProvider"_s, [](Ref &) -> QString {
        throw UnimplementedError(u"alertSourceProvider must be overridden"_s);
    });
    ProviderContainer container(
        {overrideWith(source, [&](Ref &ref) { return u"site-"_s + QString::number(ref.watch(counter)); })});
    std::vector<QString> seen;
    auto sub = container.listen(source, [&](const QString &value) { seen.push_back(value); }, true);

    container.read(counter.notifier()).set(3);
    nextTurns();
    // The first entry comes from the immediate delivery with counter 0, the second from the
    // rebuild after set(3). The replacement builder thus tracks its watches like an ordinary one.
    EXPECT_EQ(seen, (std::vector<QString>{u"site-0"_s, u"site-3"_s}));
}

TEST(ProviderOverrides, FamilyMembersAndNotifiersCanBeOverridden)
{
    const auto client = family<QString>(u"clientProvider"_s, [](Ref &, const QString &slug) { return slug; });
    class FakeCounter : public Counter {
    public:
        int build() override { return 99; }
    };
    const NotifierProvider<Counter> counter(u"counter"_s);
    // A notifier is overridden by a factory for the object, so a subclass can take its place. A
    // family override names one member: "a" is replaced while "b" still runs the family's builder.
    ProviderContainer container({overrideWithValue(client(u"a"_s), u"fake-a"_s),
                                 overrideWith(counter, [] { return std::make_unique<FakeCounter>(); })});

    EXPECT_EQ(container.read(client(u"a"_s)), u"fake-a"_s);
    EXPECT_EQ(container.read(client(u"b"_s)), u"b"_s);
    EXPECT_EQ(container.read(counter), 99);
    // Two overrides of the same provider contradict each other, so the constructor rejects them
    // instead of letting one win.
    EXPECT_THROW(ProviderContainer({overrideWithValue(client(u"a"_s), u"x"_s), overrideWithValue(client(u"a"_s), u"y"_s)}),
                 std::invalid_argument);
}

TEST(Notifiers, StateChangesNotifyOnceAndTheObjectSurvivesRebuilds)
{
    const NotifierProvider<Counter> step(u"step"_s, KeepAlive);
    // Keeps its own field across rebuilds caused by `step`.
    class Accumulator : public Notifier<int> {
    public:
        explicit Accumulator(const NotifierProvider<Counter> &step)
            : m_step(step)
        {
        }
        int build() override
        {
            // The sum works only because the same object is built again: 0 + 0, then 0 + 2 = 2,
            // then 2 + 5 = 7. A fresh object for each build would end at 5.
            m_total += ref().watch(m_step);
            return m_total;
        }

    private:
        // Only a reference is held, so the provider for step must outlive this notifier.
        const NotifierProvider<Counter> &m_step;
        int m_total = 0;
    };
    // Accumulator has no default constructor, so the provider is given a factory. It runs once
    // here, as the address check below confirms.
    const NotifierProvider<Accumulator> total(
        u"total"_s, [&] { return std::make_unique<Accumulator>(step); }, KeepAlive);
    int watcherBuilds = 0;
    const Provider<int> objectWatcher(u"objectWatcher"_s, [&](Ref &ref) {
        (void)ref.watch(total.notifier());
        return ++watcherBuilds;
    });
    ProviderContainer container;
    std::vector<int> seen;
    auto sub = container.listen(total, [&](const int &value) { seen.push_back(value); });
    auto watcherSub = container.listen(objectWatcher, [](const int &) {});
    Accumulator *object = &container.read(total.notifier());

    container.read(step.notifier()).set(2);
    nextTurns();
    container.read(step.notifier()).set(5);
    nextTurns();

    EXPECT_EQ(seen, (std::vector<int>{2, 7}));
    EXPECT_EQ(&container.read(total.notifier()), object);
    EXPECT_EQ(watcherBuilds, 1) << "watching the notifier object does not follow its state";
}

TEST(Notifiers, AFailedBuildLeavesAnErrorStateThatASetterReplaces)
{
    class Fragile : public Notifier<int> {
    public:
        int build() override { throw std::runtime_error("no preferences"); }
        void recover() { setState(1); }
    };
    const NotifierProvider<Fragile> fragile(u"fragile"_s, KeepAlive);
    ProviderContainer container;

    EXPECT_THROW(container.read(fragile), std::runtime_error);
    // The notifier object can be fetched although its build failed. Only asking for its state
    // rethrows the error.
    EXPECT_THROW((void)container.read(fragile.notifier()).state(), std::runtime_error);
    container.read(fragile.notifier()).recover();
    // A rebuild would throw again, so the 1 can only be the state that the setter stored over the
    // error.
    EXPECT_EQ(container.read(fragile), 1);
}

TEST(ProviderContainer, AThrowingListenerIsReportedAndOthersStillRun)
{
    korvo::test::RecordingReporter reporter;
    const NotifierProvider<Counter> counter(u"counter"_s);
    ProviderContainer container;
    int secondCalls = 0;
    auto first = container.listen(counter, [](const int &) { throw std::runtime_error("listener broke"); });
    auto second = container.listen(counter, [&](const int &) { ++secondCalls; });

    // The first listener throws inside this call, yet set returns normally and goes on to the
    // second listener. The exception ends up in the reporter instead of with the caller.
    container.read(counter.notifier()).set(1);

    EXPECT_EQ(secondCalls, 1);
    ASSERT_EQ(reporter.reports.size(), 1u);
    EXPECT_EQ(reporter.reports[0].context, u"zone"_s);
    EXPECT_EQ(reporter.reports[0].message, u"listener broke"_s);
}

// When providers live and die: auto-dispose on the next turn, keep-alive,
// keep-alive links, onDispose order, cancel/resume and dead refs.
#include "core/kernel/providers.h"
#include "kerneltesthelpers.h"

#include <gtest/gtest.h>

using namespace korvo;
using namespace Qt::StringLiterals;
using korvo::test::nextTurns;

namespace {

// Records builds and disposals of the providers a test declares.
struct Journal {
    QStringList events;
    // The callbacks keep a pointer to this journal, and disposers may run as late as the
    // container's destruction. Tests therefore declare the journal before the container, so that
    // it is destroyed after it.
    Provider<int> make(const QString &name, Lifetime lifetime = AutoDispose)
    {
        return Provider<int>(
            name,
            [this, name](Ref &ref) {
                events << u"build "_s + name;
                // The disposer is registered anew by each build, so every "build" entry can be
                // matched by one "dispose" entry.
                ref.onDispose([this, name] { events << u"dispose "_s + name; });
                return 1;
            },
            lifetime);
    }
};

} // namespace

TEST(ProviderLifecycle, AReadAloneIsDisposedOnTheNextTurn)
{
    Journal journal;
    const auto value = journal.make(u"value"_s);
    ProviderContainer container;

    (void)container.read(value);
    // Nobody listens, but the value stays for the rest of the turn, which gives the caller time to
    // start listening.
    EXPECT_TRUE(container.exists(value));
    nextTurns();
    EXPECT_FALSE(container.exists(value));
    EXPECT_EQ(journal.events, (QStringList{u"build value"_s, u"dispose value"_s}));
}

TEST(ProviderLifecycle, AReadThenAListenInTheSameTurnDoesNotThrash)
{
    Journal journal;
    const auto value = journal.make(u"value"_s);
    ProviderContainer container;

    (void)container.read(value);
    // The listener arrives before the turn that would have disposed the value. The disposal is
    // called off and the first build is kept, so the journal shows a single build and no dispose.
    auto sub = container.listen(value, [](const int &) {});
    nextTurns();
    EXPECT_EQ(journal.events, QStringList{u"build value"_s});

    sub.close();
    EXPECT_TRUE(container.exists(value)) << "disposal waits for the next turn";
    nextTurns();
    EXPECT_FALSE(container.exists(value));
}

TEST(ProviderLifecycle, DisposalCascadesToDependenciesNobodyElseWatches)
{
    Journal journal;
    const auto leaf = journal.make(u"leaf"_s);
    const auto shared = journal.make(u"shared"_s, KeepAlive);
    const Provider<int> top(u"top"_s, [&](Ref &ref) {
        ref.onDispose([&] { journal.events << u"dispose top"_s; });
        return ref.watch(leaf) + ref.watch(shared);
    });
    ProviderContainer container;
    auto sub = container.listen(top, [](const int &) {});
    // The build entries are dropped here, so that the comparison at the end covers the disposals
    // and their order alone.
    journal.events.clear();

    sub.close();
    nextTurns();

    EXPECT_FALSE(container.exists(top));
    // Only top was watching leaf, so leaf loses its last user when top goes. The turn handles
    // both, with the watcher disposed before what it watched.
    EXPECT_FALSE(container.exists(leaf));
    EXPECT_TRUE(container.exists(shared)) << "keep-alive providers live for the run";
    EXPECT_EQ(journal.events, (QStringList{u"dispose top"_s, u"dispose leaf"_s}));
}

TEST(ProviderLifecycle, AKeepAliveLinkHoldsTheProviderUntilClosed)
{
    // The link is created inside the builder but closed by the test, so it is kept out here and
    // stays empty until the first build.
    std::optional<KeepAliveLink> link;
    const Provider<int> cached(u"cached"_s, [&](Ref &ref) {
        link = ref.keepAlive();
        return 1;
    });
    ProviderContainer container;

    (void)container.read(cached);
    nextTurns();
    // A provider that was only read would be gone after this turn. The open link alone keeps it,
    // and once that is closed the next turn disposes it.
    EXPECT_TRUE(container.exists(cached));
    link->close();
    nextTurns();
    EXPECT_FALSE(container.exists(cached));
}

TEST(ProviderLifecycle, OnDisposeRunsNewestFirstBeforeARebuildAndAtDisposal)
{
    QStringList events;
    const Provider<int> resource(u"resource"_s, [&](Ref &ref) {
        events << u"build"_s;
        for (const auto &name : {u"timer"_s, u"socket"_s, u"subscription"_s})
            ref.onDispose([&events, name] { events << u"close "_s + name; });
        return 1;
    });
    ProviderContainer container;
    auto sub = container.listen(resource, [](const int &) {});

    container.invalidate(resource);
    nextTurns();
    sub.close();
    nextTurns();

    // This is the reverse of the order in which the builder registered them, so a resource is
    // closed before the older ones it may rest on.
    const QStringList closeAll{u"close subscription"_s, u"close socket"_s, u"close timer"_s};
    // The first group of closings belongs to the rebuild and comes before the second "build", so
    // old and new resources never overlap. The second group belongs to the disposal.
    EXPECT_EQ(events, QStringList{u"build"_s} + closeAll + QStringList{u"build"_s} + closeAll);
}

TEST(ProviderLifecycle, OnRemovedRunsAtDisposalOnlyAfterTheDisposers)
{
    QStringList events;
    std::vector<Ref> refs;
    const Provider<int> resource(u"resource"_s, [&](Ref &ref) {
        // The copy outlives the build it came from, so the test can later use the ref of a
        // replaced build and that of a removed element.
        refs.push_back(ref);
        events << u"build"_s;
        // This is registered before the disposer on purpose: "close" still comes before "removed",
        // so the order does not follow from registration.
        ref.onRemoved([&events] { events << u"removed"_s; });
        ref.onDispose([&events] { events << u"close"_s; });
        return 1;
    });
    ProviderContainer container;
    auto sub = container.listen(resource, [](const int &) {});

    container.invalidate(resource);
    nextTurns();
    EXPECT_EQ(events, (QStringList{u"build"_s, u"close"_s, u"build"_s})) << "a rebuild is not a removal";

    bool lateOnReplaced = false;
    refs[0].onRemoved([&] { lateOnReplaced = true; });
    EXPECT_FALSE(lateOnReplaced) << "the element lives on in a newer build";

    sub.close();
    nextTurns();
    // Both builds registered a removal callback, but "removed" appears once. The one from the
    // replaced build does not run.
    EXPECT_EQ(events, (QStringList{u"build"_s, u"close"_s, u"build"_s, u"close"_s, u"removed"_s}));

    bool lateOnRemoved = false;
    refs[1].onRemoved([&] { lateOnRemoved = true; });
    EXPECT_TRUE(lateOnRemoved) << "a late callback on a removed element runs at once";
}

TEST(ProviderLifecycle, CancelAndResumeFollowTheLastListener)
{
    QStringList events;
    int builds = 0;
    const Provider<int> ticker(
        u"ticker"_s,
        [&](Ref &ref) {
            // These callbacks report when the last user leaves and when a new one comes. KeepAlive
            // lets the provider live through the gap between the two.
            ref.onCancel([&] { events << u"cancel"_s; });
            ref.onResume([&] { events << u"resume"_s; });
            return ++builds;
        },
        KeepAlive);
    const Provider<int> reader(u"reader"_s, [&](Ref &ref) { return ref.watch(ticker); });
    ProviderContainer container;

    auto readerSub = container.listen(reader, [](const int &) {});
    container.invalidate(reader); // the rebuilt watcher keeps its watch: no cancel, no resume
    nextTurns();
    EXPECT_TRUE(events.isEmpty());

    // A second, direct listener takes over before the reader leaves. After the turn the reader's
    // watch is gone, but ticker has never been without a user.
    auto direct = container.listen(ticker, [](const int &) {});
    readerSub.close();
    nextTurns();
    EXPECT_TRUE(events.isEmpty()) << "a listener is left";
    direct.close();
    // The cancel callback runs inside close, with no turn between the two lines. Resume likewise
    // runs inside the next listen.
    EXPECT_EQ(events, QStringList{u"cancel"_s});
    auto again = container.listen(ticker, [](const int &) {});

    EXPECT_EQ(events, (QStringList{u"cancel"_s, u"resume"_s}));
    // Going idle and coming back reuses the same build, unlike disposal, which would need a second
    // one.
    EXPECT_EQ(builds, 1);
}

TEST(ProviderLifecycle, RefListenLivesAsLongAsTheBuildThatMadeIt)
{
    int heard = 0;
    class Source : public Notifier<int> {
    public:
        int build() override { return 0; }
        // Adding one makes each call a real change. Setting an equal state would notify nobody and
        // spoil the count.
        void bump() { setState(state() + 1); }
    };
    const NotifierProvider<Source> source(u"source"_s);
    const Provider<int> observer(u"observer"_s, [&](Ref &ref) {
        // The returned subscription is not kept, since the build owns it and ends it when it is
        // replaced or disposed. Unlike a watch, it runs a callback and does not rebuild the
        // observer.
        ref.listen(source, [&](const int &) { ++heard; });
        return 0;
    });
    ProviderContainer container;
    auto sub = container.listen(observer, [](const int &) {});

    container.read(source.notifier()).bump();
    container.invalidate(observer);
    nextTurns();
    container.read(source.notifier()).bump();
    // Each bump is heard once. If the listen of the first build had survived the rebuild, the
    // second bump would count twice and give 3.
    EXPECT_EQ(heard, 2) << "the rebuilt observer listens once, not twice";

    sub.close();
    nextTurns();
    EXPECT_FALSE(container.exists(observer));
    EXPECT_FALSE(container.exists(source)) << "its listen ended with it";
}

TEST(ProviderLifecycle, ARefOfAReplacedBuildIsNotMounted)
{
    std::vector<Ref> refs;
    const Provider<int> other(u"other"_s, [](Ref &) { return 1; });
    const Provider<int> value(u"value"_s, [&](Ref &ref) {
        // Each build adds its own ref, so index 0 is the replaced build and index 1 the current
        // one.
        refs.push_back(ref);
        return 1;
    });
    ProviderContainer container;
    auto sub = container.listen(value, [](const int &) {});
    container.invalidate(value);
    nextTurns();

    ASSERT_EQ(refs.size(), 2u);
    EXPECT_FALSE(refs[0].mounted());
    EXPECT_TRUE(refs[1].mounted());
    // A ref that is no longer mounted refuses to read, even though the container and the other
    // provider are still fine.
    EXPECT_THROW((void)refs[0].read(other), ProviderDisposedError);
    bool ranAtOnce = false;
    refs[0].onDispose([&] { ranAtOnce = true; });
    EXPECT_TRUE(ranAtOnce) << "a late disposer runs at once instead of leaking";
}

TEST(ProviderLifecycle, DisposingTheContainerClosesEverythingDependentsFirst)
{
    Journal journal;
    const auto base = journal.make(u"base"_s, KeepAlive);
    const Provider<int> top(
        u"top"_s,
        [&](Ref &ref) {
            ref.onDispose([&] { journal.events << u"dispose top"_s; });
            return ref.watch(base);
        },
        KeepAlive);
    ProviderContainer container;
    auto sub = container.listen(top, [](const int &) {});

    // Disposing the container overrules both KeepAlive and the open subscription, and it does so
    // within the call, without waiting for a turn.
    container.dispose();

    // The builder of top logs no build, hence the single "build base". Then top is disposed while
    // base still exists, so its disposer could still rely on it.
    EXPECT_EQ(journal.events, (QStringList{u"build base"_s, u"dispose top"_s, u"dispose base"_s}));
    EXPECT_FALSE(sub.isActive());
    EXPECT_THROW((void)container.read(base), ProviderDisposedError);
}

namespace {
// The future is a by-value parameter, so it lives in the coroutine's frame for as long as the load
// is pending.
QCoro::Task<int> awaitLoad(Future<int> load) { co_return co_await load; }
} // namespace

TEST(ProviderFamily, AMemberGoesWithItsElementWhileKeepAliveAndOverriddenOnesStay)
{
    const auto member = family<int>(u"memberProvider"_s, [](Ref &, const int &key) { return key; });
    const auto kept = family<int>(u"keptProvider"_s, [](Ref &, const int &key) { return key; }, KeepAlive);
    std::vector<Promise<int>> loads(2);
    const auto loading = family<int>(u"loadingProvider"_s,
                                     [&](Ref, int key) { return awaitLoad(loads[static_cast<size_t>(key)].future()); });
    // Naming member(99) for the override already creates that member, and the override holds it
    // for as long as the container lives.
    auto container = std::make_unique<ProviderContainer>(std::vector{overrideWithValue(member(99), -1)});
    {
        // The subscriptions end with this block, so the turn after it finds the listened members
        // without users.
        std::vector<Subscription> listening;
        for (int key = 0; key < 2; ++key) {
            // Keys 0 and 1 are only read and go on the next turn, while keys 10 and 11 are
            // listened to. With the overridden 99 that leaves three members.
            EXPECT_EQ(container->read(member(key)), key); // a read alone
            listening.push_back(container->listen(member(key + 10), [](const int &) {}));
            listening.push_back(container->listen(loading(key), [](const AsyncValue<int> &) {}));
            (void)container->read(kept(key));
        }
        EXPECT_EQ(container->read(member(99)), -1);
        nextTurns();
        EXPECT_EQ(member.memberCount(), 3u) << "the listened ones and the overridden one";
        // One load finishes while it is listened to. The other stays pending, so its member is
        // removed with the work still under way.
        loads[0].setValue(7);
        nextTurns();
    }
    nextTurns();
    EXPECT_EQ(member.memberCount(), 1u);
    EXPECT_EQ(loading.memberCount(), 0u);
    EXPECT_EQ(kept.memberCount(), 2u);
    EXPECT_EQ(container->read(member(99)), -1) << "the override still applies";
    EXPECT_EQ(container->read(member(1)), 1) << "a key comes back as a new member";

    loads[1].setValue(8); // the load of a member that is gone ends quietly
    nextTurns();
    // The container was what held the overridden and the keep-alive members, so both families are
    // empty once it is gone.
    container.reset();
    EXPECT_EQ(member.memberCount(), 0u);
    EXPECT_EQ(kept.memberCount(), 0u);
}

TEST(ProviderFamily, AMemberOnlyLookedUpGoesOnTheNextTurn)
{
    const auto member = family<int>(u"lookedUpProvider"_s, [](Ref &, const int &key) { return key; });
    ProviderContainer container;
    // Looking up a member creates its provider in the family, though no value is built. Such a
    // member needs its own clean-up, as there is no element whose disposal would remove it.
    EXPECT_FALSE(container.exists(member(1)));
    container.invalidate(member(2));
    auto sub = container.listen(member(3), [](const int &) {});
    EXPECT_EQ(member.memberCount(), 3u) << "the same turn may still use them";
    nextTurns();
    EXPECT_EQ(member.memberCount(), 1u) << "only the listened one stays";
    EXPECT_TRUE(container.exists(member(3)));

    // The same key is looked up again after each removal, so every round needs a new sweep. A
    // sweep that was queued only once would leave the member behind.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(container.exists(member(1)));
        nextTurns();
    }
    EXPECT_EQ(member.memberCount(), 1u);

    // A family gone before its sweep runs.
    {
        // The family is destroyed at the end of this block, while the sweep for its member is
        // still queued. The turn below has to get through without touching the dead family.
        const auto brief = family<int>(u"briefProvider"_s, [](Ref &, const int &key) { return key; });
        EXPECT_FALSE(container.exists(brief(1)));
    }
    nextTurns();
}

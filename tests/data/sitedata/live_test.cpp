// The panel key registry (bindings and their change events, delivered a turn
// later) and the data push cache (newer seq wins, equal replaces).
#include "clock/virtualclock.h"
#include "core/kernel/clockprovider.h"
#include "core/kernel/container.h"
#include "core/kernel/nextturn.h"
#include "data/sitedata/live/liveproviders.h"

#include <gtest/gtest.h>

#include <optional>

using namespace korvo;
using namespace korvo::testing;
using namespace Qt::StringLiterals;

namespace {

// Counts the registry's change events.
struct LiveChangeCount {
    explicit LiveChangeCount(PanelKeyRegistry &registry)
    {
        // The registry is both sender and context of this connection, and the lambda holds the
        // counter's address. The counter must therefore not be copied or moved once connected, and
        // must still exist whenever the registry emits.
        QObject::connect(&registry, &PanelKeyRegistry::changed, &registry, [this] { ++events; });
    }
    int events = 0;
};

QList<DataFrame> liveFrames(const QString &name)
{
    return {DataFrame({}, name, std::nullopt)};
}

} // namespace

TEST(PanelKeyRegistry, RecordsMovesAndAnnouncesChangesOnALaterTurn)
{
    PanelKeyRegistry registry;
    LiveChangeCount count(registry);
    const PanelKey boiler{u"pumps"_s, 3, u"north"_s};
    const PanelKey flow{u"pumps"_s, 4, u"north"_s};

    registry.record(u"north"_s, u"pumps"_s, 3, u"A"_s);
    registry.record(u"north"_s, u"pumps"_s, 3, u"A"_s); // the same binding: no event
    EXPECT_EQ(count.events, 0);                        // not in the same turn
    runPendingTurns();
    EXPECT_EQ(count.events, 1);

    registry.record(u"north"_s, u"pumps"_s, 4, u"A"_s);
    // Panel 3 leaves A for B, so A keeps only panel 4. A key stays live as long as at least one
    // panel is bound to it.
    registry.record(u"north"_s, u"pumps"_s, 3, u"B"_s);
    EXPECT_EQ(registry.panelsFor(u"A"_s), QList<PanelKey>{flow});
    EXPECT_EQ(registry.liveKeys(), (QSet<QString>{u"A"_s, u"B"_s}));
    registry.record(u"north"_s, u"pumps"_s, 4, u"B"_s); // A has no panel left
    EXPECT_EQ(registry.liveKeys(), QSet<QString>{u"B"_s});
    EXPECT_EQ(registry.panelsFor(u"A"_s), QList<PanelKey>());
    EXPECT_EQ(registry.panelsFor(u"B"_s), (QList<PanelKey>{boiler, flow}));
    EXPECT_EQ(registry.allPanels(), (QList<PanelKey>{boiler, flow}));
    EXPECT_EQ(registry.cacheKeyFor(boiler), std::optional(u"B"_s));
    // The site is part of the key: panel 3 of the same dashboard uid on another site has no
    // binding.
    EXPECT_EQ(registry.cacheKeyFor(PanelKey{u"pumps"_s, 3, u"south"_s}), std::nullopt);
    runPendingTurns();
    // The three bindings changed since the last count were recorded in one turn, yet each brings
    // its own event: 1 + 3 = 4.
    EXPECT_EQ(count.events, 4);

    registry.clear();
    registry.clear(); // already empty: no event
    runPendingTurns();
    EXPECT_EQ(count.events, 5);
    EXPECT_TRUE(registry.allPanels().isEmpty());
    EXPECT_TRUE(registry.liveKeys().isEmpty());
}

TEST(PanelKeyRegistry, DisposingTheProviderClosesTheChanges)
{
    std::shared_ptr<PanelKeyRegistry> registry;
    std::optional<LiveChangeCount> count;
    {
        ProviderContainer container;
        registry = container.read(panelKeyRegistryProvider);
        EXPECT_EQ(container.read(panelKeyRegistryProvider), registry); // one for the run
        // emplace builds the counter inside the optional, so the address its lambda captures stays
        // good.
        count.emplace(*registry);
        registry->record(u"north"_s, u"pumps"_s, 3, u"A"_s);
        runPendingTurns();
        EXPECT_EQ(count->events, 1);
        registry->record(u"north"_s, u"pumps"_s, 4, u"A"_s); // on its way when the provider goes
    }
    EXPECT_TRUE(registry->isDisposed());
    registry->record(u"north"_s, u"pumps"_s, 3, u"B"_s);
    runPendingTurns();
    // Neither the event still on its way at disposal nor the later move to B arrives. Only the
    // announcements end: the registry still records, as the next check shows.
    EXPECT_EQ(count->events, 1);
    EXPECT_EQ(registry->cacheKeyFor(PanelKey{u"pumps"_s, 3, u"north"_s}), std::optional(u"B"_s));
}

TEST(DataPushCache, ANewerSeqWinsAndAnEqualOneReplaces)
{
    auto clock = std::make_shared<VirtualClock>();
    ProviderContainer container({overrideClock(clock)});
    const std::shared_ptr<DataPushCache> cache = container.read(dataPushCacheProvider);

    EXPECT_TRUE(cache->store(u"k"_s, liveFrames(u"seven"_s), 7));
    const QDateTime storedAt = clock->nowUtc().toLocalTime();
    // The clock moves on so that a refused push which still touched the entry would show in its
    // time as well as in its frames.
    clock->advance(1'000);
    EXPECT_FALSE(cache->store(u"k"_s, liveFrames(u"five"_s), 5));
    EXPECT_EQ(cache->entry(u"k"_s), (DataPushEntry{liveFrames(u"seven"_s), storedAt, 7}));

    EXPECT_TRUE(cache->store(u"k"_s, liveFrames(u"seven again"_s), 7));
    EXPECT_EQ(cache->entry(u"k"_s)->frames, liveFrames(u"seven again"_s));
    // Replacing at an equal seq also renews the time, here one second after the first store.
    EXPECT_EQ(cache->entry(u"k"_s)->pushedAt, clock->nowUtc().toLocalTime());
    EXPECT_EQ(cache->entry(u"k"_s)->pushedAt.timeSpec(), Qt::LocalTime);

    EXPECT_TRUE(cache->store(u"other"_s, liveFrames(u"x"_s), 1));
    cache->remove(u"k"_s);
    EXPECT_EQ(cache->entry(u"k"_s), std::nullopt);
    // Seq 1 would lose against the 7 held before. It is accepted because removal forgets the seq
    // together with the frames.
    EXPECT_TRUE(cache->store(u"k"_s, liveFrames(u"after removal"_s), 1)); // nothing held any more
    cache->clear();
    EXPECT_EQ(cache->size(), 0);
}

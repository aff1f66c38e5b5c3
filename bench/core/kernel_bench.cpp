// The provider container's hot paths: reading a built provider, and one
// state change spreading through a chain of watchers in one turn.
#include "core/kernel/providers.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <deque>

using namespace korvo;
using namespace Qt::StringLiterals;

namespace {

class Source : public Notifier<int> {
public:
    int build() override { return 0; }
    void bump() { setState(state() + 1); }
};

void readBuiltProvider(benchmark::State &state)
{
    const Provider<QString> value(u"value"_s, [](Ref &) { return u"plant-7"_s; }, KeepAlive);
    ProviderContainer container;
    (void)container.read(value);
    // The read above ran the build function outside the timing, so the loop times reads of a value
    // that is already built.
    for (auto _ : state)
        benchmark::DoNotOptimize(container.read(value));
}
BENCHMARK(readBuiltProvider);

void readFamilyMember(benchmark::State &state)
{
    const auto member = family<QString>(
        u"member"_s, [](Ref &, const QString &slug) { return slug.size(); }, KeepAlive);
    ProviderContainer container;
    const QString slug = u"plant-7"_s;
    (void)container.read(member(slug));
    // The member is looked up by its slug on each pass, so this time includes finding it in the
    // family as well as reading it.
    for (auto _ : state)
        benchmark::DoNotOptimize(container.read(member(slug)));
}
BENCHMARK(readFamilyMember);

void propagateThroughChain(benchmark::State &state)
{
    const NotifierProvider<Source> source(u"source"_s, KeepAlive);
    // Each link's function keeps a pointer to the link before it. A deque leaves its elements in
    // place when emplace_back grows it; a vector would move them and leave those pointers
    // dangling.
    std::deque<Provider<int>> chain;
    for (int i = 0; i < state.range(0); ++i) {
        const Provider<int> *previous = i == 0 ? nullptr : &chain.back();
        // The first link passes the source's value on and each later one adds 1, so with 10 links
        // and a source at 3 the last link gives 12.
        chain.emplace_back(u"link"_s, [&source, previous](Ref &ref) {
            return previous ? ref.watch(*previous) + 1 : ref.watch(source);
        });
    }
    // Declared after the source and the chain, so it is destroyed before the providers that the
    // links point to.
    ProviderContainer container;
    auto sub = container.listen(chain.back(), [](const int &) {});
    auto &notifier = container.read(source.notifier());
    for (auto _ : state) {
        // The bump only starts the change; running the pending turns inside the loop puts its
        // spread through the chain into the measured time.
        notifier.bump();
        runPendingTurns();
    }
}
BENCHMARK(propagateThroughChain)->Arg(10)->Arg(100);

// 10,000 panel-like members listened to and let go, as a screen that runs for
// days opens and closes panels: the family ends each round with no members.
void familyMembersComeAndGo(benchmark::State &state)
{
    const auto panel = family<int>(u"panelProvider"_s, [](Ref &, const int &id) { return id * 2; });
    ProviderContainer container;
    const int count = static_cast<int>(state.range(0));
    std::vector<Subscription> open;
    open.reserve(static_cast<std::size_t>(count));
    std::size_t peak = 0;
    for (auto _ : state) {
        for (int id = 0; id < count; ++id)
            open.push_back(container.listen(panel(id), [](const int &) {}));
        // Taken while the subscriptions are still open; after the clear and the turns below, the
        // count would no longer show the peak.
        peak = panel.memberCount();
        open.clear();
        runPendingTurns();
    }
    state.counters["members_peak"] = static_cast<double>(peak);
    state.counters["members_after"] = static_cast<double>(panel.memberCount());
}
BENCHMARK(familyMembersComeAndGo)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

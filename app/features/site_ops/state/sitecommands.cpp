/*
 * Loads a site's commands with the newest run of each and publishes them as provider state. The
 * first build and a later reload share one loader, but a build lets a failed list escape as an
 * exception while a reload stores it as the error state. Requesting a step-up challenge uses the
 * same client, after the acting gate. Command history is fetched on its own, per site and command
 * id, and does not touch the snapshot.
 */
#include "features/site_ops/state/sitecommands.h"

#include "core/freshness/freshnessclock.h"
#include "core/network/clients/httpclientproviders.h"
#include "domain/session/actingas.h"
#include "domain/session/actinggate.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

// The list, then (only when there are commands) the runs; a failed runs
// request counts as no runs.
QCoro::Task<SiteCommandsSnapshot> loadSnapshot(std::shared_ptr<TolvanCommandsClient> client, QString slug)
{
    // Client and slug are taken by value, so the coroutine keeps its own copies across both
    // awaits. A failure here leaves the loader, unlike one from runs() below.
    const SiteCommandList list = co_await client->list(slug);
    SiteCommandsSnapshot snapshot;
    snapshot.commands = list.commands;
    snapshot.factors = list.factors;
    if (list.commands.isEmpty())
        co_return snapshot;
    QList<CommandRun> runs;
    try {
        runs = co_await client->runs(slug);
    } catch (...) {
        runs.clear();
    }
    snapshot.newestRuns = newestRunPerCommand(runs);
    co_return snapshot;
}

} // namespace

const Provider<std::shared_ptr<TolvanCommandsClient>> tolvanCommandsClientProvider(
    u"tolvanCommandsClientProvider"_s,
    [](Ref &ref) { return std::make_shared<TolvanCommandsClient>(ref.watch(tolvanHttpProvider)); }, KeepAlive);

QCoro::Task<SiteCommandsSnapshot> SiteCommands::build()
{
    const Ref r = ref();
    // Watching ties the build to the client provider; reload() and challenge() only read it for a
    // single call.
    const std::shared_ptr<TolvanCommandsClient> client = r.watch(tolvanCommandsClientProvider);
    co_return co_await loadSnapshot(client, m_slug);
}

QCoro::Task<> SiteCommands::reload()
{
    // A newer reload (or rebuild) overtakes this one: its answer is dropped.
    const AliveGuard call = guardLatest();
    if (!mounted())
        co_return;
    std::shared_ptr<TolvanCommandsClient> client;
    try {
        // Getting the client can throw, so it has its own handler to keep reload() from throwing.
        // Nothing has been awaited yet, so no newer reload can have started and no stale check is
        // needed.
        client = ref().read(tolvanCommandsClientProvider);
    } catch (...) {
        setState(AsyncValue<SiteCommandsSnapshot>::error(std::current_exception()));
        co_return;
    }
    setState(state().asLoading(false));
    try {
        SiteCommandsSnapshot snapshot = co_await loadSnapshot(client, m_slug);
        // Other calls may have run during the await, so staleness is checked before the state is
        // touched, here and for a failure alike. Without it a slow old answer could replace a
        // newer one.
        if (!call.stale())
            setState(AsyncValue<SiteCommandsSnapshot>::data(std::move(snapshot)));
    } catch (...) {
        if (!call.stale())
            setState(AsyncValue<SiteCommandsSnapshot>::error(std::current_exception()));
    }
}

QCoro::Task<StepUpChallenge> SiteCommands::challenge(SiteCommand command)
{
    const AliveGuard keep = guard();
    const Ref r = ref();
    // The gate comes before the client and the clock are read, so when it throws no challenge is
    // requested.
    requireActionsAllowed(r);
    const std::shared_ptr<TolvanCommandsClient> client = r.read(tolvanCommandsClientProvider);
    const std::function<QDateTime()> now = r.read(commandsClockProvider);
    // The provider holds a function, not a time: calling it here gives the time of this request.
    co_return co_await client->challenge(m_slug, command.id, command.confirmationText, now());
}

const Family<AsyncNotifierProvider<SiteCommands>, QString> siteCommandsProvider =
    notifierFamily<SiteCommands, QString>(u"siteCommandsProvider"_s);

const Provider<std::function<QDateTime()>> commandsClockProvider(
    u"commandsClockProvider"_s, [](Ref &ref) { return ref.watch(freshnessClockProvider); });

const Provider<bool> siteCommandsVisibleProvider(u"siteCommandsVisibleProvider"_s,
                                                 [](Ref &ref) { return !ref.watch(isActingProvider); });

const Family<FutureProvider<CommandRunList>, CommandHistoryKey> commandHistoryProvider =
    family<CommandHistoryKey>(u"commandHistoryProvider"_s,
                              [](Ref ref, CommandHistoryKey key) -> QCoro::Task<CommandRunList> {
                                  const std::shared_ptr<TolvanCommandsClient> client =
                                      ref.watch(tolvanCommandsClientProvider);
                                  // A failure is not caught, so it becomes this provider's error,
                                  // whereas the snapshot loader treats failed runs as none.
                                  CommandRunList runs = co_await client->commandHistory(key.slug, key.commandId);
                                  co_return runs;
                              });

} // namespace korvo

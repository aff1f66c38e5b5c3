/*
 * Builds the card from the outside in: the provider gathers the inputs, commandsCardState() maps
 * the loading snapshot, and commandsCardList() turns a loaded snapshot into one line per command.
 * The builders take claims and time as arguments and read no provider themselves.
 */
#include "features/site_ops/state/commandscardstate.h"

#include "core/kernel/asyncmap.h"
#include "domain/session/claimsproviders.h"
#include "features/site_ops/state/commandtexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

// Searches the snapshot, not the lines, so a command is still found while the needed set-up leaves
// the lines empty.
std::optional<SiteCommand> CommandsCardList::command(const QString &id) const
{
    for (const SiteCommand &c : snapshot.commands) {
        if (c.id == id)
            return c;
    }
    return std::nullopt;
}

CommandsCardList commandsCardList(const SiteCommandsSnapshot &snapshot, const QString &slug,
                                  const std::optional<FlClaims> &claims, const QDateTime &now)
{
    CommandsCardList list;
    list.snapshot = snapshot;
    list.setupNeeded = !snapshot.factors.ready;
    list.headerCount = list.setupNeeded ? -1 : int(snapshot.commands.size());
    list.headerNote = list.setupNeeded ? QString(commandtexts::verificationNeeded) : QString();
    if (list.setupNeeded || snapshot.empty())
        return list;
    for (const SiteCommand &c : snapshot.commands) {
        CommandCardLine line;
        line.command = c;
        line.description = c.description.trimmed();
        const auto newest = snapshot.newestRuns.constFind(c.id);
        line.lastRun = lastRunLine(newest == snapshot.newestRuns.cend() ? std::nullopt : std::optional(*newest), now);
        // Missing claims count as a failed role check, so nothing can be run until they are there.
        const bool may = claims && claims->canRunCommand(slug, c.floor);
        // The role is tested first: a viewer below the floor of a command that is also not ready
        // sees just the role line.
        if (!may) {
            line.gate = CommandCardLine::Gate::role;
            line.gateLine = commandRoleGateLine(c.floor);
        } else if (!c.armedReady) {
            line.gate = CommandCardLine::Gate::notReady;
            line.gateLine = commandNotReadyLine(c.armedReasons);
        }
        line.canRun = may && c.armedReady;
        list.lines << line;
    }
    return list;
}

CommandsCardState commandsCardState(const CommandsCardInputs &in)
{
    CommandsCardState state;
    state.slug = in.slug;
    state.allowed = in.allowed;
    if (in.slug.isEmpty())
        return state;
    state.list = mapAsync(in.snapshot, [&](const SiteCommandsSnapshot &snapshot) {
        return commandsCardList(snapshot, in.slug, in.claims, in.now);
    });
    return state;
}

const Family<Provider<CommandsCardState>, QString> commandsCardStateProvider =
    family<QString>(u"commandsCardStateProvider"_s, [](Ref &ref, const QString &slug) {
        CommandsCardInputs in;
        in.slug = slug;
        in.allowed = ref.watch(siteCommandsVisibleProvider);
        in.claims = ref.watch(flClaimsProvider);
        // The provider yields a function. Calling it once gives every last-run line of this build
        // the same instant to measure from.
        in.now = ref.watch(commandsClockProvider)();
        // Read only while the card may show: a list read while someone is
        // viewed as is that user's (their factors, the runs they see) and
        // must not stand under the signed-in user once viewing ends.
        if (!slug.isEmpty() && in.allowed)
            in.snapshot = ref.watch(siteCommandsProvider(slug));
        return commandsCardState(in);
    });

} // namespace korvo

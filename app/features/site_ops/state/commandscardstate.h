#pragma once
// The commands card's state: whether the viewer may see commands (nobody is
// viewed as), and the site's commands as they load (kept while they load
// again and beside a failed reload) with the set-up need, the header count
// and each command's lines for the viewer's claims. Built from the site's
// snapshot, the claims, the visibility and the commands clock by pure
// builders.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "domain/entities/flclaims.h"
#include "features/site_ops/state/sitecommands.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace korvo {

// One command as the card shows it, before the card's own flow state (the
// error line, the run being started).
struct CommandCardLine {
    // Why the command may not run here, when it may not.
    enum class Gate { none, role, notReady };

    SiteCommand command;
    QString description; // trimmed
    QString lastRun;
    Gate gate = Gate::none;
    QString gateLine;    // the role gate or the not-ready line; empty when it may run
    bool canRun = false; // shows "Run…"

    bool operator==(const CommandCardLine &) const = default;
};

struct CommandsCardList {
    SiteCommandsSnapshot snapshot;
    // The factors are missing: the set-up row instead of the commands.
    bool setupNeeded = false;
    // -1: no count (the factors are not ready).
    int headerCount = -1;
    QString headerNote;
    // Empty while the set-up is needed.
    QList<CommandCardLine> lines;

    // A site without commands: the card takes no space.
    [[nodiscard]] bool isEmpty() const { return snapshot.empty(); }
    // The command with `id`, or none.
    [[nodiscard]] std::optional<SiteCommand> command(const QString &id) const;
    bool operator==(const CommandsCardList &) const = default;
};

struct CommandsCardState {
    QString slug;
    // False while someone is viewed as: the card is hidden.
    bool allowed = true;
    AsyncValue<CommandsCardList> list;

    bool operator==(const CommandsCardState &) const = default;
};

struct CommandsCardInputs {
    QString slug;
    bool allowed = true;
    std::optional<FlClaims> claims;
    // Only read for a site.
    AsyncValue<SiteCommandsSnapshot> snapshot;
    QDateTime now;
};

[[nodiscard]] CommandsCardList commandsCardList(const SiteCommandsSnapshot &snapshot, const QString &slug,
                                                const std::optional<FlClaims> &claims, const QDateTime &now);
[[nodiscard]] CommandsCardState commandsCardState(const CommandsCardInputs &in);

// Keyed by site slug; an empty slug reads nothing and stays loading.
extern const Family<Provider<CommandsCardState>, QString> commandsCardStateProvider;

} // namespace korvo

#pragma once
// The history sheet's state: one command's past runs as the sheet lists
// them (title, subtitle, dot, spoken labels and step rows), as they load.
// Built from the command's history and the commands clock by pure builders.

#include "core/kernel/asyncvalue.h"
#include "core/kernel/providers.h"
#include "features/site_ops/state/commandsteprows.h"
#include "features/site_ops/state/sitecommands.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace korvo {

struct HistoryRunLine {
    QString id;
    QString title;
    QString subtitle;
    CommandTone::Tone tone = CommandTone::Neutral;
    bool hasSteps = false;
    QString spokenShow; // collapsed
    QString spokenHide; // expanded
    QList<CommandStepRowView> steps;
    // "1 step couldn't be read."; empty when every step was read.
    QString unreadableSteps;

    bool operator==(const HistoryRunLine &) const = default;
};

struct CommandHistoryRuns {
    QList<HistoryRunLine> runs;
    // "2 runs couldn't be read."; empty when every entry was read.
    QString unreadable;

    // "This command has never been run.": no run, and none that could not be read.
    [[nodiscard]] bool isEmpty() const { return runs.isEmpty() && unreadable.isEmpty(); }
    bool operator==(const CommandHistoryRuns &) const = default;
};

struct CommandHistoryState {
    AsyncValue<CommandHistoryRuns> runs;

    bool operator==(const CommandHistoryState &) const = default;
};

struct CommandHistoryInputs {
    AsyncValue<CommandRunList> history;
    QDateTime now;
};

[[nodiscard]] CommandHistoryRuns commandHistoryRuns(const CommandRunList &history, const QDateTime &now);
[[nodiscard]] CommandHistoryState commandHistoryState(const CommandHistoryInputs &in);

// Keyed by site and command.
extern const Family<Provider<CommandHistoryState>, CommandHistoryKey> commandHistoryStateProvider;

} // namespace korvo

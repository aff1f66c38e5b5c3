// The site-command answers (the list, runs, one run) read from the same
// bytes, with the rows and texts the views make of them.
#include "harness.h"

#include "features/site_ops/data/sitecommandmodels.h"
#include "features/site_ops/state/commandhistorystate.h"
#include "features/site_ops/state/commandsteprows.h"
#include "features/site_ops/state/commandtexts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace korvo::fuzz {

// Builds one list of runs from the "runs" array and the single "run" object, then puts each of
// them through the views' text and row functions. Results cast to void are not checked; the calls
// are there to execute on odd input.
int commandAnswers(const uint8_t *data, size_t size)
{
    // Anything but a JSON object gives an empty object here, and the readers still run on it.
    const QJsonObject json = QJsonDocument::fromJson(bytes(data, size)).object();
    const SiteCommandList list = SiteCommandList::fromJson(json);
    // A fixed clock keeps the relative texts dependent on the input alone, so a saved input
    // replays the same way.
    const QDateTime now = QDateTime::fromSecsSinceEpoch(1'718'193'600, Qt::UTC);
    const CommandRunList listed = CommandRunList::fromJson(json);
    const QJsonValue entries = json.value(QStringLiteral("runs"));
    // Three entries with one unreadable must give two runs and a count of one. Without an array
    // there is nothing to count against.
    require(!entries.isArray() || listed.runs.size() + listed.unreadable == entries.toArray().size(),
            "every entry of the runs is read or counted as unreadable");
    const CommandHistoryRuns history = commandHistoryRuns(listed, now);
    require((listed.unreadable > 0) == !history.unreadable.isEmpty(), "unreadable runs are said exactly when there are some");
    QList<CommandRun> runs = listed.runs;
    // The single run joins a copy of the list, after the count above was checked. A missing "run"
    // is read from an empty object.
    runs << CommandRun::fromJson(json.value(QStringLiteral("run")).toObject());
    const QHash<QString, CommandRun> newest = newestRunPerCommand(runs);
    for (const CommandRun &run : runs) {
        require(!run.pending || run.status == CommandRunStatus::sending, "a pending run is not sending");
        require(!run.startedAt || run.startedAt->isValid(), "a start is not a valid time");
        (void)historyRunTitle(run, now);
        (void)historyRunSubtitle(run);
        (void)commandRunBanner(run);
        (void)lastRunLine(run, now);
        // Each run meets each command, whether or not it belongs to it, so step results that do
        // not fit the command's steps must still give one row per step.
        for (const SiteCommand &command : list.commands) {
            const QList<CommandStepRowView> rows = commandStepRowViews(run.stepResults, command.steps, true);
            require(rows.size() == command.steps.size(), "a command with steps has one row per step");
        }
        (void)commandStepRowViews(run.stepResults, {}, false);
        require((run.unreadableSteps > 0) == !unreadableStepsLine(run.unreadableSteps).isEmpty(),
                "unreadable steps are said exactly when there are some");
    }
    // Pending runs and runs without a command id are in the input list, but may not be chosen as a
    // command's newest.
    for (const CommandRun &run : std::as_const(newest))
        require(!run.pending && !run.commandId.isEmpty(), "a newest run is pending or has no command");
    for (const SiteCommand &command : list.commands) {
        (void)commandNotReadyLine(command.armedReasons);
        for (const CommandStep &step : command.steps)
            (void)commandStepLabel(step.label, step);
    }
    return 0;
}

} // namespace korvo::fuzz

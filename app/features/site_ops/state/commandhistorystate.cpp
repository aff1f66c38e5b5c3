#include "features/site_ops/state/commandhistorystate.h"

#include "core/kernel/asyncmap.h"
#include "features/site_ops/state/commandtexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

CommandHistoryRuns commandHistoryRuns(const CommandRunList &history, const QDateTime &now)
{
    CommandHistoryRuns out;
    out.unreadable = unreadableRunsLine(history.unreadable);
    for (const CommandRun &run : historyRuns(history.runs)) {
        HistoryRunLine line;
        line.id = run.id;
        line.title = historyRunTitle(run, now);
        line.subtitle = historyRunSubtitle(run).value_or(QString());
        line.tone = historyRunTone(run.status);
        line.unreadableSteps = unreadableStepsLine(run.unreadableSteps);
        // A run whose steps could not be read opens to say so.
        line.hasSteps = !run.stepResults.isEmpty() || run.unreadableSteps > 0;
        line.spokenShow = historyRunSpokenLabel(run, now, false);
        line.spokenHide = historyRunSpokenLabel(run, now, true);
        line.steps = commandStepRowViews(run.stepResults, {}, historyRunLive(run.status));
        out.runs << line;
    }
    return out;
}

CommandHistoryState commandHistoryState(const CommandHistoryInputs &in)
{
    CommandHistoryState state;
    // The sheet reads the history once per opening: a load under way shows
    // the loading line and a failure the failure line, whatever an earlier
    // load left.
    if (in.history.isLoading())
        return state;
    if (in.history.hasError()) {
        state.runs = AsyncValue<CommandHistoryRuns>::error(in.history.error(), in.history.stackTrace());
        return state;
    }
    state.runs = mapAsync(in.history, [&](const CommandRunList &history) {
        return commandHistoryRuns(history, in.now);
    });
    return state;
}

const Family<Provider<CommandHistoryState>, CommandHistoryKey> commandHistoryStateProvider =
    family<CommandHistoryKey>(u"commandHistoryStateProvider"_s, [](Ref &ref, const CommandHistoryKey &key) {
        CommandHistoryInputs in;
        in.history = ref.watch(commandHistoryProvider(key));
        in.now = ref.watch(commandsClockProvider)();
        return commandHistoryState(in);
    });

} // namespace korvo

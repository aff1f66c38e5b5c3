/*
 * Maps a history state and its screen status to the one value the sheet draws. Loading and failure
 * return early with a title, a sentence and its key; otherwise the runs are copied line by line.
 */
#include "features/site_ops/ui/commandhistoryview.h"

#include "features/site_ops/state/commandtexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString CommandHistoryView::closeLabel() { return QString(commandtexts::close); }

CommandHistoryView CommandHistoryView::of(const CommandHistoryState &state, const ScreenStatus &status,
                                          const QString &label)
{
    CommandHistoryView view;
    view.title = label + commandtexts::historySuffix;
    switch (status.phase) {
    case ScreenPhase::loading:
        view.message = QString(commandtexts::historyLoading);
        view.messageKey = u"command-history-loading"_s;
        return view;
    case ScreenPhase::failed:
        view.message = status.errorText;
        view.messageKey = u"command-history-error"_s;
        return view;
    // These phases share the code below, which decides by the runs themselves, so a refresh keeps
    // showing those already held.
    case ScreenPhase::empty:
    case ScreenPhase::ready:
    case ScreenPhase::refreshing:
        break;
    }
    // This key stays set when runs follow. The message is then empty, and that tells the two cases
    // apart.
    view.messageKey = u"command-history-empty"_s;
    // Null when the state holds no value, which is shown the same way as an empty list.
    const CommandHistoryRuns *runs = state.runs.valueOrNull();
    if (!runs || runs->isEmpty()) {
        view.message = QString(commandtexts::historyEmpty);
        return view;
    }
    view.unreadable = runs->unreadable;
    for (const HistoryRunLine &line : runs->runs) {
        HistoryRunView run;
        run.id = line.id;
        run.key = u"command-history-run-"_s + line.id;
        run.title = line.title;
        run.subtitle = line.subtitle;
        run.tone = line.tone;
        run.hasSteps = line.hasSteps;
        run.spokenShow = line.spokenShow;
        run.spokenHide = line.spokenHide;
        run.steps = CommandStepRowItem::of(line.steps);
        run.unreadableSteps = line.unreadableSteps;
        view.runs << run;
    }
    return view;
}

} // namespace korvo

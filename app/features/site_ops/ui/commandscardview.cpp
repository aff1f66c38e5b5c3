/*
 * Builds the card's display value from the loaded state, the error lines and the id being started.
 * of() is a pure function of these three, so the same input gives an equal view, and it stops
 * early with no rows when there is no list or the card is not allowed.
 */
#include "features/site_ops/ui/commandscardview.h"

#include "features/site_ops/state/commandtexts.h"

using namespace Qt::StringLiterals;

namespace korvo {

QString CommandsCardView::title() { return QString(commandtexts::cardTitle); }
QString CommandsCardView::setupTitle() { return QString(commandtexts::setupTitle); }
QString CommandsCardView::setupSubtitle() { return QString(commandtexts::setupSubtitle); }
QString CommandsCardView::historyLabel() { return QString(commandtexts::history); }
QString CommandsCardView::runLabel() { return QString(commandtexts::run); }

CommandsCardView CommandsCardView::of(const CommandsCardState &state, const QHash<QString, QString> &errors,
                                      const std::optional<QString> &starting)
{
    CommandsCardView view;
    view.allowed = state.allowed;
    const CommandsCardList *list = state.list.valueOrNull();
    // With nothing loaded the defaults stand: a header count of -1, no note and no rows.
    if (!list)
        return view;
    view.setupNeeded = list->setupNeeded;
    view.headerCount = list->headerCount;
    view.headerNote = list->headerNote;
    // The header fields are already filled at this point; only the rows are withheld.
    if (!state.allowed)
        return view;
    for (const CommandCardLine &line : list->lines) {
        const SiteCommand &c = line.command;
        CommandRowView row;
        row.id = c.id;
        row.label = c.label;
        row.description = line.description;
        row.lastRun = line.lastRun;
        // A command without an entry gets an empty string, which means no error line.
        row.error = errors.value(c.id);
        row.gateLine = line.gateLine;
        // The key's prefix tells which gate holds the row back. For an id "restart" the role gate
        // gives "commands-role-gate-restart"; with no gate the key stays empty.
        switch (line.gate) {
        case CommandCardLine::Gate::role:
            row.gateKey = roleGateKey + c.id;
            break;
        case CommandCardLine::Gate::notReady:
            row.gateKey = notReadyKey + c.id;
            break;
        case CommandCardLine::Gate::none:
            break;
        }
        row.canRun = line.canRun;
        // An empty optional equals no id, so no row is busy while nothing is being started.
        row.busy = starting == c.id;
        row.rowKey = rowKey + c.id;
        row.runKey = runButtonKey + c.id;
        row.historyKey = historyKey + c.id;
        row.runSpoken = u"Run "_s + c.label;
        row.historySpoken = u"History of "_s + c.label;
        view.rows << row;
    }
    return view;
}

} // namespace korvo

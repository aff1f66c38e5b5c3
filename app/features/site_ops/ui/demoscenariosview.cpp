/*
 * Turns grouped scenarios and a card's flow state into the plain values QML draws.
 * demoScenariosCardView takes the list of one card kind, sets the header and the texts of an empty
 * card, and sends each scenario through scenarioRowState and then rowView. rowView adds what the
 * card itself knows, looked up by the scenario's key: busy, last error and disclosure. Nothing is
 * kept here between calls.
 */
#include "features/site_ops/ui/demoscenariosview.h"

using namespace Qt::StringLiterals;

namespace korvo {

namespace {

QString headerOf(ScenarioCardKind kind)
{
    switch (kind) {
    case ScenarioCardKind::running:
        return QString::fromUtf16(scenariotexts::runningHeader);
    case ScenarioCardKind::cooling:
        return QString::fromUtf16(scenariotexts::coolingHeader);
    default:
        return QString::fromUtf16(scenariotexts::availableHeader);
    }
}

ScenarioRowView rowView(const ScenarioRowState &row, ScenarioCardKind kind, const QSet<QString> &busy,
                        const QHash<QString, QString> &errors, const QHash<QString, bool> &expanded)
{
    ScenarioRowView view;
    view.key = row.key;
    view.title = row.title;
    view.subtitle = row.subtitle;
    view.description = row.description;
    view.pillLabel = row.pill.label;
    view.pillDetail = row.pill.detail.value_or(QString());
    view.pillSpoken = row.title + u": "_s + row.pill.label;
    view.tone = int(row.status.tone);
    // A key without an entry gives an empty string, which stands for no error.
    view.error = errors.value(row.key);
    view.button = int(row.button);
    view.busy = busy.contains(row.key);
    view.rowKey = u"scenario-row-"_s + row.key;
    // With ScenarioButton::none neither branch runs, so the button stays disabled and its label,
    // key and spoken text stay empty.
    if (row.button == ScenarioButton::trigger) {
        view.buttonEnabled = row.triggerAllowed;
        view.buttonLabel = QString::fromUtf16(scenariotexts::trigger);
        view.buttonKey = u"scenario-trigger-"_s + row.key;
    } else if (row.button == ScenarioButton::cancel) {
        view.buttonEnabled = row.cancelAllowed;
        view.buttonLabel = QString::fromUtf16(scenariotexts::cancel);
        view.buttonKey = u"scenario-cancel-"_s + row.key;
    }
    if (!view.buttonLabel.isEmpty())
        view.buttonSpoken = view.buttonLabel + u' ' + row.title;
    view.expanded = expanded.value(row.key, kind == ScenarioCardKind::running);
    return view;
}

} // namespace

DemoScenariosView demoScenariosCardView(const ScenarioGroups &groups, ScenarioCardKind kind,
                                        const QDateTime &clockNow, const QSet<QString> &busy,
                                        const QHash<QString, QString> &errors, const QHash<QString, bool> &expanded)
{
    DemoScenariosView view;
    view.header = headerOf(kind);
    const QList<Scenario> &list = groups[kind];
    // The available card stays up without scenarios because it carries the empty row; the other
    // cards go away with their last row.
    view.shown = kind == ScenarioCardKind::available || !list.isEmpty();
    view.hasRows = !list.isEmpty();
    if (list.isEmpty()) {
        // If all scenarios are running or cooling, the board still has some, so the text is
        // "nothing to trigger" and not "no scenarios".
        const bool any = groups.board.hasScenarios();
        view.emptyTitle = QString::fromUtf16(any ? scenariotexts::nothingToTrigger : scenariotexts::noScenarios);
        view.emptySubtitle = QString::fromUtf16(any ? scenariotexts::nothingToTriggerWhy : scenariotexts::noScenariosWhy);
    }
    for (const Scenario &scenario : list)
        view.rows.append(rowView(scenarioRowState(scenario, groups, kind, clockNow), kind, busy, errors, expanded));
    return view;
}

} // namespace korvo

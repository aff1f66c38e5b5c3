/*
 * Copies the state, the build and the choices into one comparable value, with the measures worked
 * out from the width. It keeps no state of its own, so equal inputs give equal views.
 */
#include "features/alerts/ui/alertlistview.h"

namespace korvo {

AlertListView AlertListView::of(const AlertListState &state, const AlertListBuild &build,
                                const AlertListScreenState &choices, double width)
{
    AlertListView view;
    const AlertListLayout layout = alertListLayout(width);
    view.formFactor = layout.formFactor;
    view.gutter = layout.gutter;
    view.sideInset = layout.sideInset;

    // Without a loaded list the items stay empty, and the search for the arrival below then finds
    // nothing.
    if (const QList<Alert> *alerts = state.alerts.valueOrNull())
        view.alerts.items = *alerts;
    view.arrivalShown = build.arrivalAlertId.has_value();
    view.arrivalAlertId = build.arrivalAlertId.value_or(QString());
    if (build.arrivalAlertId) {
        for (const Alert &alert : std::as_const(view.alerts.items)) {
            if (alert.fingerprint == *build.arrivalAlertId) {
                view.arrivalAlert.alert = alert;
                break;
            }
        }
    }
    view.breaches.items = build.breaches;
    view.breachesExpanded = build.breachesExpanded;
    view.breachRevealCount = choices.breachRevealCount();
    // Walks the severities in a fixed order rather than the filter's own, so a filter of info and
    // critical gives [0, 2] however it was put together.
    for (const AlertSeverity severity : {AlertSeverity::critical, AlertSeverity::warning, AlertSeverity::info}) {
        if (choices.severityFilter().contains(severity))
            view.severityFilter.append(int(severity));
    }
    // A key that matches no preset leaves historyKey at its default.
    for (const AlertHistoryPreset &preset : historyPresets()) {
        if (preset.key == choices.historyWindowKey())
            view.historyKey = preset.key;
    }
    view.historyEvents.items = state.historyEvents;
    view.historyFailed = state.historyFailed;
    view.lastResolvedAt = state.lastResolvedAt.value_or(QDateTime());
    return view;
}

} // namespace korvo

import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The state hero at the top of the alert list, fed from the body.
AlarmStateHero {
    id: slot
    property Item body
    property AlertsBodyModel model

    height: implicitHeight
    alerts: body ? body.alerts : []
    criticalCount: model ? model.criticalCount : 0
    warningCount: model ? model.warningCount : 0
    infoCount: model ? model.infoCount : 0
    unacknowledgedCount: model ? model.unacknowledgedCount : 0
    unwatchedCount: model ? model.breachCount : 0
    lastResolvedAt: body && !isNaN(body.lastResolvedAt.getTime()) ? body.lastResolvedAt : undefined
    now: model ? model.now : new Date()
    severityFilter: body ? body.severityFilter : []
    compact: body ? body.compact : true
    shownAlertIds: model ? model.shownIds : []
    onToggleSeverity: severity => body.toggleSeverity(severity)
    onShowBreaches: body.showBreaches()
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Motion
import Korvo.Alerts

// The list body with what the screen hands it; a landing on the breaches or
// "show breaches" scrolls the breach group's header into view once the
// frame is drawn, when it is on screen.
AlertsBody {
    id: body
    objectName: "alert-list-alerts-body"
    required property AlertListScreenModel model

    alerts: model.state.alerts
    breaches: model.state.breaches
    breachExpanded: model.state.breachesExpanded
    breachRevealCount: model.state.breachRevealCount
    severityFilter: model.state.severityFilter
    historyKey: model.state.historyKey
    historyEvents: model.state.historyEvents
    historyFailed: model.state.historyFailed
    lastResolvedAt: model.state.lastResolvedAt
    sideInset: model.state.sideInset
    formFactor: model.state.formFactor
    arrivalId: model.state.arrivalAlertId

    onToggleSeverity: (severity) => body.model.toggleSeverity(severity)
    onToggleBreaches: body.model.toggleBreaches()
    onShowBreaches: body.model.showBreaches()
    onChooseHistoryWindow: (key) => body.model.chooseHistoryWindow(key)

    Connections {
        target: body.model
        function onBreachesRevealed() { revealTimer.restart() }
    }
    // After the frame of the state change that opened the group.
    Timer {
        id: revealTimer
        interval: 0
        onTriggered: {
            const header = body.breachesHeader
            if (header && header.visible)
                body.bringIntoView(header, 0, KorvoMotionSettings.disableAnimations)
        }
    }
}

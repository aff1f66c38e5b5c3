import QtQuick
import Korvo.DesignSystem
import Korvo.ViewModel
import Korvo.SiteOps

// Below the cards while refreshing fails: how old the board on screen is,
// why the refresh failed, and "Retry".
KorvoSettingCard {
    id: card
    objectName: "scenarios-stale-card"

    readonly property demoScenariosView view: scenarios.state
    readonly property screenStatus status: scenarios.status

    visible: card.view.shown

    DemoScenariosModel {
        id: scenarios
        block: DemoScenariosBlock.Stale
    }

    ScenarioRetryRow {
        objectName: "scenarios-stale-row"
        scenarios: scenarios
        title: card.view.staleTitle
        subtitle: card.status.errorText
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.ViewModel
import Korvo.SiteOps

// Below the cards while refreshing fails: how old the board on screen is,
// why the refresh failed, and "Retry".
KorvoSettingCard {
    id: card
    objectName: "scenarios-stale-card"

    readonly property demoScenariosView view: card.scenarios.state
    readonly property screenStatus status: card.scenarios.status

    visible: card.view.shown

    readonly property DemoScenariosModel scenarios: DemoScenariosModel {
        block: DemoScenariosBlock.Stale
    }

    ScenarioRetryRow {
        objectName: "scenarios-stale-row"
        scenarios: card.scenarios
        title: card.view.staleTitle
        subtitle: card.status.errorText
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.ViewModel
import Korvo.SiteOps

// Before the first board: "Loading scenarios…" with a small spinner, or
// "Couldn't load scenarios" with the reason and "Retry".
KorvoSettingCard {
    id: card
    objectName: "scenarios-load-card"

    readonly property demoScenariosView view: card.scenarios.state
    readonly property screenStatus status: card.scenarios.status

    visible: card.view.shown

    readonly property DemoScenariosModel scenarios: DemoScenariosModel {
        block: DemoScenariosBlock.Load
    }
    readonly property ScreenFace face: ScreenFace {
        status: card.status
    }

    KorvoSettingRow {
        objectName: "scenarios-loading-row"
        visible: !card.face.failedShown
        title: card.view.loadingTitle
        kind: KorvoRowKind.KorvoRowKind.readOnly
        trailing: Component {
            KorvoSpinner { size: 16 }
        }
    }
    ScenarioRetryRow {
        objectName: "scenarios-load-failed-row"
        visible: card.face.failedShown
        scenarios: card.scenarios
        title: card.view.loadFailedTitle
        subtitle: card.status.errorText
    }
}

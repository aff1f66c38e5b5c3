import QtQuick
import Korvo.DesignSystem
import Korvo.ViewModel
import Korvo.SiteOps

// Before the first board: "Loading scenarios…" with a small spinner, or
// "Couldn't load scenarios" with the reason and "Retry".
KorvoSettingCard {
    id: card
    objectName: "scenarios-load-card"

    readonly property demoScenariosView view: scenarios.state
    readonly property screenStatus status: scenarios.status

    visible: card.view.shown

    DemoScenariosModel {
        id: scenarios
        block: DemoScenariosBlock.Load
    }
    ScreenFace {
        id: face
        status: card.status
    }

    KorvoSettingRow {
        objectName: "scenarios-loading-row"
        visible: !face.failedShown
        title: card.view.loadingTitle
        kind: KorvoRowKind.KorvoRowKind.readOnly
        trailing: Component {
            KorvoSpinner { size: 16 }
        }
    }
    ScenarioRetryRow {
        objectName: "scenarios-load-failed-row"
        visible: face.failedShown
        scenarios: scenarios
        title: card.view.loadFailedTitle
        subtitle: card.status.errorText
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// One card of scenarios (running, available or cooling down): a row per
// scenario with dividers between them, or one row that says why there is
// nothing to trigger. The card keeps its rows' busy and error state.
KorvoSettingCard {
    id: card
    required property int block

    readonly property demoScenariosView view: card.scenarios.state

    objectName: "scenarios-card-" + card.block
    header: card.view.header
    visible: card.view.shown

    readonly property DemoScenariosModel scenarios: DemoScenariosModel {
        block: card.block
    }

    KorvoSettingRow {
        objectName: "scenarios-empty-row"
        visible: !card.view.hasRows
        title: card.view.emptyTitle
        subtitle: card.view.emptySubtitle
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
    Repeater {
        model: card.scenarios.rowModel
        delegate: ScenarioRow {}
    }
}

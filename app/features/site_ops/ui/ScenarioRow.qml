import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// One scenario: its title with the status pill, its equipment and times,
// the pill's detail, the error of its last trigger or cancel, then "What
// happens" and its button.
Column {
    id: row

    required property scenarioRowView scenario
    required property int index
    required property DemoScenariosModel cardModel

    objectName: row.scenario.rowKey
    spacing: 0

    ScenarioToneColor {
        id: tone
        tone: row.scenario.tone
    }

    KorvoRowDivider {
        visible: row.index > 0
        width: row.width
    }
    ScenarioHeaderRow {
        width: row.width
        scenario: row.scenario
        toneColor: tone.color
    }
    Text {
        objectName: "scenario-error-" + row.scenario.key
        visible: text.length > 0
        width: row.width
        bottomPadding: Fernlo.spacing.unit
        text: row.scenario.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.caption.font
        color: Fernlo.colors.warningText
    }
    ScenarioActionLine {
        width: row.width
        scenario: row.scenario
        cardModel: row.cardModel
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The mute sheet: "Mute for you", its text, the scope chips when the alert
// names its equipment, and one row per duration. A row closes the sheet
// with the choice; AlertQuieting applies it.
QuietSheetCard {
    id: sheet
    objectName: "alarm-mute-sheet"

    property string equipment
    readonly property alias model: muteModel

    title: muteModel.title
    text: muteModel.text

    AlarmMuteSheetModel {
        id: muteModel
        equipment: sheet.equipment
    }

    Row {
        objectName: "mute-scope-chips"
        visible: muteModel.showScopes
        x: Fernlo.spacing.unit * 3
        width: parent ? parent.width - 2 * x : 0
        spacing: Fernlo.spacing.unit * 2
        QuietScopeChip {
            objectName: "mute-scope-rule"
            label: muteModel.ruleChipText
            selected: !muteModel.equipmentScope
            width: Math.min(implicitWidth, (parent.width - parent.spacing) / 2)
            onActivated: muteModel.equipmentScope = false
        }
        QuietScopeChip {
            objectName: "mute-scope-equipment"
            label: muteModel.equipmentChipText
            selected: muteModel.equipmentScope
            width: Math.min(implicitWidth, (parent.width - parent.spacing) / 2)
            onActivated: muteModel.equipmentScope = true
        }
    }
    KorvoRowDivider { width: parent ? parent.width : 0 }
    Repeater {
        model: muteModel.options
        delegate: QuietOptionRow {
            id: optionRow
            required property string modelData
            required property int index
            objectName: "quiet-option-" + index
            width: parent ? parent.width : 0
            label: modelData
            onActivated: muteModel.choose(optionRow, index)
        }
    }
}

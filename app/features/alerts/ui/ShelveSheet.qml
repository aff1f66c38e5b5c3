import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The shelve sheet: "Shelve alarm", its text, one row per time and
// "Custom time…", which asks the time picker. A row closes the sheet with
// the time; AlertQuieting shelves until it.
QuietSheetCard {
    id: sheet
    objectName: "shelve-sheet"

    property string alertName
    readonly property alias model: shelveModel

    title: shelveModel.title
    text: shelveModel.text

    ShelveSheetModel {
        id: shelveModel
        alertName: sheet.alertName
    }

    KorvoRowDivider { width: parent ? parent.width : 0 }
    Repeater {
        model: shelveModel.options
        delegate: QuietOptionRow {
            id: optionRow
            required property string modelData
            required property int index
            objectName: "quiet-option-" + index
            width: parent ? parent.width : 0
            label: modelData
            onActivated: shelveModel.choose(optionRow, index)
        }
    }
    QuietOptionRow {
        id: customRow
        objectName: "quiet-option-custom"
        width: parent ? parent.width : 0
        label: shelveModel.customText
        onActivated: shelveModel.pickCustom(customRow)
    }
}

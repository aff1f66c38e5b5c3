import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Notify

// "Mute notifications": a set time, or until the end of a picked date.
// Closes with the chosen end; dismissing it chooses nothing.
KorvoModalBody {
    id: sheet
    objectName: "mute-sheet"

    title: mute.title

    readonly property MuteSheetModel mute: MuteSheetModel {
        onCloseRequested: end => sheet.KorvoModalRoute.close(end)
    }

    ColumnLayout {
        spacing: 0
        width: parent ? parent.width : implicitWidth

        Text {
            objectName: "mute-sheet-message"
            Layout.fillWidth: true
            Layout.bottomMargin: Fernlo.spacing.unit * 3
            text: sheet.mute.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
        KorvoRowDivider { Layout.fillWidth: true }
        Repeater {
            model: sheet.mute.optionLabels
            delegate: KorvoSettingRow {
                required property string modelData
                required property int index
                objectName: "mute-option-" + index
                Layout.fillWidth: true
                title: modelData
                kind: KorvoRowKind.KorvoRowKind.select
                tapAction: () => sheet.mute.choose(index)
            }
        }
        KorvoSettingRow {
            id: pickRow
            objectName: "mute-pick-date"
            Layout.fillWidth: true
            title: sheet.mute.pickDateLabel
            kind: KorvoRowKind.KorvoRowKind.action
            tapAction: () => sheet.mute.pickDate(pickRow)
        }
    }
}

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

    MuteSheetModel {
        id: mute
        onCloseRequested: end => sheet.KorvoModalRoute.close(end)
    }

    ColumnLayout {
        spacing: 0
        width: parent ? parent.width : implicitWidth

        Text {
            objectName: "mute-sheet-message"
            Layout.fillWidth: true
            Layout.bottomMargin: Fernlo.spacing.unit * 3
            text: mute.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
        KorvoRowDivider { Layout.fillWidth: true }
        Repeater {
            model: mute.optionLabels
            delegate: KorvoSettingRow {
                required property string modelData
                required property int index
                objectName: "mute-option-" + index
                Layout.fillWidth: true
                title: modelData
                kind: KorvoRowKind.KorvoRowKind.select
                tapAction: () => mute.choose(index)
            }
        }
        KorvoSettingRow {
            id: pickRow
            objectName: "mute-pick-date"
            Layout.fillWidth: true
            title: mute.pickDateLabel
            kind: KorvoRowKind.KorvoRowKind.action
            tapAction: () => mute.pickDate(pickRow)
        }
    }
}

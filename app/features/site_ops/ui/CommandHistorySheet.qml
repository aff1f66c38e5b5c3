import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.SiteOps

// A command's past runs (showCommandHistorySheet), or the loading, empty or
// failure sentence. Loaded each time the sheet opens.
KorvoModalBody {
    id: sheet

    required property string slug
    required property string commandId
    required property string commandLabel
    readonly property CommandHistoryModel model: historyModel

    title: historyModel.title

    CommandHistoryModel {
        id: historyModel
        slug: sheet.slug
        commandId: sheet.commandId
        commandLabel: sheet.commandLabel
    }

    Text {
        objectName: historyModel.messageKey
        visible: text.length > 0
        text: historyModel.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: historyModel.status === CommandHistoryModel.Failed ? Fernlo.colors.warningText
                                                                  : Fernlo.colors.textSecondary
    }
    Column {
        objectName: "command-history-runs"
        Repeater {
            model: historyModel.runs
            delegate: Column {
                required property historyRunView modelData
                required property int index
                width: sheet.width - 2 * sheet.padding
                KorvoRowDivider {
                    visible: parent.index > 0
                    width: parent.width
                }
                HistoryRunRow {
                    width: parent.width
                    run: parent.modelData
                }
            }
        }
    }

    actions: [
        KorvoButton {
            objectName: "command-history-close"
            label: historyModel.closeLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: sheet.KorvoModalRoute.close(undefined)
        }
    ]
}

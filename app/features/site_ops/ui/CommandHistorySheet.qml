import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.SiteOps
import Korvo.ViewModel

// A command's past runs (showCommandHistorySheet), or the loading, empty or
// failure sentence. Loaded each time the sheet opens.
KorvoModalBody {
    id: sheet

    required property string slug
    required property string commandId
    required property string commandLabel
    readonly property CommandHistoryModel model: historyModel
    readonly property commandHistoryView view: historyModel.state
    readonly property screenStatus status: historyModel.status

    title: sheet.view.title

    CommandHistoryModel {
        id: historyModel
        slug: sheet.slug
        commandId: sheet.commandId
        commandLabel: sheet.commandLabel
        // Another site or identity took over: the sheet closes.
        onCloseRequested: sheet.KorvoModalRoute.close(undefined)
    }
    ScreenFace {
        id: face
        status: sheet.status
        hasEmptyFace: true
    }

    Text {
        objectName: sheet.view.messageKey
        visible: text.length > 0
        text: sheet.view.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: face.failedShown ? Fernlo.colors.warningText : Fernlo.colors.textSecondary
    }
    Text {
        objectName: "command-history-unreadable"
        visible: text.length > 0 && face.readyShown
        width: sheet.width - 2 * sheet.padding
        text: sheet.view.unreadable
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.caption.font
        color: Fernlo.colors.warningText
    }
    Column {
        objectName: "command-history-runs"
        Repeater {
            model: sheet.view.runs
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
            label: sheet.view.closeLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: sheet.KorvoModalRoute.close(undefined)
        }
    ]
}

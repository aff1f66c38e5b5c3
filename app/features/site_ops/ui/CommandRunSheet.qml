import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.SiteOps

// The run sheet (showCommandRunSheet): follows one run once a second until
// it has finished; the banner, who started it, the last poll's failure and
// one row per step. "Done" or "Close" closes it; the run goes on regardless.
KorvoModalBody {
    id: sheet

    required property string slug
    required property string runId
    property string label
    property commandStepList steps
    readonly property CommandRunSheetModel model: sheetModel

    title: sheetModel.title

    CommandRunSheetModel {
        id: sheetModel
        slug: sheet.slug
        runId: sheet.runId
        label: sheet.label
        steps: sheet.steps
        // Another site or identity took over: the sheet closes.
        onCloseRequested: sheet.KorvoModalRoute.close(undefined)
    }
    CommandToneColor {
        id: bannerColor
        tone: sheetModel.bannerTone
    }
    Component.onDestruction: sheetModel.markClosed()

    Text {
        objectName: "command-run-banner"
        text: sheetModel.banner
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: bannerColor.color
    }
    Text {
        objectName: "command-run-started"
        visible: text.length > 0
        text: sheetModel.startedLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.caption.font
        color: Fernlo.colors.textSecondary
    }
    Text {
        objectName: "command-run-error"
        visible: text.length > 0
        text: sheetModel.errorText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.caption.font
        color: Fernlo.colors.warningText
    }
    Column {
        objectName: "command-run-steps"
        Repeater {
            model: sheetModel.rows
            delegate: Column {
                required property commandStepRowView modelData
                required property int index
                width: sheet.width - 2 * sheet.padding
                KorvoRowDivider {
                    visible: parent.index > 0
                    width: parent.width
                }
                CommandStepRow {
                    width: parent.width
                    row: parent.modelData
                }
            }
        }
    }
    Text {
        objectName: "command-run-unreadable"
        visible: text.length > 0
        text: sheetModel.unreadableSteps
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.caption.font
        color: Fernlo.colors.warningText
    }

    actions: [
        KorvoButton {
            objectName: "command-run-close"
            label: sheetModel.actionLabel
            variant: sheetModel.finished ? KorvoButtonVariant.Primary : KorvoButtonVariant.Secondary
            onClicked: {
                sheetModel.markClosed()
                sheet.KorvoModalRoute.close(undefined)
            }
        }
    ]
}

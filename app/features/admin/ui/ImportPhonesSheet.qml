import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Admin

// The phone import: a dry run as soon as it opens, what would change per
// site, then "Import" writes. Closing it drops answers still on their way.
KorvoModalBody {
    id: sheet
    objectName: "import-phones-sheet"

    readonly property ImportPhonesSheetModel model: importModel
    readonly property importPhonesSheetView view: importModel.state

    function finish() {
        importModel.close()
        sheet.KorvoModalRoute.close(undefined)
    }

    title: ImportPhonesTexts.sheetTitle

    ImportPhonesSheetModel {
        id: importModel
        sheet: sheet
        onCloseRequested: sheet.KorvoModalRoute.close(undefined)
    }

    Row {
        objectName: "import-phones-checking"
        visible: sheet.view.checking
        spacing: Fernlo.spacing.unit * 2
        KorvoSpinner {
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: ImportPhonesTexts.checking
            textFormat: Text.PlainText
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
    }
    Text {
        objectName: "import-phones-lead"
        visible: text.length > 0
        text: sheet.view.lead
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: Fernlo.colors.textPrimary
    }
    Text {
        objectName: "import-phones-failure"
        visible: text.length > 0
        text: sheet.view.failure
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: Fernlo.colors.warningText
    }
    Column {
        objectName: "import-phones-sites"
        visible: sheet.view.rows.length > 0
        Repeater {
            model: sheet.view.rows
            delegate: Column {
                id: entry
                required property importPhonesSiteRow modelData
                required property int index
                width: parent ? parent.width : 0
                KorvoRowDivider {
                    visible: entry.index > 0
                    width: parent.width
                }
                KorvoSettingRow {
                    objectName: entry.modelData.key
                    width: parent.width
                    title: entry.modelData.title
                    subtitle: entry.modelData.subtitle
                    value: entry.modelData.value
                    attention: entry.modelData.attention
                    kind: KorvoRowKind.KorvoRowKind.readOnly
                }
            }
        }
    }

    actions: [
        KorvoButton {
            objectName: "import-phones-close"
            visible: sheet.view.closeShown
            enabled: !sheet.view.busy
            label: sheet.view.closeLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: sheet.finish()
        },
        KorvoButton {
            objectName: "import-phones-retry"
            visible: sheet.view.retryShown
            enabled: !sheet.view.busy
            label: ImportPhonesTexts.tryAgain
            variant: KorvoButtonVariant.Secondary
            onClicked: importModel.retry()
        },
        KorvoButton {
            objectName: "import-phones-import"
            visible: sheet.view.importShown
            enabled: !sheet.view.busy
            busy: sheet.view.busy
            label: ImportPhonesTexts.importLabel
            variant: KorvoButtonVariant.Primary
            onClicked: importModel.runImport()
        },
        KorvoButton {
            objectName: "import-phones-done"
            visible: sheet.view.doneShown
            label: ImportPhonesTexts.done
            variant: KorvoButtonVariant.Primary
            onClicked: sheet.finish()
        }
    ]
}

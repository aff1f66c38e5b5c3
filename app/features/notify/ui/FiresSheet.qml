import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Notify

// The timing sheet: a card of select rows (the kept custom timing first when
// there is one, then the five presets); a choice closes with its minutes.
KorvoModalBody {
    id: sheet
    objectName: "fires-sheet"

    required property var currentMinutes
    required property string label

    title: timing.title

    FiresSheetModel {
        id: timing
        currentMinutes: sheet.currentMinutes
        label: sheet.label
        onCloseRequested: result => sheet.KorvoModalRoute.close(result)
    }

    Column {
        spacing: Fernlo.spacing.panelPadding

        KorvoSettingCard {
            width: parent.width

            Repeater {
                model: timing.rows
                delegate: Column {
                    id: entry
                    required property firesRow modelData
                    required property int index

                    KorvoRowDivider {
                        visible: entry.index > 0
                        width: parent.width
                    }
                    KorvoSettingRow {
                        objectName: "fires-row-" + entry.index
                        width: parent.width
                        kind: KorvoRowKind.KorvoRowKind.select
                        title: entry.modelData.title
                        subtitle: entry.modelData.subtitle
                        selected: entry.modelData.selected
                        tapAction: () => timing.choose(entry.index)
                    }
                }
            }
        }
        NotifyCaption {
            objectName: "fires-caption"
            width: parent.width
            text: timing.caption
        }
    }

    actions: [
        KorvoButton {
            objectName: "fires-cancel"
            label: timing.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: sheet.KorvoModalRoute.dismiss()
        }
    ]
}

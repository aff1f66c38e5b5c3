import QtQuick
import Korvo.DesignSystem
import Korvo.StepUp

// Rows of a step-up view separated by row dividers. With `onChosen` set, the
// rows are actions that hand back their way of verifying; else read-only.
Column {
    id: list

    required property list<stepUpRow> rows
    property bool actions: false

    signal chosen(int rung)

    Repeater {
        model: list.rows

        Column {
            id: entry
            required property stepUpRow modelData
            required property int index
            width: list.width

            KorvoRowDivider {
                visible: entry.index > 0
                width: entry.width
            }
            KorvoSettingRow {
                objectName: "stepup-row-" + entry.index
                width: entry.width
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                value: entry.modelData.value
                indented: entry.modelData.indented
                kind: list.actions ? KorvoRowKind.KorvoRowKind.action : KorvoRowKind.KorvoRowKind.readOnly
                tapAction: list.actions ? () => list.chosen(entry.modelData.rung) : null
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// The can't-delete sheet: one row per dependent, naming it. A row that
// links to its schedule or policy closes the sheet with its index (the
// caller then jumps there); the others are read-only. With no dependents a
// single row says the alerting system did not tell. Up and Down move
// between the linked rows.
KorvoModalBody {
    id: root
    objectName: "oncall-cant-delete"

    required property list<cantDeleteRowItem> rows
    property string emptyRow
    property string footnote

    ColumnLayout {
        spacing: 0

        KorvoSettingCard {
            Layout.fillWidth: true

            KorvoSettingRow {
                objectName: "oncall-cant-delete-empty"
                visible: root.rows.length === 0
                Layout.fillWidth: true
                title: root.emptyRow
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }

            Repeater {
                id: dependents
                model: root.rows

                ColumnLayout {
                    id: entry
                    required property cantDeleteRowItem modelData
                    required property int index
                    readonly property alias row: dependentRow
                    Layout.fillWidth: true
                    spacing: 0

                    KorvoRowDivider {
                        visible: entry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSettingRow {
                        id: dependentRow
                        objectName: "oncall-cant-delete-" + entry.index
                        Layout.fillWidth: true
                        title: entry.modelData.title
                        kind: entry.modelData.jumps ? KorvoRowKind.KorvoRowKind.navigate
                                                    : KorvoRowKind.KorvoRowKind.readOnly
                        tapAction: entry.modelData.jumps ? () => KorvoModalRoute.close(entry.index) : null
                        Keys.onDownPressed: root.focusRow(entry.index + 1, 1)
                        Keys.onUpPressed: root.focusRow(entry.index - 1, -1)
                    }
                }
            }
        }

        Text {
            objectName: "oncall-cant-delete-footnote"
            Layout.fillWidth: true
            Layout.topMargin: Fernlo.spacing.sectionGap
            text: root.footnote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.bodySmall.font
            color: Fernlo.colors.textSecondary
        }
    }

    // Focuses the first linked row from `index` on, stepping by `step`.
    function focusRow(index: int, step: int) {
        for (let i = index; i >= 0 && i < dependents.count; i += step) {
            const item = dependents.itemAt(i)
            if (item && item.modelData.jumps) {
                item.row.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    Component.onCompleted: Qt.callLater(() => focusRow(0, 1))
}

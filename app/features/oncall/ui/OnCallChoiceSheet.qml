import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// The on-call choice sheet: an optional note, then one select row per
// choice. A row closes the sheet with its index; with no choices a single
// read-only row shows the empty note. Up and Down move between rows.
KorvoModalBody {
    id: root
    objectName: "oncall-choice"

    required property list<onCallSheetRowItem> rows
    property string note
    property string emptyNote

    ColumnLayout {
        spacing: 0

        Text {
            objectName: "oncall-choice-note"
            visible: root.note.length > 0
            Layout.fillWidth: true
            Layout.bottomMargin: Fernlo.spacing.sectionGap
            text: root.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }

        KorvoSettingCard {
            Layout.fillWidth: true

            KorvoSettingRow {
                objectName: "oncall-choice-empty"
                visible: root.rows.length === 0
                Layout.fillWidth: true
                title: root.emptyNote
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }

            Repeater {
                id: choices
                model: root.rows

                ColumnLayout {
                    id: entry
                    required property onCallSheetRowItem modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0

                    KorvoRowDivider {
                        visible: entry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSettingRow {
                        id: choiceRow
                        objectName: "oncall-choice-" + entry.index
                        Layout.fillWidth: true
                        focus: entry.index === 0
                        title: entry.modelData.title
                        subtitle: entry.modelData.subtitle
                        attention: entry.modelData.attention
                        kind: KorvoRowKind.KorvoRowKind.select
                        tapAction: () => KorvoModalRoute.close(entry.index)
                        Keys.onDownPressed: root.focusRow(entry.index + 1)
                        Keys.onUpPressed: root.focusRow(entry.index - 1)
                    }
                }
            }
        }
    }

    function focusRow(index: int) {
        if (index < 0 || index >= choices.count)
            return
        const item = choices.itemAt(index)
        if (item)
            item.children[1].forceActiveFocus(Qt.TabFocusReason)
    }

    Component.onCompleted: Qt.callLater(() => focusRow(0))
}

import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// A rotation's settings, new or existing: five rows (name, time zone,
// cadence, turn length, first hand-off) that each open a picker; for a new
// rotation the member editor, else a note on where the order is changed.
KorvoModalBody {
    id: root
    objectName: "rotation-sheet"
    required property rotationSheetInput input

    RotationSheetModel {
        id: sheet
        input: root.input
    }

    title: sheet.title

    ColumnLayout {
        spacing: Fernlo.spacing.gap

        KorvoSettingCard {
            Layout.fillWidth: true

            Repeater {
                model: sheet.rows

                ColumnLayout {
                    id: entry
                    required property onCallSheetRowItem modelData
                    required property int index
                    spacing: 0

                    KorvoRowDivider {
                        visible: entry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSettingRow {
                        objectName: "rotation-sheet-row-" + entry.index
                        Layout.fillWidth: true
                        focus: entry.index === 0
                        kind: KorvoRowKind.KorvoRowKind.action
                        title: entry.modelData.title
                        value: entry.modelData.value
                        attention: entry.modelData.attention
                        tapAction: () => sheet.edit(entry.index, root)
                    }
                }
            }
        }

        ParticipantEditor {
            visible: sheet.isNew
            Layout.fillWidth: true
            members: sheet.members
        }
        Text {
            objectName: "rotation-sheet-note"
            visible: !sheet.isNew
            Layout.fillWidth: true
            text: sheet.editNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.caption.font
            color: Fernlo.colors.textSecondary
        }
    }

    actions: [
        KorvoButton {
            objectName: "rotation-sheet-cancel"
            label: sheet.cancelLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "rotation-sheet-save"
            enabled: sheet.canSave
            label: sheet.saveLabel
            variant: KorvoButtonVariant.Primary
            onClicked: sheet.save(root)
        }
    ]
}

import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.OnCall

// The cover sheet: what kind of cover, who comes off and who takes the
// pages, how long, a preview of what will happen, and "Book the cover",
// enabled while the sheet is valid. It closes with the cover it describes;
// booking it is the caller's. Tab walks every row and button; Enter or
// Space taps the focused one.
KorvoModalBody {
    id: root
    objectName: "cover-sheet"

    required property coverSheetInput input

    CoverSheetModel {
        id: sheet
        input: root.input
    }

    title: sheet.texts.title

    ColumnLayout {
        spacing: Fernlo.spacing.sectionGap

        KorvoSettingCard {
            objectName: "cover-kind"
            Layout.fillWidth: true
            header: sheet.texts.kindHeader
            caption: sheet.texts.kindCaption

            // Counted, not the rows themselves: a change of intent keeps the
            // rows (and the keyboard focus) where they are.
            Repeater {
                id: kinds
                model: sheet.kindRows.length
                ColumnLayout {
                    id: kindEntry
                    required property int index
                    readonly property coverKindRowItem row: sheet.kindRows[index]
                    spacing: 0
                    KorvoRowDivider {
                        visible: kindEntry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSettingRow {
                        objectName: "cover-kind-" + kindEntry.row.intent
                        Layout.fillWidth: true
                        title: kindEntry.row.title
                        subtitle: kindEntry.row.subtitle
                        selected: kindEntry.row.selected
                        kind: KorvoRowKind.KorvoRowKind.select
                        tapAction: () => sheet.setIntent(kindEntry.row.intent)
                    }
                }
            }
        }

        KorvoSettingCard {
            objectName: "cover-people"
            Layout.fillWidth: true

            KorvoSettingRow {
                objectName: "cover-coming-off"
                visible: sheet.needsOff
                title: sheet.texts.comingOff
                value: sheet.offRow.value
                attention: sheet.offRow.attention
                subtitle: sheet.offRow.subtitle
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => sheet.pickPerson(1, root)
            }
            KorvoRowDivider {
                visible: sheet.needsOff && sheet.needsOn
            }
            KorvoSettingRow {
                objectName: "cover-taking"
                visible: sheet.needsOn
                title: sheet.texts.taking
                value: sheet.onRow.value
                attention: sheet.onRow.attention
                subtitle: sheet.onRow.subtitle
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => sheet.pickPerson(0, root)
            }
        }

        KorvoSettingCard {
            objectName: "cover-how-long"
            Layout.fillWidth: true
            header: sheet.texts.howLongHeader

            Repeater {
                model: sheet.presetRows.length
                ColumnLayout {
                    id: presetEntry
                    required property int index
                    readonly property coverPresetRowItem row: sheet.presetRows[index]
                    spacing: 0
                    KorvoRowDivider {
                        visible: presetEntry.index > 0
                        Layout.fillWidth: true
                    }
                    KorvoSettingRow {
                        objectName: "cover-preset-" + presetEntry.index
                        Layout.fillWidth: true
                        title: presetEntry.row.label
                        subtitle: presetEntry.row.detail
                        selected: presetEntry.row.selected
                        kind: KorvoRowKind.KorvoRowKind.select
                        tapAction: () => sheet.choosePreset(presetEntry.index)
                    }
                }
            }
            KorvoRowDivider {}
            KorvoSettingRow {
                objectName: "cover-custom"
                title: sheet.texts.chooseTimes
                subtitle: sheet.customSubtitle
                selected: sheet.custom
                kind: KorvoRowKind.KorvoRowKind.select
                tapAction: () => sheet.pickCustom(false, root)
            }
            KorvoRowDivider {
                visible: sheet.custom
            }
            KorvoSettingRow {
                objectName: "cover-starts"
                visible: sheet.custom
                title: sheet.texts.starts
                value: sheet.startValue
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => sheet.pickCustom(false, root)
            }
            KorvoRowDivider {
                visible: sheet.custom
            }
            KorvoSettingRow {
                objectName: "cover-ends"
                visible: sheet.custom
                title: sheet.texts.ends
                value: sheet.endValue
                attention: sheet.endAttention
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => sheet.pickCustom(true, root)
            }
        }

        Text {
            objectName: "cover-preview"
            Layout.fillWidth: true
            text: sheet.preview
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }

        Text {
            objectName: "cover-expiry-note"
            Layout.fillWidth: true
            text: sheet.texts.expiryNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textMuted
        }
    }

    Component.onCompleted: Qt.callLater(() => {
        const first = kinds.itemAt(0)
        if (first)
            first.children[1].forceActiveFocus(Qt.TabFocusReason)
    })

    actions: [
        KorvoButton {
            objectName: "cover-cancel"
            label: sheet.texts.cancel
            variant: KorvoButtonVariant.Secondary
            onClicked: KorvoModalRoute.dismiss()
        },
        KorvoButton {
            objectName: "cover-book"
            enabled: sheet.valid
            label: sheet.texts.book
            variant: KorvoButtonVariant.Primary
            onClicked: KorvoModalRoute.close(sheet.result())
        }
    ]
}

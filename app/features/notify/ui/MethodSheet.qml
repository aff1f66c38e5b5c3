import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.Notify

// One contact method: its reading, its settings and its removal. No action
// buttons: each row closes the sheet with its MethodSheetAction.
KorvoModalBody {
    id: sheet
    objectName: "method-sheet"

    required property methodSheetSpec spec

    title: content.title

    MethodSheetModel {
        id: content
        spec: sheet.spec
        onCloseRequested: result => sheet.KorvoModalRoute.close(result)
    }

    Column {
        spacing: Fernlo.spacing.panelPadding

        KorvoSettingCard {
            width: parent.width
            KorvoSettingRow {
                objectName: "method-reading"
                kind: KorvoRowKind.KorvoRowKind.readOnly
                title: content.channelTitle
                subtitle: content.channelLine
                value: content.channelValue
                attention: content.channelAttention
            }
        }

        KorvoSettingCard {
            width: parent.width
            header: content.settingsHeader

            KorvoSettingRow {
                objectName: "method-code-row"
                visible: content.hasCodeRow
                kind: KorvoRowKind.KorvoRowKind.action
                title: content.codeRowTitle
                subtitle: content.codeRowSubtitle
                tapAction: () => content.chooseVerify()
            }
            KorvoRowDivider { visible: content.hasCodeRow }
            KorvoSettingRow {
                objectName: "method-timing-row"
                kind: KorvoRowKind.KorvoRowKind.navigate
                title: content.timingTitle
                value: content.timingValue
                attention: content.timingAttention
                tapAction: () => content.chooseTiming()
            }
            KorvoRowDivider {}
            KorvoSettingRow {
                objectName: "method-rename-row"
                kind: KorvoRowKind.KorvoRowKind.action
                title: content.renameTitle
                value: content.renameValue
                tapAction: () => content.chooseRename()
            }
            KorvoRowDivider { visible: content.showsStatusUpdates }
            KorvoSwitchRow {
                objectName: "method-status-switch"
                visible: content.showsStatusUpdates
                title: content.statusTitle
                subtitle: content.statusSubtitle
                value: content.statusUpdatesOn
                onChangeRequested: content.chooseStatusUpdates()
            }
        }

        KorvoSettingCard {
            width: parent.width
            header: content.removeHeader

            KorvoSettingRow {
                objectName: "method-remove-row"
                kind: KorvoRowKind.KorvoRowKind.action
                leading: Component {
                    IconGlyph {
                        icon: Icon.Trash2
                        size: 5 * Fernlo.spacing.unit
                        color: Fernlo.colors.textMuted
                    }
                }
                title: content.removeTitle
                subtitle: content.removeSubtitle
                tapAction: () => content.chooseRemove()
            }
        }

        NotifyCaption {
            objectName: "method-footer"
            width: parent.width
            text: content.footer
        }
    }
}

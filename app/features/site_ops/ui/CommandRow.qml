import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.SiteOps

// One command of the card: label, description, last run, error line, then
// the gate line, "History" and "Run…".
CommandsSurface {
    id: row

    required property commandRowView command
    required property CommandsCardModel cardModel

    objectName: command.rowKey

    Column {
        width: parent.width
        spacing: Fernlo.spacing.unit

        Text {
            width: parent.width
            text: row.command.label
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.title.font
            color: Fernlo.colors.textPrimary
        }
        Text {
            visible: text.length > 0
            width: parent.width
            text: row.command.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
        Text {
            objectName: "commands-last-run-" + row.command.id
            width: parent.width
            text: row.command.lastRun
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textMuted
        }
        Text {
            objectName: "commands-error-" + row.command.id
            visible: text.length > 0
            width: parent.width
            text: row.command.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.warningText
        }
        // The action line: wrapped, aligned to the end; every item centred
        // on the line's height (the tall "Run…" button's when it shows).
        Flow {
            id: actions
            objectName: "commands-actions-" + row.command.id
            readonly property real lineHeight: Math.max(historyButton.implicitHeight,
                                                        runButton.visible ? runButton.implicitHeight : 0)
            width: parent.width
            spacing: 2 * Fernlo.spacing.unit
            layoutDirection: Qt.RightToLeft

            KorvoButton {
                id: runButton
                objectName: row.command.runKey
                visible: row.command.canRun
                label: row.cardModel.state.runLabel
                variant: KorvoButtonVariant.Primary
                tall: true
                busy: row.command.busy
                enabled: row.cardModel.buttonsEnabled
                semanticLabel: row.command.runSpoken
                onClicked: row.cardModel.run(row.command.id, row.parent)
            }
            Item {
                width: historyButton.implicitWidth
                height: actions.lineHeight
                KorvoButton {
                    id: historyButton
                    objectName: row.command.historyKey
                    anchors.verticalCenter: parent.verticalCenter
                    label: row.cardModel.state.historyLabel
                    variant: KorvoButtonVariant.Secondary
                    enabled: row.cardModel.buttonsEnabled
                    semanticLabel: row.command.historySpoken
                    onClicked: row.cardModel.openHistory(row.command.id, row.parent)
                }
            }
            Text {
                objectName: row.command.gateKey
                visible: text.length > 0
                // A narrow row wraps a long line instead of running past its start.
                width: Math.min(implicitWidth, actions.width)
                height: Math.max(actions.lineHeight, contentHeight)
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignRight
                wrapMode: Text.Wrap
                text: row.command.gateLine
                textFormat: Text.PlainText
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }
        }
    }
}

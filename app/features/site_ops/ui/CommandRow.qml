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
        Flow {
            width: parent.width
            spacing: 2 * Fernlo.spacing.unit
            layoutDirection: Qt.RightToLeft

            KorvoButton {
                objectName: row.command.runKey
                visible: row.command.canRun
                label: row.cardModel.runLabel
                variant: KorvoButtonVariant.Primary
                tall: true
                busy: row.command.busy
                enabled: row.cardModel.buttonsEnabled
                semanticLabel: row.command.runSpoken
                onClicked: row.cardModel.run(row.command.id, row.parent)
            }
            KorvoButton {
                objectName: row.command.historyKey
                label: row.cardModel.historyLabel
                variant: KorvoButtonVariant.Secondary
                enabled: row.cardModel.buttonsEnabled
                semanticLabel: row.command.historySpoken
                onClicked: row.cardModel.openHistory(row.command.id, row.parent)
            }
            Text {
                objectName: row.command.gateKey
                visible: text.length > 0
                height: Fernlo.spacing.minTarget
                verticalAlignment: Text.AlignVCenter
                text: row.command.gateLine
                textFormat: Text.PlainText
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }
        }
    }
}

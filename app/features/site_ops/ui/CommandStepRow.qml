import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// One step of a run: a read-only setting row with its status dot and word,
// then, indented, the simulated line and a PLC write's checks.
Column {
    id: step

    required property commandStepRowView row

    spacing: Fernlo.spacing.unit / 2
    bottomPadding: Fernlo.spacing.unit

    CommandToneColor {
        id: dotColor
        dot: true
        tone: step.row.dotTone
    }

    KorvoSettingRow {
        objectName: "command-step-row"
        width: step.width
        title: step.row.title
        subtitle: step.row.subtitle
        value: step.row.statusWord
        attention: step.row.attention
        kind: KorvoRowKind.KorvoRowKind.readOnly
        leading: Component {
            StatusDot {
                objectName: "command-step-dot"
                diameter: 8
                color: dotColor.color
            }
        }
    }
    Column {
        x: Fernlo.spacing.contentPadding
        width: step.width - x
        spacing: Fernlo.spacing.unit / 2

        Text {
            objectName: "command-step-simulated"
            visible: text.length > 0
            width: parent.width
            text: step.row.simulatedLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textSecondary
        }
        CommandCheckLines {
            heading: step.row.onlyIfHeading
            lines: step.row.onlyIf
        }
        CommandCheckLines {
            heading: step.row.provenByHeading
            lines: step.row.provenBy
        }
        Text {
            objectName: "command-step-write-unknown"
            visible: step.row.writeUnknown
            text: step.row.writeUnknownText
            textFormat: Text.PlainText
            font: Fernlo.type.caption.font
            color: Fernlo.colors.warningText
        }
    }
}

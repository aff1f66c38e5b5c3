import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// One past run: title, who and from where, a status dot; a run with steps
// toggles them open with a tap, Enter or Space.
Column {
    id: entry

    required property historyRunView run
    property bool expanded: false

    objectName: run.key
    spacing: Fernlo.spacing.unit / 2

    CommandToneColor {
        id: dotColor
        dot: true
        tone: entry.run.tone
    }

    KorvoSettingRow {
        objectName: "command-history-row"
        width: entry.width
        title: entry.run.title
        subtitle: entry.run.subtitle
        kind: KorvoRowKind.KorvoRowKind.readOnly
        semanticLabel: entry.expanded ? entry.run.spokenHide : entry.run.spokenShow
        tapAction: entry.run.hasSteps ? (() => entry.expanded = !entry.expanded) : null
        leading: Component {
            StatusDot {
                objectName: "command-history-dot"
                diameter: 8
                color: dotColor.color
            }
        }
        trailing: entry.run.hasSteps ? chevron : null
    }
    Component {
        id: chevron
        IconGlyph {
            objectName: "command-history-chevron"
            icon: Icon.ChevronDown
            rotation: entry.expanded ? 180 : 0
            size: 16
            color: Fernlo.colors.textMuted
        }
    }
    Column {
        objectName: "command-history-steps"
        visible: entry.expanded
        x: Fernlo.spacing.contentPadding
        width: entry.width - x
        Repeater {
            model: entry.expanded ? entry.run.steps : []
            delegate: Column {
                required property commandStepRowView modelData
                required property int index
                width: parent.width
                KorvoRowDivider {
                    visible: parent.index > 0
                    width: parent.width
                }
                CommandStepRow {
                    width: parent.width
                    row: parent.modelData
                }
            }
        }
        Text {
            objectName: "command-history-unreadable-steps"
            visible: text.length > 0
            width: parent.width
            text: entry.run.unreadableSteps
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.caption.font
            color: Fernlo.colors.warningText
        }
    }
}

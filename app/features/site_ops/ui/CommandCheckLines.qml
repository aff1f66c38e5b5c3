import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// One checks section of a PLC step: its heading, then a line per read-back
// row (a check or a cross) or per expected value (a small dot).
Column {
    id: section

    required property string heading
    required property list<commandCheckLine> lines

    visible: lines.length > 0
    spacing: Fernlo.spacing.unit / 2

    Text {
        text: section.heading
        textFormat: Text.PlainText
        font: Fernlo.type.caption.font
        color: Fernlo.colors.textMuted
    }
    Repeater {
        model: section.lines
        delegate: Row {
            required property commandCheckLine modelData
            spacing: Fernlo.spacing.unit
            Accessible.role: Accessible.StaticText
            Accessible.name: modelData.spoken

            Text {
                visible: parent.modelData.checked
                text: parent.modelData.ok ? "✓" : "✗"
                font: Fernlo.type.caption.font
                color: parent.modelData.ok ? Fernlo.colors.success : Fernlo.colors.warningText
                Accessible.ignored: true
            }
            StatusDot {
                visible: !parent.modelData.checked
                anchors.verticalCenter: parent.verticalCenter
                diameter: 6
                color: Fernlo.colors.neutral
            }
            Text {
                text: parent.modelData.text
                textFormat: Text.PlainText
                font: Fernlo.type.caption.font
                color: Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
        }
    }
}

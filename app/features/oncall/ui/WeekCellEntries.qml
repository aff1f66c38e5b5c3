import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// What one schedule shows on one day of the week card: a note alone (not
// read yet, nobody), or the people on call followed by the read-end note.
Column {
    id: contents
    required property weekCellItem cell
    required property font nameFont
    required property font spanFont
    required property string coverLabel
    readonly property real u: Fernlo.spacing.unit

    spacing: 2 * u

    component Note: Text {
        width: contents.width
        visible: text.length > 0
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.caption.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }

    Note {
        objectName: "oncall-week-note"
        text: contents.cell.note
    }
    Repeater {
        model: contents.cell.entries
        WeekEntryView {
            required property weekEntryItem modelData
            width: contents.width
            entry: modelData
            nameFont: contents.nameFont
            spanFont: contents.spanFont
            coverLabel: contents.coverLabel
        }
    }
    Note {
        objectName: "oncall-week-read-end"
        text: contents.cell.readEndNote
    }
}

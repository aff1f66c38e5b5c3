import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A section's tallies as small chips, " · " between them and a leading "· "
// when the first is neutral; an empty box when all four tallies are zero.
Row {
    id: root

    property sectionCounts counts

    // One chip: the family's severity glyph (none for neutral), 4 px, the text.
    component Chip: Row {
        id: chip
        required property int family
        required property string text
        required property color color
        property font chipFont
        spacing: chip.family === 0 ? 0 : Fernlo.spacing.unit
        SeverityGlyph {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.family !== 0
            family: chip.family
            color: chip.color
        }
        Text {
            text: chip.text
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: chip.chipFont
            color: chip.color
            Accessible.ignored: true
        }
    }

    SectionCountChipsModel {
        id: chipsModel
        counts: root.counts
        colors: Fernlo.colors
        baseStyle: Fernlo.type.microStrong
    }

    Text {
        objectName: "korvo-section-chips-dot"
        visible: chipsModel.leadingDot
        text: chipsModel.dot
        textFormat: Text.PlainText
        font: chipsModel.chipStyle.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }
    Repeater {
        model: chipsModel.chips
        delegate: Row {
            id: entry
            required property sectionChip modelData
            required property int index
            Text {
                visible: entry.index > 0
                anchors.verticalCenter: parent.verticalCenter
                text: chipsModel.separator
                textFormat: Text.PlainText
                font: chipsModel.chipStyle.font
                color: Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
            Chip {
                objectName: "korvo-section-chip"
                anchors.verticalCenter: parent.verticalCenter
                family: entry.modelData.family
                text: entry.modelData.text
                color: entry.modelData.color
                chipFont: chipsModel.chipStyle.font
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Dashboards

// One line of the readings page: a dashboard's note, or a panel with its
// reading's text in its family's colour, the reading's facts and its scale
// bands (the band holding the reading outlined).
Rectangle {
    id: row

    required property string key
    required property bool isNote
    required property int status
    required property string note
    required property string title
    required property string panelType
    required property string text
    required property color familyColor
    required property list<devReadingFact> facts
    required property list<devReadingSegment> segments

    readonly property real padding: Fernlo.spacing.cardPadding

    implicitHeight: body.implicitHeight + 2 * padding
    radius: 8
    color: Fernlo.colors.surface
    border.width: isNote ? 0 : 2
    border.color: isNote || status !== DevReadingRows.Ready ? Fernlo.colors.borderSubtle : familyColor

    Column {
        id: body
        x: row.padding
        y: row.padding
        width: row.width - 2 * row.padding
        spacing: Fernlo.spacing.unit

        Text {
            objectName: "dev-reading-title"
            visible: !row.isNote
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fernlo.type.labelStrong.font
            color: Fernlo.colors.textPrimary
        }
        Text {
            visible: !row.isNote
            width: parent.width
            text: row.panelType + "  " + row.key
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fernlo.type.meta.font
            color: Fernlo.colors.textMuted
        }
        Text {
            objectName: "dev-reading-text"
            visible: !row.isNote && row.status === DevReadingRows.Ready
            width: parent.width
            text: row.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fernlo.type.figureMedium.font
            color: row.familyColor
        }
        Text {
            objectName: "dev-reading-note"
            visible: row.note !== ""
            width: parent.width
            text: row.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Fernlo.type.body.font
            color: row.status === DevReadingRows.Failed ? Fernlo.colors.criticalText : Fernlo.colors.textSecondary
        }
        Flow {
            visible: row.facts.length > 0
            width: parent.width
            spacing: Fernlo.spacing.gap

            Repeater {
                model: row.facts

                Row {
                    required property devReadingFact modelData
                    spacing: Fernlo.spacing.unit
                    Text {
                        text: modelData.label
                        textFormat: Text.PlainText
                        font: Fernlo.type.meta.font
                        color: Fernlo.colors.textMuted
                    }
                    Text {
                        text: modelData.value
                        textFormat: Text.PlainText
                        font: Fernlo.type.bodySmall.font
                        color: Fernlo.colors.textPrimary
                    }
                }
            }
        }
        // The scale: each band at its place, the active one outlined.
        Item {
            visible: row.segments.length > 0
            width: parent.width
            height: 12

            Rectangle {
                anchors.fill: parent
                color: Fernlo.colors.surfaceNested
            }
            Repeater {
                model: row.segments

                Rectangle {
                    required property devReadingSegment modelData
                    x: modelData.start * parent.width
                    width: modelData.width * parent.width
                    height: parent.height
                    color: modelData.color
                    border.width: modelData.active ? 2 : 0
                    border.color: Fernlo.colors.textPrimary
                }
            }
        }
        Flow {
            visible: row.segments.length > 0
            width: parent.width
            spacing: Fernlo.spacing.gap

            Repeater {
                model: row.segments

                Text {
                    required property devReadingSegment modelData
                    text: modelData.text
                    textFormat: Text.PlainText
                    font: modelData.active ? Fernlo.type.labelStrong.font : Fernlo.type.meta.font
                    color: modelData.active ? Fernlo.colors.textPrimary : Fernlo.colors.textSecondary
                }
            }
        }
    }
}

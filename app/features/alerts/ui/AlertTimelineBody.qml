import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The timeline's body: the empty paragraph when the range holds no event,
// then the rows (day dividers, events) and the end row, each drawn against
// one shared axis column.
Column {
    id: body

    required property AlertTimelineModel model
    required property real unit

    Text {
        objectName: "alerts-timeline-empty"
        visible: body.model.empty
        width: body.width - 2 * body.unit
        x: 2 * body.unit
        topPadding: 2 * body.unit
        bottomPadding: 3 * body.unit
        text: body.model.emptyParagraph
        textFormat: Text.StyledText
        wrapMode: Text.Wrap
        font: FernloText.type.body.font
        color: Fernlo.colors.textPrimary
        Accessible.role: Accessible.StaticText
        Accessible.name: body.model.emptyLead + body.model.emptyText
    }

    Repeater {
        model: body.model.rows
        AlertTimelineRow {
            width: body.width
            unit: body.unit
            timeWidth: body.model.timeColumnWidth
            gapWidth: body.model.gapWidth
            axisWidth: body.model.axisWidth
        }
    }
}

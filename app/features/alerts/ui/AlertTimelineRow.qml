import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// One row of the timeline: the time column, the axis with the row's marker
// and the content (an event, a day divider or the end of the range). The
// row is one accessible node with its label made in C++.
Item {
    id: row

    required property timelineRowItem modelData
    required property int index
    required property real unit
    required property real timeWidth
    required property real gapWidth
    required property real axisWidth

    readonly property int kind: modelData.kind
    readonly property real contentX: timeWidth + 2 * gapWidth + axisWidth
    readonly property real contentWidth: Math.max(0, width - contentX)
    readonly property Item shownContent: kind === AlertTimelineRowKind.AlertTimelineRowKind.event ? eventContent
                                         : kind === AlertTimelineRowKind.AlertTimelineRowKind.day ? dayContent
                                         : endContent

    objectName: "alerts-timeline-row-" + index
    implicitHeight: Math.max(modelData.minHeight, shownContent.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: modelData.accessibleLabel

    Text {
        visible: row.modelData.timeText !== ""
        width: row.timeWidth
        y: 2.75 * row.unit
        text: row.modelData.timeText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        font: FernloText.type.meta.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }

    AlertTimelineAxis {
        objectName: "alerts-timeline-axis"
        x: row.timeWidth + row.gapWidth
        width: row.axisWidth
        height: row.height
        lineColor: Fernlo.colors.borderSubtle
        lineWidth: row.unit / 2
        ringStroke: row.unit / 2
        centre: row.modelData.centre
        first: row.modelData.first
        last: row.modelData.last
        hasDot: row.modelData.hasDot
        dotRing: row.modelData.dotRing
        dotColor: row.modelData.dotColor
        dotFill: row.modelData.dotFill
        dotDiameter: row.modelData.dotDiameter
        Accessible.ignored: true
    }

    TimelineEventContent {
        id: eventContent
        visible: row.kind === AlertTimelineRowKind.AlertTimelineRowKind.event
        x: row.contentX
        width: row.contentWidth
        height: row.height
        unit: row.unit
        entry: row.modelData
    }

    Text {
        id: dayContent
        visible: row.kind === AlertTimelineRowKind.AlertTimelineRowKind.day
        x: row.contentX
        width: row.contentWidth
        height: row.height
        topPadding: 2 * row.unit
        bottomPadding: 2 * row.unit
        verticalAlignment: Text.AlignVCenter
        text: row.modelData.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.caption.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }

    Text {
        id: endContent
        visible: row.kind === AlertTimelineRowKind.AlertTimelineRowKind.end
        x: row.contentX
        width: row.contentWidth
        topPadding: 2.75 * row.unit
        text: row.modelData.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.meta.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// What happened at the site within the chosen history window: the header
// with the event count and the range control, the range note, the sentence
// for a failed history read, then the events along a vertical axis with
// local-day dividers and the closing "Start of range" row. The list screen
// hands it the timeline's events and stores the preset it reports.
Rectangle {
    id: card

    // The history read failed: only what stands now (and history loaded earlier) shows.
    property bool historyUnavailable: false
    // As buildAlertTimeline returns them, newest first.
    property timelineEventList events
    // The chosen history preset's key ("6h" … "1y").
    property string presetKey: "24h"
    property date now: new Date()
    property bool compact: false

    // A segment of the range control was chosen.
    signal presetChosen(string key)

    readonly property real unit: Fernlo.spacing.unit
    readonly property alias model: model

    objectName: "alerts-timeline"
    implicitWidth: 360
    implicitHeight: content.implicitHeight + 2 * Fernlo.spacing.cardPadding
    color: Fernlo.colors.surface
    radius: 16
    border.width: 1
    border.color: Fernlo.colors.border

    AlertTimelineModel {
        id: model
        events: card.events
        presetKey: card.presetKey
        now: card.now
        compact: card.compact
        colors: Fernlo.colors
        clockFont: FernloText.type.meta.font
        unit: card.unit
    }

    Column {
        id: content
        Accessible.role: Accessible.Grouping
        Accessible.name: model.heading
        x: Fernlo.spacing.cardPadding
        y: Fernlo.spacing.cardPadding
        width: card.width - 2 * Fernlo.spacing.cardPadding

        Flow {
            id: header
            width: parent.width
            spacing: 3 * card.unit

            Text {
                height: control.height
                text: model.heading
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font: FernloText.type.labelSmall.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "alerts-timeline-count"
                visible: model.eventCount > 0
                height: control.height
                text: model.countText
                textFormat: Text.PlainText
                verticalAlignment: Text.AlignVCenter
                font: FernloText.type.meta.font
                color: Fernlo.colors.textSecondary
            }
            Flow {
                id: range
                objectName: "alerts-history-range"
                width: Math.min(implicitRangeWidth, header.width)
                spacing: 2 * card.unit
                readonly property real implicitRangeWidth: historyLabel.implicitWidth + spacing + control.implicitWidth

                Text {
                    id: historyLabel
                    height: control.height
                    text: model.historyText
                    textFormat: Text.PlainText
                    verticalAlignment: Text.AlignVCenter
                    font: FernloText.type.meta.font
                    color: Fernlo.colors.textSecondary
                }
                TimeRangeControl {
                    id: control
                    variant: TimeRangeControlVariant.Segments
                    currentKey: card.presetKey
                    presets: model.presets
                    onSelected: preset => card.presetChosen(preset.key)
                }
            }
        }

        Item { width: 1; height: 2 * card.unit }

        Row {
            width: parent.width
            spacing: 1.5 * card.unit
            IconGlyph {
                id: infoIcon
                y: (noteText.lineHeightPx - size) / 2
                icon: Icon.Info
                size: 3.5 * card.unit
                color: Fernlo.colors.textSecondary
            }
            Text {
                id: noteText
                readonly property real lineHeightPx: fontMetrics.height
                width: parent.width - infoIcon.width - parent.spacing
                text: model.rangeNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.meta.font
                color: Fernlo.colors.textSecondary
                FontMetrics { id: fontMetrics; font: noteText.font }
            }
        }

        Item { width: 1; height: card.unit; visible: card.historyUnavailable }
        Text {
            objectName: "alerts-history-unavailable"
            visible: card.historyUnavailable
            width: parent.width
            text: model.unavailableText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.meta.font
            color: Fernlo.colors.textSecondary
        }

        Item { width: 1; height: 2 * card.unit }

        AlertTimelineBody {
            width: parent.width
            model: model
            unit: card.unit
        }
    }

    KorvoTopHighlight {
        anchors.fill: parent
        cornerRadius: card.radius
    }
}

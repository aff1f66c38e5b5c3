import QtQuick
import Korvo.DesignSystem

// The focus card's evidence: the breach sparkline on a nested surface, then
// the window and crossing captions.
Column {
    id: evidence

    required property AlertCardItem card
    required property real sparkHeight
    readonly property real unit: Fernlo.spacing.unit
    readonly property bool hasCaptions: card.windowCaption.length > 0 || card.crossingCaption.length > 0

    objectName: "alert-focus-evidence"

    Rectangle {
        width: evidence.width
        height: evidence.sparkHeight
        radius: Fernlo.elevation.buttonRadius
        color: Fernlo.colors.surfaceNested
        border.width: 1
        border.color: Fernlo.colors.borderSubtle
        clip: true
        BreachSparkline {
            objectName: "alert-focus-sparkline"
            width: parent.width
            height: evidence.sparkHeight
            samples: evidence.card.trend
            limit: evidence.card.limitValue
            color: evidence.card.severityTextColor
            breachIndex: evidence.card.breachIndex
            lineColor: Fernlo.colors.accent
            hasLineColor: true
            gridColor: Fernlo.colors.borderSubtle
            hasGridColor: true
            gridDivisions: 5
        }
    }
    Item { width: 1; height: 1.5 * evidence.unit; visible: evidence.hasCaptions }
    Item {
        visible: evidence.hasCaptions
        width: evidence.width
        height: Math.max(windowText.implicitHeight, crossingText.implicitHeight)
        Text {
            id: windowText
            text: evidence.card.windowCaption
            textFormat: Text.PlainText
            font: Fernlo.type.micro.font
            color: Fernlo.colors.textSecondary
        }
        Text {
            id: crossingText
            x: windowText.text.length > 0 ? parent.width - width : 0
            text: evidence.card.crossingCaption
            textFormat: Text.PlainText
            font: Fernlo.type.micro.font
            color: Fernlo.colors.textSecondary
        }
    }
}

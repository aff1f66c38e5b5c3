import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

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
    // The window caption at the start, the crossing at the end; the crossing
    // drops to a second line when both do not fit on one.
    Item {
        id: captions
        readonly property bool oneLine: windowText.implicitWidth + crossingText.implicitWidth + evidence.unit
                                        <= evidence.width
        visible: evidence.hasCaptions
        width: evidence.width
        height: oneLine ? Math.max(windowText.implicitHeight, crossingText.implicitHeight)
                        : windowText.implicitHeight + evidence.unit + crossingText.implicitHeight
        Text {
            id: windowText
            text: evidence.card.windowCaption
            textFormat: Text.PlainText
            font: FernloText.type.micro.font
            color: Fernlo.colors.textSecondary
        }
        Text {
            id: crossingText
            x: windowText.text.length > 0 && captions.oneLine ? parent.width - width : 0
            y: captions.oneLine || windowText.text.length === 0 ? 0 : windowText.implicitHeight + evidence.unit
            text: evidence.card.crossingCaption
            textFormat: Text.PlainText
            font: FernloText.type.micro.font
            color: Fernlo.colors.textSecondary
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Overview

// The inspector's reading: the figure, the limit line and the comparison
// while in breach, "Back inside limits · <time>" once it came back, the
// threshold ribbon and the history with its figures.
Column {
    id: block

    required property BreachInspectorModel model

    Text {
        objectName: "breach-inspector-value"
        width: block.width
        text: block.model.valueText
        textFormat: Text.PlainText
        font: Fernlo.type.figureXLarge.font
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 12
        color: block.model.readingColor
    }
    Item { width: 1; height: 4; visible: limitLine.visible }
    Row {
        id: limitLine
        objectName: "breach-inspector-limit-line"
        visible: block.model.inBreach && block.model.hasLimitLine
        Text {
            objectName: "breach-inspector-limit-arrow"
            text: block.model.limitArrow
            font: Fernlo.type.body.font
            color: block.model.readingColor
        }
        Text {
            objectName: "breach-inspector-limit-text"
            text: block.model.limitText
            textFormat: Text.PlainText
            font: Fernlo.type.body.font
            color: Fernlo.colors.textSecondary
        }
    }
    Item { width: 1; height: 4; visible: sentence.visible }
    Text {
        id: sentence
        objectName: "breach-inspector-sentence"
        visible: block.model.sentence.length > 0
        width: block.width
        text: block.model.sentence
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Fernlo.type.body.font
        color: Fernlo.colors.textSecondary
    }
    Item { width: 1; height: 8; visible: backInside.visible }
    FadeInOnce {
        id: backInside
        objectName: "breach-inspector-back-inside"
        visible: block.model.backInsideText.length > 0
        width: block.width
        text: block.model.backInsideText
        font: Fernlo.type.body.font
        color: Fernlo.colors.textSecondary
    }
    Item { width: 1; height: 16 }
    ThresholdRibbon {
        objectName: "breach-inspector-ribbon"
        width: block.width
        value: block.model.value
        bands: block.model.ribbonBands
        color: block.model.readingColor
        marks: block.model.marks
        labels: block.model.ribbonLabels
        semanticLabel: block.model.ribbonText
    }
    Item { width: 1; height: 16 }
    BreachSparkline {
        objectName: "breach-inspector-sparkline"
        visible: block.model.sparkline
        width: block.width
        height: visible ? 96 : 0
        samples: block.model.historySamples
        limit: block.model.limitValue
        color: block.model.readingColor
        breachIndex: block.model.breachIndex
    }
    Item { width: 1; height: 4; visible: block.model.sparkline }
    Text {
        objectName: "breach-inspector-caption"
        visible: block.model.sparkline
        text: block.model.samplesCaption
        font: Fernlo.type.caption.font
        color: Fernlo.colors.textSecondary
    }
    Item { width: 1; height: 8; visible: block.model.sparkline }
    // The figures wrap 20 px apart, with 8 px between lines.
    Flow {
        width: block.width + 20
        Repeater {
            model: block.model.figures
            Item {
                id: figure
                required property breachFigureItem modelData
                objectName: "breach-inspector-figure-" + modelData.caption
                implicitWidth: figureColumn.implicitWidth + 20
                implicitHeight: figureColumn.implicitHeight + 8
                Column {
                    id: figureColumn
                    spacing: 2
                    Text {
                        text: figure.modelData.caption
                        font.pixelSize: 12
                        font.family: Fernlo.type.caption.font.family
                        color: Fernlo.colors.textSecondary
                    }
                    Text {
                        objectName: "breach-inspector-figure-text"
                        text: figure.modelData.text
                        textFormat: Text.PlainText
                        font.pixelSize: 24
                        font.family: Fernlo.type.figure.font.family
                        color: figure.modelData.reading ? block.model.readingColor : Fernlo.colors.textPrimary
                    }
                }
            }
        }
    }
}

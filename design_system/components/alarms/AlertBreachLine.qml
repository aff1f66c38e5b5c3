import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The value against its limit on one line: the value, arrow and limit
// emphasised in the tone colour, the words quiet; clipped at the width.
Item {
    id: line

    required property string valueText
    required property string limitText
    required property int direction // BreachDirection
    required property color color

    readonly property font baseFont: FernloText.type.body.font
    readonly property font emphasisFont: Qt.font({
        family: FernloText.type.bodyFigure.font.family,
        pixelSize: FernloText.type.body.fontSize * 1.08,
        weight: 600
    })
    readonly property bool atLimit: direction === BreachDirection.BreachDirection.at

    implicitHeight: pieces.implicitHeight
    implicitWidth: pieces.implicitWidth
    clip: true

    Row {
        id: pieces
        Text {
            id: value
            text: line.valueText
            textFormat: Text.PlainText
            font: line.emphasisFont
            color: line.color
        }
        Text {
            visible: line.atLimit
            text: " \u00b7 at limit"
            textFormat: Text.PlainText
            anchors.baseline: value.baseline
            font: line.baseFont
            color: Fernlo.colors.textSecondary
        }
        Text {
            visible: !line.atLimit
            text: line.direction === BreachDirection.BreachDirection.below ? " \u25bc " : " \u25b2 "
            anchors.baseline: value.baseline
            textFormat: Text.PlainText
            font: line.emphasisFont
            color: line.color
        }
        Text {
            visible: !line.atLimit
            text: "limit "
            textFormat: Text.PlainText
            anchors.baseline: value.baseline
            font: line.baseFont
            color: Fernlo.colors.textSecondary
        }
        Text {
            visible: !line.atLimit
            text: line.limitText
            anchors.baseline: value.baseline
            textFormat: Text.PlainText
            font: line.emphasisFont
            color: line.color
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Gallery

// Colour swatches and the type ramp of the current appearance.
Item {
    id: page

    Row {
        anchors.fill: parent
        anchors.margins: Fernlo.spacing.contentPadding
        spacing: Fernlo.spacing.blockGap

        Grid {
            columns: 2
            columnSpacing: Fernlo.spacing.contentPadding
            rowSpacing: Fernlo.spacing.unit

            Repeater {
                model: TokenSwatchModel { colors: Fernlo.colors }
                delegate: Row {
                    required property string name
                    required property color swatch
                    required property string hex
                    spacing: Fernlo.spacing.gap
                    width: 270

                    Rectangle {
                        width: 32
                        height: 20
                        radius: Fernlo.elevation.pillRadius / 2
                        color: swatch
                        border.width: Fernlo.elevation.borderWidth
                        border.color: Fernlo.colors.border
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: name + "  " + hex
                        textFormat: Text.PlainText
                        color: Fernlo.colors.textSecondary
                        font: Fernlo.type.caption.font
                    }
                }
            }
        }

        Column {
            spacing: Fernlo.spacing.unit

            Repeater {
                model: TypeRampModel { typography: Fernlo.type }
                delegate: Row {
                    required property string name
                    required property font styleFont
                    required property string detail
                    spacing: Fernlo.spacing.gap

                    Text {
                        text: name + " 12:45"
                        textFormat: Text.PlainText
                        color: Fernlo.colors.textPrimary
                        font: styleFont
                    }
                    Text {
                        anchors.baseline: parent.children[0].baseline
                        text: detail
                        textFormat: Text.PlainText
                        color: Fernlo.colors.textMuted
                        font: Fernlo.type.micro.font
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One piece of equipment that several panels describe: picture, name and the
// health roll-up its owner computed, a headline reading and the other
// readings. Quiet: no motion and no tap. Readings are compositeReading values
// or maps with the same keys.
Rectangle {
    id: card

    required property string title
    required property var headline
    property var readings: []
    property color rollupColor: Fernlo.colors.neutral
    property int rollupSeverity: -1 // a SafetySeverity, or -1 for a dot
    property string rollupLabel: ""
    property int art: EquipmentType.EquipmentType.genericIndustrial
    property color artColor: Fernlo.colors.textSecondary
    property url ornament

    readonly property compositeReading head: EquipmentCards.reading(headline)
    readonly property var others: EquipmentCards.readingList(readings)
    readonly property string semanticLabel: EquipmentCards.compositeSemanticLabel(title, rollupLabel, headline,
                                                                                   readings)
    readonly property real inset: Fernlo.spacing.cardPadding

    implicitWidth: 280
    implicitHeight: content.implicitHeight + 2 * inset
    radius: Fernlo.elevation.cardRadius
    color: Fernlo.colors.surface
    border.width: 1
    border.color: Fernlo.colors.border
    clip: true

    Accessible.role: Accessible.Grouping
    Accessible.name: semanticLabel

    EquipmentCardOrnament {
        objectName: "composite-card-ornament"
        visible: Fernlo.effects.hasAmbientGradient && loaded
        source: Fernlo.effects.hasAmbientGradient ? card.ornament : ""
        width: 96
        height: 96
        x: card.width - 4 - width
        anchors.verticalCenter: parent.verticalCenter
        opacity: 0.22
    }

    Column {
        id: content
        x: card.inset
        y: card.inset
        width: card.width - 2 * card.inset
        spacing: 0

        RowLayout {
            width: parent.width
            spacing: 2 * Fernlo.spacing.unit
            EquipmentArt {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                type: card.art
                color: card.artColor
                Accessible.ignored: true
            }
            Text {
                objectName: "composite-card-title"
                Layout.fillWidth: true
                text: card.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: FernloText.type.labelSmall.font
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true
            }
            Row {
                objectName: "composite-card-rollup"
                spacing: Fernlo.spacing.unit
                StatusDot {
                    objectName: "composite-card-rollup-dot"
                    visible: card.rollupSeverity < 0
                    anchors.verticalCenter: parent.verticalCenter
                    diameter: 10
                    color: card.rollupColor
                }
                SafetyGlyph {
                    objectName: "composite-card-rollup-glyph"
                    visible: card.rollupSeverity >= 0
                    anchors.verticalCenter: parent.verticalCenter
                    severity: Math.max(0, card.rollupSeverity)
                    filled: true
                    size: 16
                    color: card.rollupColor
                    Accessible.ignored: true
                }
                Text {
                    objectName: "composite-card-rollup-label"
                    visible: card.rollupLabel.length > 0
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.rollupLabel
                    textFormat: Text.PlainText
                    font: FernloText.type.microStrong.font
                    color: card.rollupColor
                    Accessible.ignored: true
                }
            }
        }

        Item { width: 1; height: Fernlo.spacing.unit / 2 }

        StatusTile {
            objectName: "composite-card-headline-tile"
            visible: card.head.isStatus
            title: card.head.label
            value: card.head.hasData ? card.head.valueText : "—"
            statusColor: card.head.hasData ? card.head.color : "transparent"
            stale: card.head.stale
            hasValue: card.head.hasData
            Accessible.ignored: true
        }
        Column {
            objectName: "composite-card-headline"
            visible: !card.head.isStatus
            width: parent.width
            spacing: 2
            Text {
                width: parent.width
                text: card.head.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: FernloText.type.caption.font
                color: Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
            Text {
                objectName: "composite-card-headline-value"
                width: parent.width
                text: card.head.hasData ? card.head.valueText : "—"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: EquipmentCards.withPixelSize(FernloText.type.figureLarge.font, 20 * FernloText.type.scale)
                color: card.head.hasData ? card.head.color : Fernlo.colors.neutral
                Accessible.ignored: true
            }
        }

        Item {
            visible: card.others.length > 0
            width: 1
            height: Fernlo.spacing.unit
        }

        Flow {
            objectName: "composite-card-readings"
            visible: card.others.length > 0
            width: parent.width
            spacing: 2 * Fernlo.spacing.unit
            Repeater {
                model: card.others
                delegate: Item {
                    id: cell
                    required property compositeReading modelData
                    readonly property bool loud: EquipmentCards.statusPillLoud(modelData.color, Fernlo.colors)
                    // The trailing 8 and the flow's 8 make 16 between items.
                    implicitWidth: Math.min(column.implicitWidth, content.width) + 8
                    implicitHeight: column.implicitHeight
                    Column {
                        id: column
                        width: Math.min(implicitWidth, content.width)
                        spacing: 2
                        Text {
                            width: Math.min(implicitWidth, content.width)
                            text: cell.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: FernloText.type.caption.font
                            color: Fernlo.colors.textSecondary
                            Accessible.ignored: true
                        }
                        StatusPill {
                            visible: cell.modelData.hasData && cell.modelData.isStatus
                            label: cell.modelData.valueText
                            statusColor: cell.modelData.color
                            emphasis: cell.loud ? StatusEmphasis.StatusEmphasis.loud : StatusEmphasis.StatusEmphasis.calm
                            Accessible.ignored: true
                        }
                        Text {
                            visible: !cell.modelData.hasData || !cell.modelData.isStatus
                            width: Math.min(implicitWidth, content.width)
                            text: cell.modelData.hasData ? cell.modelData.valueText : "—"
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font: FernloText.type.bodyFigure.font
                            color: cell.modelData.hasData ? cell.modelData.color : Fernlo.colors.neutral
                            Accessible.ignored: true
                        }
                    }
                }
            }
        }
    }

    KorvoTopHighlight {
        anchors.fill: parent
        cornerRadius: card.radius
    }
}

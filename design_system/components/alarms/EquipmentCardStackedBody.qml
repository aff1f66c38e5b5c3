import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The stacked body: header, breach, trend and metrics as one spoken group,
// then the lifecycle row outside it. From 480 wide the art stands in a
// 128-px column beside the text.
Item {
    id: body

    required property EquipmentAlarmCardItem card
    readonly property bool wide: card.stackedWide(width)
    readonly property bool board: card.cardScale === AlarmCardScale.AlarmCardScale.board
    readonly property bool flood: card.flood
    readonly property real artColumn: wide ? 128 + Fernlo.spacing.cardPadding : 0

    implicitHeight: Math.max(wide ? 128 : 0, main.implicitHeight)

    EquipmentCardArt {
        objectName: "equipment-card-art-column"
        visible: body.wide
        side: 128
        art: body.card.art
        ornament: body.card.ornament
    }

    Column {
        id: main
        x: body.artColumn
        width: body.width - body.artColumn

        Item {
            objectName: "equipment-card-group"
            width: parent.width
            implicitHeight: group.implicitHeight
            height: implicitHeight
            Accessible.role: Accessible.Grouping
            Accessible.name: body.card.semanticLabel

            Column {
                id: group
                width: parent.width
                spacing: 3 * Fernlo.spacing.unit

                // Header: art, glyph, name and badge; flooded in high contrast.
                Rectangle {
                    objectName: "equipment-card-header"
                    width: parent.width
                    implicitHeight: header.implicitHeight + (body.flood ? 12 : 0)
                    height: implicitHeight
                    radius: Fernlo.elevation.pillRadius
                    color: body.flood ? Fernlo.colors.critical : "transparent"
                    RowLayout {
                        id: header
                        x: body.flood ? 8 : 0
                        y: body.flood ? 6 : 0
                        width: parent.width - (body.flood ? 16 : 0)
                        spacing: 2 * Fernlo.spacing.unit
                        EquipmentCardArt {
                            objectName: "equipment-card-art-header"
                            visible: !body.wide
                            side: 48
                            art: body.card.art
                            ornament: body.card.ornament
                        }
                        SafetyGlyph {
                            severity: SafetySeverity.SafetySeverity.critical
                            filled: !body.card.acked
                            size: body.board ? 32 : 20
                            color: body.flood ? Fernlo.colors.onColor : Fernlo.colors.criticalText
                            Accessible.ignored: true
                        }
                        Text {
                            objectName: "equipment-card-title"
                            Layout.fillWidth: true
                            text: body.card.equipment
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: body.board ? EquipmentCards.withPixelSize(FernloText.type.title.font, 40 * FernloText.type.scale)
                                : body.flood ? EquipmentCards.withPixelSize(FernloText.type.title.font,
                                                                            Math.max(18, FernloText.type.title.fontSize))
                                : FernloText.type.title.font
                            color: body.flood ? Fernlo.colors.onColor : Fernlo.colors.textPrimary
                            Accessible.ignored: true
                        }
                        EquipmentCardChip {
                            objectName: "equipment-card-badge"
                            label: body.card.badge
                            board: body.board
                            flood: body.flood
                        }
                    }
                }

                // Breach: the value pill and the line beside it.
                Item {
                    width: parent.width
                    implicitHeight: Math.max(pill.implicitHeight, line.height + 4)
                    height: implicitHeight
                    EquipmentCardValuePill {
                        id: pill
                        anchors.bottom: parent.bottom
                        text: body.card.valueText
                        font: EquipmentCards.withPixelSize(FernloText.type.figureLarge.font,
                                                           (body.board ? 64 : 28) * FernloText.type.scale)
                        glow: body.card.textGlow
                    }
                    Item {
                        id: line
                        objectName: "equipment-card-breach-line"
                        readonly property bool shown: arrow.text.length > 0 || rest.text.length > 0
                        visible: shown
                        x: pill.width + 8
                        width: Math.max(0, parent.width - x)
                        height: shown ? Math.max(arrow.height, rest.height) : 0
                        anchors.bottom: parent.bottom
                        anchors.bottomMargin: 4
                        Text {
                            id: arrow
                            visible: text.length > 0
                            width: visible ? implicitWidth : 0
                            text: body.card.breachArrow
                            textFormat: Text.PlainText
                            font: FernloText.type.bodyFigure.font
                            color: Fernlo.colors.criticalText
                            anchors.baseline: rest.baseline
                            Accessible.ignored: true
                        }
                        Text {
                            id: rest
                            objectName: "equipment-card-breach-rest"
                            x: arrow.width
                            width: Math.max(0, line.width - x)
                            text: body.card.breachRest
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font: FernloText.type.bodySmall.font
                            color: Fernlo.colors.textSecondary
                            Accessible.ignored: true
                        }
                    }
                }

                BreachSparkline {
                    objectName: "equipment-card-trend"
                    visible: body.card.trend.length > 1
                    width: parent.width
                    height: 56
                    samples: body.card.trend
                    limit: body.card.limitValue
                    color: Fernlo.colors.critical
                    breachIndex: body.card.breachIndex
                    gridDivisions: 5
                }

                EquipmentCardMetrics {
                    objectName: "equipment-card-metrics"
                    visible: body.card.supportingModel.length > 0
                    width: parent.width
                    metrics: body.card.supportingModel
                }
            }
        }

        Item {
            visible: body.card.acked || body.card.acknowledges
            width: 1
            height: 3 * Fernlo.spacing.unit
        }

        EquipmentCardLifecycle {
            width: parent.width
            card: body.card
        }
    }
}

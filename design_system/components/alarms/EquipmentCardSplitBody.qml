import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The split body: header with the since line, the breach with the evidence
// beside it (wide) or below it (narrow), the metrics, then the actions. The
// arrangement comes from the card's wideEvidenceWidth for this width.
Item {
    id: body

    required property EquipmentAlarmCardItem card
    // Re-measured on every input change (the card's revision), not only on a
    // new width.
    readonly property real evidenceWidth: body.evidenceWidthOf(card.revision, width)
    readonly property bool wide: evidenceWidth >= 0
    readonly property bool hasEvidence: card.trend.length >= 2
    readonly property bool flood: card.flood
    readonly property bool acked: card.acked
    readonly property bool hasActions: (!acked && card.acknowledges) || acked || card.opensPanel

    // The arguments are what the card's measure reads, so that the binding
    // follows them: the QML compiler drops a read whose value goes unused.
    function evidenceWidthOf(revision, width) { return body.card.wideEvidenceWidth(width) }

    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: body.width

        Item {
            objectName: "equipment-card-group"
            width: parent.width
            implicitHeight: group.implicitHeight
            height: implicitHeight
            Accessible.role: Accessible.Grouping
            Accessible.name: body.card.semanticLabelWithMetric

            Column {
                id: group
                width: parent.width

                EquipmentCardSplitHeader {
                    width: parent.width
                    card: body.card
                    wide: body.wide
                }

                Item { width: 1; height: 3 * Fernlo.spacing.unit }

                // Main part: the breach, with the evidence beside or below it.
                Item {
                    id: mainPart
                    readonly property bool beside: body.hasEvidence && body.wide
                    width: parent.width
                    height: !body.hasEvidence ? breach.height
                        : beside ? Math.max(breach.height, evidence.height)
                        : breach.height + 12 + evidence.height

                    Item {
                        id: breach
                        objectName: "equipment-card-breach"
                        width: mainPart.beside ? mainPart.width - body.evidenceWidth - 16 : mainPart.width
                        height: Math.max(pill.implicitHeight, words.implicitHeight)
                        EquipmentCardValuePill {
                            id: pill
                            anchors.bottom: parent.bottom
                            text: body.card.valueText
                            font: body.wide ? FernloText.type.figureXLarge.font : FernloText.type.figureLarge.font
                            glow: body.card.textGlow
                        }
                        Column {
                            id: words
                            x: pill.width + 12
                            width: Math.max(0, breach.width - x)
                            anchors.bottom: parent.bottom
                            Text {
                                objectName: "equipment-card-metric"
                                visible: body.card.metric.length > 0
                                width: parent.width
                                text: body.card.metric
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font: FernloText.type.mono.font
                                color: Fernlo.colors.textSecondary
                                Accessible.ignored: true
                            }
                            Row {
                                objectName: "equipment-card-breach-line"
                                visible: body.card.limitPresent
                                width: parent.width
                                readonly property bool atLimit: body.card.direction === BreachDirection.BreachDirection.at
                                Text {
                                    visible: !parent.atLimit
                                    text: body.card.splitArrow
                                    textFormat: Text.PlainText
                                    font: FernloText.type.bodyFigure.font
                                    color: Fernlo.colors.criticalText
                                    anchors.baseline: limitWord.baseline
                                    Accessible.ignored: true
                                }
                                Text {
                                    id: limitWord
                                    text: body.card.splitWord
                                    textFormat: Text.PlainText
                                    font: FernloText.type.bodySmall.font
                                    color: Fernlo.colors.textSecondary
                                    Accessible.ignored: true
                                }
                                Text {
                                    visible: !parent.atLimit
                                    width: Math.max(0, parent.width - x)
                                    text: body.card.limitText
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: FernloText.type.bodyFigure.font
                                    color: Fernlo.colors.criticalText
                                    anchors.baseline: limitWord.baseline
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }

                    Column {
                        id: evidence
                        objectName: "equipment-card-evidence"
                        visible: body.hasEvidence
                        x: mainPart.beside ? mainPart.width - width : 0
                        y: mainPart.beside ? 0 : breach.height + 12
                        width: mainPart.beside ? body.evidenceWidth : mainPart.width
                        spacing: Fernlo.spacing.unit
                        Item {
                            width: parent.width
                            height: Math.max(evidenceWord.implicitHeight, onset.implicitHeight)
                            Text {
                                id: evidenceWord
                                text: EquipmentCards.evidenceText
                                textFormat: Text.PlainText
                                font: FernloText.type.caption.font
                                color: Fernlo.colors.textSecondary
                                Accessible.ignored: true
                            }
                            Text {
                                id: onset
                                x: evidenceWord.implicitWidth + 8
                                width: Math.max(0, parent.width - x)
                                horizontalAlignment: Text.AlignRight
                                text: body.card.onsetText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: FernloText.type.caption.font
                                color: Fernlo.colors.textSecondary
                                Accessible.ignored: true
                            }
                        }
                        BreachSparkline {
                            objectName: "equipment-card-trend"
                            width: parent.width
                            height: 64
                            samples: body.card.trend
                            limit: body.card.limitValue
                            color: Fernlo.colors.critical
                            breachIndex: body.card.breachIndex
                            gridDivisions: 5
                        }
                    }
                }

                Column {
                    visible: body.card.supportingModel.length > 0
                    width: parent.width
                    Item { width: 1; height: 3 * Fernlo.spacing.unit }
                    Rectangle {
                        objectName: "equipment-card-rule"
                        width: parent.width
                        height: 1
                        color: Fernlo.colors.borderSubtle
                    }
                    Item { width: 1; height: 2 * Fernlo.spacing.unit }
                    EquipmentCardMetrics {
                        objectName: "equipment-card-metrics"
                        width: parent.width
                        metrics: body.card.supportingModel
                    }
                }
            }
        }

        Item {
            visible: body.hasActions
            width: 1
            height: 3 * Fernlo.spacing.unit
        }

        Flow {
            id: actions
            objectName: "equipment-card-actions"
            visible: body.hasActions
            width: parent.width
            spacing: 2 * Fernlo.spacing.unit

            KorvoButton {
                objectName: "equipment-card-acknowledge"
                visible: !body.acked && body.card.acknowledges
                enabled: !body.card.acknowledging
                label: EquipmentCards.acknowledgeText
                variant: KorvoButtonVariant.Primary
                icon: Icon.Check
                tall: true
                onClicked: body.card.activateAcknowledge()
            }
            Row {
                objectName: "equipment-card-ack-line"
                visible: body.acked
                height: openPanel.visible ? openPanel.height : implicitHeight
                spacing: Fernlo.spacing.unit
                IconGlyph {
                    anchors.verticalCenter: parent.verticalCenter
                    icon: Icon.Check
                    size: 16
                    color: Fernlo.colors.textSecondary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: body.card.ackLine
                    textFormat: Text.PlainText
                    font: FernloText.type.meta.font
                    color: Fernlo.colors.textSecondary
                    Accessible.ignored: true
                }
            }
            KorvoButton {
                id: openPanel
                objectName: "equipment-card-open-panel"
                visible: body.card.opensPanel
                label: EquipmentCards.openPanelText
                variant: KorvoButtonVariant.Secondary
                icon: Icon.ExternalLink
                onClicked: body.card.activateOpenPanel()
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// The split body: header with the since line, the breach with the evidence
// beside it (wide) or below it (narrow), the metrics, then the actions. The
// arrangement comes from the card's wideEvidenceWidth for this width.
Item {
    id: body

    required property EquipmentAlarmCardItem card
    // Re-measured on every input change, not only on a new width.
    readonly property real evidenceWidth: card.revision, card.wideEvidenceWidth(width)
    readonly property bool wide: evidenceWidth >= 0
    readonly property bool hasEvidence: card.trend.length >= 2
    readonly property bool flood: card.flood
    readonly property bool acked: card.acked
    readonly property color titleColor: flood ? Fernlo.colors.onColor : Fernlo.colors.textPrimary
    readonly property color glyphColor: flood ? Fernlo.colors.onColor : Fernlo.colors.criticalText
    readonly property color sinceColor: flood ? Fernlo.colors.onColor : Fernlo.colors.textSecondary
    readonly property bool hasActions: (!acked && card.acknowledges) || acked || card.opensPanel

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

                // Header.
                Rectangle {
                    objectName: "equipment-card-header"
                    width: parent.width
                    height: headerContent.height + (body.flood ? 12 : 0)
                    radius: Fernlo.elevation.pillRadius
                    color: body.flood ? Fernlo.colors.critical : "transparent"

                    Item {
                        id: headerContent
                        readonly property bool sinceShown: body.card.sincePresent
                        // The since line's natural width, from the text alone.
                        readonly property real sinceNatural: 14 + Fernlo.spacing.unit + sinceText.implicitWidth
                        readonly property real sinceWidth: Math.min(sinceNatural, width / 2)
                        x: body.flood ? 8 : 0
                        y: body.flood ? 6 : 0
                        width: parent.width - (body.flood ? 16 : 0)
                        height: !sinceShown ? chips.height
                            : body.wide ? Math.max(chips.height, since.height)
                            : chips.height + 4 + since.height

                        Flow {
                            id: chips
                            readonly property real runHeight: Math.max(48, title.height, badge.implicitHeight)
                            width: headerContent.sinceShown && body.wide
                                ? headerContent.width - headerContent.sinceWidth - 8 : headerContent.width
                            spacing: 4
                            // Each item carries 4 after it: 8 between items, 4 between runs.
                            // Items of the first run are centred across its height.
                            Item {
                                width: 48 + 4
                                height: y === 0 ? chips.runHeight : 48
                                EquipmentCardArt {
                                    anchors.verticalCenter: parent.verticalCenter
                                    side: 48
                                    withOrnament: false
                                    art: body.card.art
                                }
                            }
                            Item {
                                width: glyph.width + 4
                                height: y === 0 ? chips.runHeight : glyph.height
                                SafetyGlyph {
                                    id: glyph
                                    anchors.verticalCenter: parent.verticalCenter
                                    severity: SafetySeverity.SafetySeverity.critical
                                    filled: !body.acked
                                    size: 20
                                    color: body.glyphColor
                                    Accessible.ignored: true
                                }
                            }
                            Item {
                                width: title.width + 4
                                height: y === 0 ? chips.runHeight : title.height
                                Text {
                                    id: title
                                    objectName: "equipment-card-title"
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: Math.min(implicitWidth, chips.width - 4)
                                    text: body.card.equipment
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font: body.flood ? EquipmentCards.withPixelSize(Fernlo.type.title.font,
                                                                                    Math.max(18, Fernlo.type.title.fontSize))
                                                     : Fernlo.type.title.font
                                    color: body.titleColor
                                    Accessible.ignored: true
                                }
                            }
                            Item {
                                width: badge.implicitWidth + 4
                                height: y === 0 ? chips.runHeight : badge.implicitHeight
                                EquipmentCardChip {
                                    id: badge
                                    objectName: "equipment-card-badge"
                                    anchors.verticalCenter: parent.verticalCenter
                                    label: body.card.badge
                                    flood: body.flood
                                }
                            }
                            Item {
                                visible: !body.acked
                                width: stateChip.implicitWidth + 4
                                height: y === 0 ? chips.runHeight : stateChip.implicitHeight
                                EquipmentCardChip {
                                    id: stateChip
                                    objectName: "equipment-card-state-chip"
                                    anchors.verticalCenter: parent.verticalCenter
                                    stateChip: true
                                    label: body.card.stateLabel
                                    tone: body.flood ? Fernlo.colors.onColor : Fernlo.colors.criticalText
                                }
                            }
                        }

                        Row {
                            id: since
                            objectName: "equipment-card-since"
                            visible: headerContent.sinceShown
                            x: body.wide ? headerContent.width - width : 0
                            y: body.wide ? (chips.runHeight - height) / 2 : chips.height + 4
                            width: body.wide ? headerContent.sinceWidth
                                             : Math.min(headerContent.sinceNatural, headerContent.width)
                            spacing: Fernlo.spacing.unit
                            IconGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                icon: Icon.Clock
                                size: 14
                                color: body.sinceColor
                            }
                            Text {
                                id: sinceText
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.max(0, since.width - 14 - Fernlo.spacing.unit)
                                text: body.card.sinceText
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font: Fernlo.type.meta.font
                                color: body.sinceColor
                                Accessible.ignored: true
                            }
                        }
                    }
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
                            font: body.wide ? Fernlo.type.figureXLarge.font : Fernlo.type.figureLarge.font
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
                                font: Fernlo.type.mono.font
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
                                    font: Fernlo.type.bodyFigure.font
                                    color: Fernlo.colors.criticalText
                                    anchors.baseline: limitWord.baseline
                                    Accessible.ignored: true
                                }
                                Text {
                                    id: limitWord
                                    text: body.card.splitWord
                                    textFormat: Text.PlainText
                                    font: Fernlo.type.bodySmall.font
                                    color: Fernlo.colors.textSecondary
                                    Accessible.ignored: true
                                }
                                Text {
                                    visible: !parent.atLimit
                                    width: Math.max(0, parent.width - x)
                                    text: body.card.limitText
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font: Fernlo.type.bodyFigure.font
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
                                font: Fernlo.type.caption.font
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
                                font: Fernlo.type.caption.font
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
                    font: Fernlo.type.meta.font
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

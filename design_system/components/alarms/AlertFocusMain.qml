import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The focus card's main column: severity and lifecycle, the name as a
// title, the summary, the value set large against its limit and the meta
// line (start, evidence link, acknowledgement, shelved and muted stamps).
Column {
    id: main

    required property AlertCardItem card
    readonly property real unit: Fernlo.spacing.unit
    // Meta items are centred on their line; the link sets its height.
    readonly property real metaLineHeight: card.evidenceLinkOffered ? Fernlo.spacing.minTarget : 0
    readonly property bool hasMeta: card.hasTime || card.evidenceLinkOffered || card.hasAck || card.shelved
                                    || card.muted

    Row {
        width: main.width
        spacing: 2 * main.unit
        SafetyGlyph {
            severity: main.card.severity
            filled: main.card.firing
            size: 5 * main.unit
            width: 5 * main.unit
            height: 5 * main.unit
            color: main.card.severityTextColor
        }
        // One text of two spans: the severity in caps, then the lifecycle.
        Row {
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: word
                text: main.card.severityWord
                textFormat: Text.PlainText
                font: FernloText.type.overline.font
                color: main.card.severityTextColor
            }
            Text {
                anchors.baseline: word.baseline
                width: Math.min(implicitWidth, Math.max(0, main.width - 7 * main.unit - word.width))
                text: " \u00b7 " + main.card.lifecycleWord
                textFormat: Text.PlainText
                font: FernloText.type.meta.font
                color: Fernlo.colors.textSecondary
                elide: Text.ElideRight
            }
        }
    }
    Item { width: 1; height: 1.5 * main.unit }
    Text {
        objectName: "alert-focus-name"
        width: main.width
        text: main.card.name
        textFormat: Text.PlainText
        font: main.card.focusTitleStyle(FernloText.type).font
        color: Fernlo.colors.textPrimary
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: main.unit; visible: summary.visible }
    Text {
        id: summary
        visible: main.card.summary.length > 0
        width: main.width
        text: main.card.summary
        textFormat: Text.PlainText
        font: FernloText.type.body.font
        color: Fernlo.colors.textSecondary
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 2 * main.unit; visible: big.visible }
    AlertBigValueItem {
        id: big
        objectName: "alert-focus-value"
        visible: main.card.hasValue
        width: main.width
        height: implicitHeight
        valueText: main.card.valueText
        caption: main.card.bigValueCaption
        limitText: main.card.shownLimitText
        atLimit: main.card.breachDirection === BreachDirection.BreachDirection.at
        valueStyle: FernloText.type.figureXLarge
        captionStyle: FernloText.type.bodySmall
        limitStyle: FernloText.type.figure
        valueColor: main.card.severityTextColor
        captionColor: Fernlo.colors.textSecondary
        limitColor: Fernlo.colors.textPrimary
        unit: main.unit
    }
    Item { width: 1; height: 2.5 * main.unit; visible: main.hasMeta }
    Flow {
        objectName: "alert-focus-meta"
        visible: main.hasMeta
        width: main.width
        spacing: 2 * main.unit

        // Items keep 5 base units apart along the line; 2 between lines.
        Item {
            visible: main.card.hasTime
            width: Math.min(started.implicitWidth + 3 * main.unit, main.width)
            height: Math.max(main.metaLineHeight, started.implicitHeight)
            Row {
                id: started
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1.5 * main.unit
                IconGlyph { icon: Icon.Clock; size: 4 * main.unit; color: Fernlo.colors.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: Math.min(implicitWidth, Math.max(0, main.width - 5.5 * main.unit))
                    elide: Text.ElideRight
                    text: main.card.startedText
                    textFormat: Text.PlainText
                    font: FernloText.type.meta.font
                    color: Fernlo.colors.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        Item {
            visible: main.card.evidenceLinkOffered
            width: link.width + 3 * main.unit
            height: link.height
            KorvoFocusRing {
                id: link
                objectName: "alert-focus-evidence-link"
                cornerRadius: Fernlo.elevation.pillRadius
                outset: 2
                width: linkRow.implicitWidth
                height: Math.max(Fernlo.spacing.minTarget, linkRow.implicitHeight)
                onActivated: main.card.openEvidence()
                Accessible.role: Accessible.Button
                Accessible.name: main.card.evidenceLinkLabel
                Accessible.onPressAction: main.card.openEvidence()
                Row {
                    id: linkRow
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1.5 * main.unit
                    Accessible.ignored: true
                    IconGlyph { icon: Icon.LayoutGrid; size: 4 * main.unit; color: Fernlo.colors.accent; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        width: Math.min(implicitWidth, Math.max(0, main.width - 11 * main.unit))
                        elide: Text.ElideRight
                        text: main.card.evidenceLabel
                        textFormat: Text.PlainText
                        font: FernloText.type.meta.font
                        color: Fernlo.colors.accent
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.ignored: true
                    }
                    IconGlyph { icon: Icon.ChevronRight; size: 4 * main.unit; color: Fernlo.colors.accent; anchors.verticalCenter: parent.verticalCenter }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: main.card.openEvidence()
                }
            }
        }
        Item {
            visible: main.card.hasAck
            width: Math.min(ackRow.implicitWidth + 3 * main.unit, main.width)
            height: Math.max(main.metaLineHeight, ackRow.implicitHeight)
            Row {
                id: ackRow
                anchors.verticalCenter: parent.verticalCenter
                spacing: 1.5 * main.unit
                IconGlyph { icon: Icon.Check; size: 3.5 * main.unit; color: Fernlo.colors.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    width: Math.min(implicitWidth, Math.max(0, main.width - 5 * main.unit))
                    elide: Text.ElideRight
                    text: main.card.ackText
                    textFormat: Text.PlainText
                    font: FernloText.type.meta.font
                    color: Fernlo.colors.textSecondary
                    anchors.verticalCenter: parent.verticalCenter
                }
            }
        }
        Item {
            visible: main.card.shelved
            width: shelvedChip.implicitWidth + 3 * main.unit
            height: Math.max(main.metaLineHeight, shelvedChip.implicitHeight)
            AlertShelvedChip { id: shelvedChip; anchors.verticalCenter: parent.verticalCenter; text: main.card.shelvedText; availableWidth: main.width }
        }
        Item {
            visible: main.card.muted
            width: mutedChip.implicitWidth + 3 * main.unit
            height: Math.max(main.metaLineHeight, mutedChip.implicitHeight)
            AlertShelvedChip { id: mutedChip; anchors.verticalCenter: parent.verticalCenter; text: main.card.mutedText; availableWidth: main.width }
        }
    }
}

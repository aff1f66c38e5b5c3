import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The row card's text column: name, summary, the value against its limit,
// the acknowledgement and the shelved and muted stamps.
Column {
    id: texts

    required property AlertCardItem card
    readonly property real unit: Fernlo.spacing.unit
    readonly property color toneColor: card.resolved ? Fernlo.colors.textSecondary : card.severityTextColor

    Text {
        objectName: "alert-row-name"
        width: texts.width
        text: texts.card.name
        textFormat: Text.PlainText
        font: FernloText.type.title.font
        color: texts.card.resolved ? Fernlo.colors.textSecondary : Fernlo.colors.textPrimary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Item { width: 1; height: texts.unit / 2; visible: summary.visible }
    Text {
        id: summary
        objectName: "alert-row-summary"
        visible: texts.card.summary.length > 0
        width: texts.width
        text: texts.card.summary
        textFormat: Text.PlainText
        font: FernloText.type.body.font
        color: Fernlo.colors.textSecondary
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
    Item { width: 1; height: texts.unit; visible: breach.visible }
    AlertBreachLine {
        id: breach
        objectName: "alert-row-breach"
        visible: texts.card.hasValue
        width: texts.width
        valueText: texts.card.valueText
        limitText: texts.card.shownLimitText
        direction: texts.card.breachDirection
        color: texts.toneColor
    }
    Item { width: 1; height: texts.unit; visible: ack.visible }
    Text {
        id: ack
        objectName: "alert-row-ack"
        visible: texts.card.hasAck
        width: texts.width
        text: texts.card.ackText
        textFormat: Text.PlainText
        font: FernloText.type.meta.font
        color: Fernlo.colors.textSecondary
        elide: Text.ElideRight
    }
    Item { width: 1; height: texts.unit; visible: texts.card.shelved }
    AlertShelvedChip {
        objectName: "alert-row-shelved"
        visible: texts.card.shelved
        text: texts.card.shelvedText
        availableWidth: texts.width
    }
    Item { width: 1; height: texts.unit; visible: texts.card.muted }
    AlertShelvedChip {
        objectName: "alert-row-muted"
        visible: texts.card.muted
        text: texts.card.mutedText
        availableWidth: texts.width
    }
}

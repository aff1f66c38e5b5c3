import QtQuick
import Korvo.DesignSystem

// "THIS POLICY": the policy's facts, one read-only row each with its value.
KorvoSettingCard {
    id: card
    required property string policyId
    required property var entries // [{title, value, attention}]
    objectName: "escalation-facts-" + policyId

    Repeater {
        model: card.entries
        Column {
            id: entry
            required property var modelData
            required property int index
            KorvoRowDivider { width: entry.width; visible: entry.index > 0 }
            KorvoSettingRow {
                objectName: "escalation-fact-" + card.policyId + "-" + entry.index
                width: entry.width
                kind: KorvoRowKind.KorvoRowKind.readOnly
                title: entry.modelData.title
                value: entry.modelData.value
                attention: entry.modelData.attention
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// "THIS POLICY": the policy's facts, one read-only row each with its value.
KorvoSettingCard {
    id: card
    required property string policyId
    // Its facts are the card's rows.
    required property escalationPolicyItem block
    objectName: "escalation-facts-" + policyId

    Repeater {
        model: card.block.facts
        Column {
            id: entry
            required property escalationRowItem modelData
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

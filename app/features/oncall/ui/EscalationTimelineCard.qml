import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// "IF NOBODY ACKNOWLEDGES": when each step pages, one indented read-only
// row each. With `leadingSlot` every row keeps room for the attention glyph.
KorvoSettingCard {
    id: card
    required property string policyId
    // Its timeline rows are the card's rows.
    required property escalationPolicyItem block
    property bool leadingSlot: false
    readonly property real u: Fernlo.spacing.unit
    objectName: "escalation-timeline-" + policyId

    Repeater {
        model: card.block.timelineRows
        Column {
            id: entry
            required property escalationRowItem modelData
            required property int index
            KorvoRowDivider { width: entry.width; visible: entry.index > 0 }
            KorvoSettingRow {
                objectName: "escalation-timeline-" + card.policyId + "-" + entry.index
                width: entry.width
                kind: KorvoRowKind.KorvoRowKind.readOnly
                indented: true
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                attention: entry.modelData.attention
                leadingWidth: card.leadingSlot ? 5 * card.u : -1
                leading: card.leadingSlot ? slot : null
            }
        }
    }
    Component {
        id: slot
        Item { implicitWidth: 5 * card.u; implicitHeight: 5 * card.u }
    }
}

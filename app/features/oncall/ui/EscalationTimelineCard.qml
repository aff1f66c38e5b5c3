import QtQuick
import Korvo.DesignSystem

// "IF NOBODY ACKNOWLEDGES": when each step pages, one indented read-only
// row each. With `leadingSlot` every row keeps room for the attention glyph.
KorvoSettingCard {
    id: card
    required property string policyId
    required property var entries // [{title, subtitle, attention}]
    property bool leadingSlot: false
    readonly property real u: Fernlo.spacing.unit
    objectName: "escalation-timeline-" + policyId

    Repeater {
        model: card.entries
        Column {
            id: entry
            required property var modelData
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

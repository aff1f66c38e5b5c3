import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// A card of role rows (select kind) with dividers; a tap on a tappable row
// hands its role to `picked`.
KorvoSettingCard {
    id: card

    required property list<roleOptionItem> options

    signal picked(int role)

    Repeater {
        model: card.options

        ColumnLayout {
            id: entry
            required property roleOptionItem modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0

            KorvoRowDivider {
                visible: entry.index > 0
                Layout.fillWidth: true
            }
            KorvoSettingRow {
                objectName: "role-option-" + entry.modelData.role
                Layout.fillWidth: true
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                selected: entry.modelData.selected
                kind: KorvoRowKind.KorvoRowKind.select
                tapAction: entry.modelData.tappable ? () => card.picked(entry.modelData.role) : null
            }
        }
    }
}

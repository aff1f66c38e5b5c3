import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// One card of the member sheet: header, caption and rows with dividers
// between them. An action row hands its action to `chosen`.
KorvoSettingCard {
    id: card

    required property memberSheetCardItem data_

    signal chosen(int action)

    objectName: "member-sheet-card-" + data_.key
    header: data_.header
    caption: data_.caption

    Repeater {
        model: card.data_.rows

        ColumnLayout {
            id: entry
            required property memberSheetRowItem modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0

            KorvoRowDivider {
                visible: entry.index > 0
                Layout.fillWidth: true
            }
            KorvoSettingRow {
                objectName: entry.modelData.key.length > 0 ? entry.modelData.key
                                                           : "member-sheet-row-" + entry.modelData.title
                Layout.fillWidth: true
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                value: entry.modelData.value
                attention: entry.modelData.attention
                leadingIcon: entry.modelData.icon
                kind: entry.modelData.action >= 0 ? KorvoRowKind.KorvoRowKind.action
                                                  : KorvoRowKind.KorvoRowKind.readOnly
                tapAction: entry.modelData.action >= 0 ? () => card.chosen(entry.modelData.action) : null
            }
        }
    }
}

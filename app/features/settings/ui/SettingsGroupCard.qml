import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// A group on the hub: its label as the card's header and one row per section.
KorvoSettingCard {
    id: card

    required property SettingsEntry entry
    signal open(string sectionId)

    header: card.entry.label
    caption: card.entry.caption

    Repeater {
        model: card.entry.rows
        delegate: Column {
            id: slot
            required property SettingsEntry modelData
            required property int index
            KorvoRowDivider {
                visible: slot.index > 0
                width: slot.width
            }
            SettingsSectionRow {
                width: slot.width
                entry: slot.modelData
                onOpen: id => card.open(id)
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// A card block: its title as the card's header and one row per visible
// item, with dividers between them. A card whose items are all hidden still
// shows its header.
KorvoSettingCard {
    id: card

    required property SettingsEntry entry

    objectName: "settings-card-block"
    header: card.entry.title

    Repeater {
        model: card.entry.items
        delegate: Column {
            id: slot
            required property settingsItemRow row
            required property SettingsEntry entry
            required property int index
            KorvoRowDivider {
                visible: slot.index > 0
                width: slot.width
            }
            SettingsItemView {
                width: slot.width
                row: slot.row
                entry: slot.entry
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// The hub's blocks, 16 apart: identity blocks, the quick block and a card
// per group.
Column {
    id: hub

    required property list<QtObject> entries
    signal open(string sectionId)

    spacing: SettingsMetrics.blockGap

    Repeater {
        model: hub.entries
        delegate: Loader {
            id: slot
            required property SettingsEntry modelData
            width: hub.width
            sourceComponent: slot.modelData.kind === SettingsEntryKind.Card ? card : block

            Component {
                id: card
                SettingsGroupCard {
                    entry: slot.modelData
                    onOpen: id => hub.open(id)
                }
            }
            Component {
                id: block
                SettingsBlockHost {
                    entry: slot.modelData
                    onOpen: id => hub.open(id)
                }
            }
        }
    }
}

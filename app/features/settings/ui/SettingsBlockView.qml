import QtQuick
import Korvo.Settings

// One block of a section page: a card block drawn here, or the view of a
// custom block.
Item {
    id: view

    required property SettingsEntry entry

    readonly property bool card: view.entry.kind === SettingsEntryKind.CardBlock

    implicitHeight: view.card ? cardBlock.implicitHeight : customBlock.implicitHeight

    Loader {
        id: customBlock
        width: view.width
        active: !view.card
        source: view.card ? "" : view.entry.component
    }
    SettingsCardBlockView {
        id: cardBlock
        visible: view.card
        width: view.width
        entry: view.entry
    }
}

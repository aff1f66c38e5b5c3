import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// A section's block on the hub or in the index: the block's component in an
// identity host that tells it where it is and carries its open request. The
// quick block with more blocks behind it gets an "All … settings" row: inside
// its card when the block is a card, else in a card of its own below.
SettingsIdentityHost {
    id: host

    required property SettingsEntry entry
    signal open(string sectionId)

    property bool extraInCard: false
    readonly property bool hasExtra: host.entry.extraRowTitle.length > 0

    placement: host.entry.placement
    selected: host.entry.selected
    implicitHeight: column.implicitHeight
    onOpenRequested: host.open(host.entry.sectionId)

    Component {
        id: extraRows
        Column {
            property bool divided: true
            KorvoRowDivider {
                visible: parent.divided
                width: parent.width
            }
            KorvoSettingRow {
                objectName: "settings-all-row"
                width: parent.width
                title: host.entry.extraRowTitle
                kind: KorvoRowKind.KorvoRowKind.navigate
                tapAction: () => host.open(host.entry.sectionId)
            }
        }
    }

    Column {
        id: column
        width: host.width
        spacing: SettingsMetrics.blockGap

        Loader {
            id: block
            width: column.width
            source: host.entry.component
            onLoaded: {
                host.adopt(block.item)
                host.extraInCard = host.hasExtra && host.appendToCard(block.item, extraRows)
            }
        }
        KorvoSettingCard {
            visible: host.hasExtra && !host.extraInCard
            width: column.width
            KorvoSettingRow {
                objectName: "settings-all-row"
                title: host.entry.extraRowTitle
                kind: KorvoRowKind.KorvoRowKind.navigate
                tapAction: () => host.open(host.entry.sectionId)
            }
        }
    }
}

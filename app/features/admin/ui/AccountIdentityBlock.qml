import QtQuick
import Korvo.DesignSystem
import Korvo.Admin

// The account section's identity block: a headerless card holding the
// identity header on the hub and the page; in the index the header's row
// alone, without the card.
Item {
    id: block
    objectName: "account-identity-block"

    property string hostPlacement: "onPage"
    property bool hostSelected: false
    signal openRequested()

    readonly property AccountIdentityHeaderModel header: AccountIdentityHeaderModel {
        placement: block.hostPlacement
        hostSelected: block.hostSelected
    }

    implicitWidth: block.header.inCard ? card.implicitWidth : row.implicitWidth
    implicitHeight: block.header.inCard ? card.implicitHeight : row.implicitHeight

    KorvoSettingCard {
        id: card
        visible: block.header.inCard
        width: block.width
        AccountIdentityHeader {
            model: block.header
            onOpen: block.openRequested()
        }
    }
    AccountIdentityHeader {
        id: row
        visible: !block.header.inCard
        width: block.width
        model: block.header
        onOpen: block.openRequested()
    }
}

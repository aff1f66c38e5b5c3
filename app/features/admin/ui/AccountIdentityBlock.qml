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

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: block.width
        sourceComponent: block.header.inCard ? card : row
    }

    Component {
        id: card
        KorvoSettingCard {
            AccountIdentityHeader {
                model: block.header
                onOpen: block.openRequested()
            }
        }
    }
    Component {
        id: row
        AccountIdentityHeader {
            model: block.header
            onOpen: block.openRequested()
        }
    }
}

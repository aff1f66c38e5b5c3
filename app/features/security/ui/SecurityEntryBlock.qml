import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// The section's identity block. Its host (the settings hub or index) sets
// where it stands; on the section's own page, with no host, it is the
// Passkeys card.
Item {
    id: block

    property string hostPlacement: "onPage"
    property bool hostSelected: false
    readonly property int form: SecuritySection.entryForm(hostPlacement)

    signal openRequested()

    implicitWidth: loader.item ? loader.item.implicitWidth : 0
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: block.width
        sourceComponent: block.form === SecuritySection.IndexRow ? indexRow
                       : block.form === SecuritySection.HubRow ? hubCard
                       : passkeysCard
    }

    Component {
        id: passkeysCard
        KorvoSettingCard {
            header: SecuritySection.passkeysTitle
            caption: SecuritySection.passkeysCaption

            PasskeysBody {}
        }
    }

    Component {
        id: indexRow
        SecurityEntryRow {
            inIndex: true
            hostSelected: block.hostSelected
            onOpen: block.openRequested()
        }
    }

    Component {
        id: hubCard
        KorvoSettingCard {
            SecurityEntryRow {
                onOpen: block.openRequested()
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// What one content entry of the alert list shows, by its kind.
Item {
    id: element

    property alertsBodyEntry entry
    property Item body
    property AlertsBodyModel model

    readonly property int kind: entry.kind
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    Loader {
        id: loader
        width: element.width
        sourceComponent: {
            switch (element.kind) {
            case AlertsEntryKind.AlertsEntryKind.alert: return alertRow
            case AlertsEntryKind.AlertsEntryKind.breach: return breachRow
            case AlertsEntryKind.AlertsEntryKind.leavingBreach:
            case AlertsEntryKind.AlertsEntryKind.closingBreach: return breachTile
            default: return chrome
            }
        }
    }

    Component {
        id: alertRow
        AlertRowSlot {
            entry: element.entry
            body: element.body
        }
    }

    Component {
        id: breachRow
        DisclosureReveal {
            animate: element.entry.reveal && !KorvoMotionSettings.disableAnimations
            BreachRowSlot {
                width: parent ? parent.width : 0
                entry: element.entry
                body: element.body
            }
        }
    }

    Component {
        id: breachTile
        BreachRowSlot {
            entry: element.entry
            body: element.body
        }
    }

    Component {
        id: chrome
        ListChromeSlot {
            entry: element.entry
            body: element.body
        }
    }
}

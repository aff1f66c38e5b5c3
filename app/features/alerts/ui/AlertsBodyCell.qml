import QtQuick
import Korvo.DesignSystem
import Korvo.Motion
import Korvo.Alerts

// One element of the alert list's content, as FlipResort places it: the
// focus row across the whole width with 16 px below it, every other element
// in the left column (the whole width but on large windows).
Item {
    id: cell

    property alertsBodyEntry entry
    property string key
    property int index
    property Item body
    property AlertsBodyModel model
    property real columnWidth: width

    readonly property int kind: entry.kind
    readonly property bool focusRow: kind === AlertsEntryKind.AlertsEntryKind.alert && entry.focus

    // The focus row keeps its 16 px gap below itself.
    implicitHeight: loader.item ? loader.item.implicitHeight : 0

    // The hover sent after each frame skips the rows away from the pointer.
    HoverRoom {
        width: Math.max(cell.width, loader.width)
        height: Math.max(cell.height, loader.height)

        Loader {
            id: loader
            width: cell.focusRow ? cell.width : cell.columnWidth
            height: item ? item.implicitHeight : 0
            sourceComponent: {
                switch (cell.kind) {
                case AlertsEntryKind.AlertsEntryKind.leavingBreach: return leavingComponent
                case AlertsEntryKind.AlertsEntryKind.closingBreach: return closingComponent
                default: return elementComponent
                }
            }
        }
    }

    Component {
        id: elementComponent
        AlertsBodyElement {
            entry: cell.entry
            body: cell.body
            model: cell.model
        }
    }

    Component {
        id: leavingComponent
        LeavingEntry {
            AlertsBodyElement {
                width: parent ? parent.width : 0
                entry: cell.entry
                body: cell.body
                model: cell.model
                enabled: false
            }
            onDone: cell.model.rowPlayedOut(cell.key)
        }
    }

    Component {
        id: closingComponent
        DisclosureReveal {
            collapse: true
            onDone: cell.model.rowPlayedOut(cell.key)
            AlertsBodyElement {
                width: parent ? parent.width : 0
                entry: cell.entry
                body: cell.body
                model: cell.model
                enabled: false
            }
        }
    }
}

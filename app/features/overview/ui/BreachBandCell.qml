import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Motion
import Korvo.Overview

// One cell of the breach band: the promoted card or a breach row, with 8 px
// below; a leaving entry plays out, ignoring input, then is dropped.
Item {
    id: cell

    required property breachBandItem entry
    required property string key
    required property BreachBandModel band
    // The width of one column of the list: an entry is never wider.
    required property real columnWidth

    objectName: key
    implicitHeight: body.item ? body.item.implicitHeight + 8 : 0

    readonly property real entryWidth: Math.min(cell.width, cell.columnWidth)

    Loader {
        id: body
        width: cell.entryWidth
        sourceComponent: cell.entry.leaving ? leavingEntry : liveEntry
    }

    Component {
        id: liveEntry
        BreachBandEntry {
            width: cell.entryWidth
            entry: cell.entry
            onOpen: cell.band.open(cell, cell.entry.panelId)
        }
    }
    Component {
        id: leavingEntry
        LeavingEntry {
            width: cell.entryWidth
            onDone: cell.band.finishLeaving(cell.entry.entryKey)
            BreachBandEntry {
                width: cell.entryWidth
                entry: cell.entry
                enabled: false
            }
        }
    }
}

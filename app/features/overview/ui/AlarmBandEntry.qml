import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Motion
import Korvo.Overview

// One cell of the alarm band: the promoted equipment card or a compact row,
// 8 px apart; an entry on its way out plays out and takes no input.
Item {
    id: cell

    required property var entry
    required property string key
    required property AlarmBandModel band

    objectName: key
    // A cell's key says whether it leaves, so this never changes for a cell.
    implicitHeight: holder.implicitHeight + 8

    Loader {
        id: holder
        width: cell.width
        sourceComponent: cell.entry.leaving ? leavingView : (cell.entry.card ? cardView : rowView)
    }

    Component {
        id: leavingView
        LeavingEntry {
            width: cell.width
            enabled: false
            onDone: cell.band.leavingDone(cell.entry.bandKey)
            Loader {
                width: cell.width
                sourceComponent: cell.entry.card ? cardView : rowView
            }
        }
    }

    Component {
        id: rowView
        AlarmRowCompact {
            objectName: "alarm-band-row"
            width: cell.width
            height: implicitHeight
            title: cell.entry.title
            age: cell.entry.age
            detail: cell.entry.detail
            valueText: cell.entry.valueText
            limitText: cell.entry.limitText
            breachDirection: cell.entry.direction
            warning: cell.entry.warning
            info: cell.entry.info
            glyph: true
            acknowledged: cell.entry.acknowledged
            ackText: cell.entry.ackText
            trend: cell.entry.trend
            limitValue: cell.entry.limitValue
            breachIndex: cell.entry.breachIndex
            layout: cell.entry.rowLayout
            statuses: cell.entry.statuses
            acknowledging: cell.entry.acknowledging
            openAction: cell.entry.opens ? () => cell.band.open(cell.entry.bandKey) : null
            acknowledgeAction: cell.entry.acknowledges ? () => cell.band.acknowledge(cell.entry.bandKey) : null
        }
    }

    Component {
        id: cardView
        EquipmentAlarmCard {
            objectName: "alarm-band-card"
            width: cell.width
            height: implicitHeight
            equipment: cell.entry.equipment
            metric: cell.entry.metric
            valueText: cell.entry.valueText
            limitText: cell.entry.limitText
            sinceText: cell.entry.sinceText
            direction: cell.entry.direction
            trend: cell.entry.trend
            limitValue: cell.entry.limitValue
            breachIndex: cell.entry.breachIndex
            supporting: cell.entry.supporting
            lifecycle: cell.entry.lifecycle
            ackLine: cell.entry.ackLine
            art: cell.entry.art
            ornament: cell.entry.ornament
            cardScale: AlarmCardScale.AlarmCardScale.standard
            badge: cell.entry.badge
            stateLabel: cell.entry.stateLabel
            erupt: cell.entry.erupt
            layout: cell.entry.cardLayout
            onsetText: cell.entry.onsetText
            opens: cell.entry.opens
            acknowledges: cell.entry.acknowledges
            opensPanel: cell.entry.opensPanel
            acknowledging: cell.entry.acknowledging
            onOpened: cell.band.open(cell.entry.bandKey)
            onPanelOpened: cell.band.open(cell.entry.bandKey)
            onAcknowledged: cell.band.acknowledge(cell.entry.bandKey)
        }
    }
}

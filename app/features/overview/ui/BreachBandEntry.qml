import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Overview

// A breach band entry: the promoted breach as an equipment alarm card, any
// other as a breach row focusable by keys. open() on a tap, Enter or Space;
// a disabled entry (one playing out) opens nothing.
Item {
    id: root

    required property breachBandItem entry
    signal open()

    implicitHeight: body.item ? body.item.implicitHeight : 0

    // Only the form the entry takes is made.
    Loader {
        id: body
        width: root.width
        sourceComponent: root.entry.card ? cardForm : rowForm
    }

    Component {
        id: cardForm
        EquipmentAlarmCard {
            objectName: "threshold-breach-card"
            width: root.width
            height: implicitHeight
            equipment: root.entry.equipment
            valueText: root.entry.valueText
            limitText: root.entry.limitText
            sinceText: root.entry.since
            direction: root.entry.direction
            trend: root.entry.samples
            limitValue: root.entry.limitValue
            breachIndex: root.entry.breachIndex
            lifecycle: AlarmLifecycle.AlarmLifecycle.unacked
            art: root.entry.art
            ornament: root.entry.ornament
            cardScale: AlarmCardScale.AlarmCardScale.standard
            badge: root.entry.badge
            stateLabel: root.entry.stateWord
            erupt: false
            layout: AlarmCardLayout.AlarmCardLayout.stacked
            opens: root.enabled
            acknowledges: false
            onOpened: root.open()
        }
    }

    Component {
        id: rowForm
        KorvoFocusRing {
            objectName: "threshold-breach-row-focus"
            width: root.width
            height: row.implicitHeight
            implicitHeight: row.implicitHeight
            activatable: root.enabled
            cornerRadius: 12
            outset: 2
            onActivated: root.open()
            Accessible.role: Accessible.Button
            Accessible.name: row.semanticSentence
            Accessible.onPressAction: root.open()

            BreachRow {
                id: row
                objectName: "threshold-breach-row"
                width: parent.width
                height: implicitHeight
                title: root.entry.equipment
                valueText: root.entry.valueText
                limitText: root.entry.limitText
                direction: root.entry.direction
                warning: root.entry.warning
                trend: root.entry.samples
                limitValue: root.entry.limitValue
                breachIndex: root.entry.breachIndex
                tapAction: root.enabled ? (() => root.open()) : null
            }
        }
    }
}

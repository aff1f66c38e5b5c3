import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Overview

// A breach band entry: the promoted breach as an equipment alarm card, any
// other as a breach row focusable by keys. open() on a tap, Enter or Space.
Item {
    id: root

    required property var entry
    signal open()

    implicitHeight: entry.card ? card.implicitHeight : row.implicitHeight

    EquipmentAlarmCard {
        id: card
        objectName: "threshold-breach-card"
        visible: root.entry.card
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
        opens: root.enabled && root.entry.card
        acknowledges: false
        onOpened: root.open()
    }

    KorvoFocusRing {
        id: ring
        objectName: "threshold-breach-row-focus"
        visible: !root.entry.card
        width: root.width
        height: row.implicitHeight
        activatable: root.enabled && !root.entry.card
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

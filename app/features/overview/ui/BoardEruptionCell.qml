import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Overview

// The erupting group's place on the board: the large alarm card of the first
// critical breach, then a row for every other critical breach and every
// critical alert that no panel joins. Everything shown comes from
// WallMountBoardModel; a tap drills into the overview dashboard.
Column {
    id: cell
    objectName: "board-eruption-cell"

    required property WallMountBoardModel board
    required property CommandCenterModel page
    readonly property wallMountBoardView boardView: board.state
    readonly property eruptionCardView view: boardView.eruptionCard

    // The card takes its supporting metrics as a list of values; a typed list passes as one.
    function valuesOf(list) { return list }

    spacing: 12

    EquipmentAlarmCard {
        id: card
        objectName: "board-eruption-card"
        width: cell.width
        // The card has its own board sizes: the board's text scale stops here.
        FernloText.scale: 1.0
        equipment: cell.view.equipment
        valueText: cell.view.valueText
        limitText: cell.view.limitText
        sinceText: cell.view.sinceText
        direction: cell.view.direction
        trend: cell.view.trend
        limitValue: cell.view.limitValue
        breachIndex: cell.view.breachIndex >= 0 ? cell.view.breachIndex : undefined
        supporting: cell.valuesOf(cell.view.supporting)
        lifecycle: cell.view.acknowledged ? AlarmLifecycle.AlarmLifecycle.acked : AlarmLifecycle.AlarmLifecycle.unacked
        ackLine: cell.view.ackLine
        art: cell.view.art
        ornament: cell.view.ornament
        cardScale: AlarmCardScale.AlarmCardScale.board
        badge: cell.view.badge
        stateLabel: cell.view.stateLabel
        erupt: cell.view.erupt
        layout: AlarmCardLayout.AlarmCardLayout.stacked
        opens: true
        acknowledges: false
        onOpened: cell.page.drill()
    }

    Repeater {
        model: cell.boardView.eruptionRows
        Loader {
            id: rowBox
            required property eruptionRowView modelData
            objectName: "board-eruption-row-" + modelData.key
            width: cell.width
            sourceComponent: modelData.breachRow ? breachComponent : alarmComponent
            Component {
                id: alarmComponent
                AlarmRowCompact {
                    width: rowBox.width
                    title: rowBox.modelData.title
                    valueText: rowBox.modelData.valueText
                    limitText: rowBox.modelData.limitText
                    breachDirection: rowBox.modelData.direction
                    age: rowBox.modelData.age
                    warning: false
                    glyph: false
                    acknowledged: rowBox.modelData.acknowledged
                    ackText: rowBox.modelData.ackText
                    layout: AlarmRowLayout.AlarmRowLayout.cascade
                    openAction: () => cell.page.drill()
                }
            }
            Component {
                id: breachComponent
                BreachRow {
                    width: rowBox.width
                    title: rowBox.modelData.title
                    valueText: rowBox.modelData.valueText
                    limitText: rowBox.modelData.hasLimitText ? rowBox.modelData.limitText : undefined
                    direction: rowBox.modelData.direction
                    warning: false
                    trend: rowBox.modelData.trend
                    limitValue: rowBox.modelData.limitValue
                    breachIndex: rowBox.modelData.breachIndex >= 0 ? rowBox.modelData.breachIndex : undefined
                    tapAction: () => cell.page.drill()
                }
            }
        }
    }
}

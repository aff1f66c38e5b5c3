import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Alerts

// A reading outside its limits that no alert rule watches, as a BreachRow;
// a tap opens the breach inspector.
Item {
    id: root

    property breachValue breach

    readonly property BreachRowTileModel model: tile

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight

    BreachRowTileModel {
        id: tile
        breach: root.breach
    }

    BreachRow {
        id: row
        objectName: "breach-row-tile"
        width: root.width
        height: implicitHeight
        title: tile.equipment
        valueText: tile.valueText
        limitText: tile.limitText
        direction: tile.direction
        warning: tile.warning
        trend: tile.samples
        limitValue: tile.limitValue
        breachIndex: tile.crossIndex
        tapAction: () => tile.open(root)
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// The tiles of one group on a column grid: instrument tiles one column
// wide, value and status tiles two to a column, equipment cards wide enough
// for their content. `tileDelegate` makes each tile from { tile, width, height }.
Item {
    id: grid
    objectName: "group-grid"

    required property list<overviewTile> tiles
    required property list<int> cellKinds    // GroupCellKind per tile
    property bool compact: false
    required property Component tileDelegate

    readonly property groupGridPlanItem plan: OverviewViewRules.groupGrid(cellKinds, width, compact)

    implicitHeight: tiles.length === 0 ? 0 : rows.implicitHeight

    Column {
        id: rows
        width: grid.width
        spacing: grid.plan.gap
        Repeater {
            model: grid.plan.rows
            Row {
                id: row
                required property groupGridRowItem modelData
                spacing: grid.plan.gap
                Repeater {
                    model: row.modelData.cells
                    Column {
                        id: cell
                        required property groupGridCellItem modelData
                        width: modelData.width
                        spacing: grid.plan.gap
                        Repeater {
                            model: cell.modelData.slotIndexes
                            Loader {
                                required property int modelData
                                readonly property overviewTile tile: grid.tiles[modelData]
                                readonly property real tileHeight: cell.modelData.kind === 1
                                    ? grid.plan.miniHeight
                                    : cell.modelData.height
                                width: cell.width
                                height: tileHeight > 0 ? tileHeight : (item ? item.implicitHeight : 0)
                                sourceComponent: grid.tileDelegate
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// One system group on the board: its cells in lines (C++ wraps them within
// the board body's width), each line 190 high (taller with a mini column),
// its cells sharing the line's width by their natural widths.
SystemGroup {
    id: card

    property boardEntry entry
    property CommandCenterModel page
    property real miniTileHeight: 89

    title: entry.card.title
    level: entry.card.level
    faults: entry.card.faults
    chipText: entry.card.chipText
    statusPill: false
    collapsible: false
    healthEdge: false
    // The wall-mount caps label, 18 px whatever the board's text scale.
    titleStyle: Fernlo.type.wallMountHero().overline

    NestedSurfaceScope {
        width: card.inner
        height: lines.implicitHeight
        Column {
            id: lines
            width: parent.width
            spacing: 12
            Repeater {
                model: card.entry.lines
                Row {
                    id: line
                    required property boardLineView modelData
                    readonly property real flexSum: {
                        let sum = 0
                        for (const c of modelData.cells)
                            sum += c.flex
                        return Math.max(1, sum)
                    }
                    readonly property real free: Math.max(0, lines.width - 12 * (modelData.cells.length - 1))
                    width: lines.width
                    height: modelData.hasComposite ? Math.max(modelData.height, childrenRect.height) : modelData.height
                    spacing: 12
                    Repeater {
                        model: line.modelData.cells
                        Column {
                            id: cell
                            required property boardCellView modelData
                            width: line.free * modelData.flex / line.flexSum
                            spacing: 12
                            Repeater {
                                model: cell.modelData.slotList
                                PanelTitleReserve {
                                    id: reserve
                                    required property overviewSlot modelData
                                    lines: cell.modelData.mini ? 2 : 1
                                    width: cell.width
                                    height: cell.modelData.mini ? card.miniTileHeight
                                          : cell.modelData.composite ? Math.max(line.modelData.height, tile.implicitHeight)
                                          : line.modelData.height
                                    SlotTile {
                                        id: tile
                                        width: reserve.width
                                        height: reserve.height
                                        slot: reserve.modelData
                                        slug: card.page.state.slug
                                        dashboardUid: card.page.state.uid
                                        openAction: () => card.page.drill()
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

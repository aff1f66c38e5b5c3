import QtQuick
import Korvo.Overview

// One row of board cells side by side, 12 apart, sharing the width by their
// flex factors and aligned at the top. After the frame in which its cells
// first stand (and after each change of their identities) the row measures
// them once; EqualHeightRowState keeps the tallest height, which every cell
// then takes.
Item {
    id: row

    required property boardRowView rowView
    required property CommandCenterModel page
    required property WallMountBoardModel board

    readonly property EqualHeightRowState state: heights
    readonly property real flexSum: {
        let sum = 0
        for (const e of rowView.entries)
            sum += e.flex
        return Math.max(1, sum)
    }
    readonly property real free: Math.max(0, width - 12 * (rowView.entries.length - 1))

    implicitHeight: heights.commonHeight > 0 ? heights.commonHeight : cells.childrenRect.height

    EqualHeightRowState {
        id: heights
        identities: row.rowView.identities
        onPendingChanged: if (pending) Qt.callLater(row.measure)
        Component.onCompleted: Qt.callLater(row.measure)
    }

    function measure() {
        if (!heights.pending)
            return
        const list = []
        for (let i = 0; i < cellRepeater.count; ++i) {
            const box = cellRepeater.itemAt(i)
            if (box && box.item)
                list.push(box.item.implicitHeight)
        }
        heights.measure(list)
    }

    Row {
        id: cells
        spacing: 12
        Repeater {
            id: cellRepeater
            model: row.rowView.entries
            Loader {
                id: box
                required property boardEntry modelData
                objectName: modelData.key
                width: row.free * modelData.flex / row.flexSum
                height: heights.commonHeight > 0 ? heights.commonHeight : (item ? item.implicitHeight : 0)
                sourceComponent: modelData.erupting ? eruptionComponent : cardComponent
                Component {
                    id: cardComponent
                    BoardGroupCard {
                        entry: box.modelData
                        page: row.page
                        miniTileHeight: row.board.miniTileHeight
                    }
                }
                Component {
                    id: eruptionComponent
                    BoardEruptionCell {
                        board: row.board
                        page: row.page
                    }
                }
            }
        }
    }

}

import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// The table's grid: a header row over the body, each split into the frozen
// first column and the rest, which scrolls sideways in a strip. The lists
// build only the rows in view; TableScrollLink keeps the halves aligned and
// TableChainScroll hands a drag past the rows' ends on to the page.
Item {
    id: grid
    required property TablePanelModel table
    property bool heightBounded: true

    readonly property real pad: table.padding
    readonly property real extent: table.rowExtent
    readonly property real bodyHeight: heightBounded ? Math.max(0, height - extent - pad) : table.naturalBodyHeight
    readonly property real restWidth: Math.max(0, columns.width - table.frozenWidth)

    implicitHeight: extent + table.naturalBodyHeight + pad

    TableScrollLink {
        header: headerStrip
        body: bodyStrip
        frozen: frozenList
        rest: restList
    }
    TableChainScroll {
        lists: [frozenList, restList]
    }

    Column {
        id: columns
        x: grid.pad
        width: Math.max(0, grid.width - 2 * grid.pad)

        Row {
            objectName: "korvo-table-header"
            height: grid.extent
            TableHeaderItem {
                objectName: "korvo-table-header-frozen"
                width: grid.table.frozenWidth
                height: grid.extent
                table: grid.table
                part: TablePanelModel.Part.frozen
            }
            KorvoScrollAffordance {
                visible: grid.table.hasRest
                width: grid.restWidth
                height: grid.extent
                axis: Qt.Horizontal
                scrollbar: true
                flickable: Flickable {
                    id: headerStrip
                    objectName: "korvo-table-header-strip"
                    clip: true
                    contentWidth: grid.table.restTotal
                    contentHeight: grid.extent
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    TableHeaderItem {
                        objectName: "korvo-table-header-rest"
                        width: grid.table.restTotal
                        height: grid.extent
                        table: grid.table
                        part: TablePanelModel.Part.rest
                    }
                }
            }
        }

        Row {
            objectName: "korvo-table-body"
            height: grid.bodyHeight
            ListView {
                id: frozenList
                objectName: "korvo-table-frozen"
                width: grid.table.frozenWidth
                height: parent.height
                clip: true
                model: grid.table.rowCount
                cacheBuffer: 0
                reuseItems: true
                boundsBehavior: Flickable.StopAtBounds
                delegate: TableRowItem {
                    required property int index
                    objectName: "korvo-table-frozen-row"
                    row: index
                    width: grid.table.frozenWidth
                    height: grid.extent
                    table: grid.table
                    part: TablePanelModel.Part.frozen
                }
            }
            KorvoScrollAffordance {
                visible: grid.table.hasRest
                width: grid.restWidth
                height: parent.height
                axis: Qt.Horizontal
                flickable: Flickable {
                    id: bodyStrip
                    objectName: "korvo-table-body-strip"
                    clip: true
                    contentWidth: grid.table.restTotal
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    ListView {
                        id: restList
                        objectName: "korvo-table-rest"
                        width: grid.table.restTotal
                        height: bodyStrip.height
                        model: grid.table.hasRest ? grid.table.rowCount : 0
                        cacheBuffer: 0
                        reuseItems: true
                        boundsBehavior: Flickable.StopAtBounds
                        delegate: TableRowItem {
                            required property int index
                            objectName: "korvo-table-rest-row"
                            row: index
                            width: grid.table.restTotal
                            height: grid.extent
                            table: grid.table
                            part: TablePanelModel.Part.rest
                        }
                    }
                }
            }
        }
    }
}

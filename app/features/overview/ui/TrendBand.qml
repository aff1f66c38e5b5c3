import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// The overview's chart slots as a grid of equal trend tiles under the band's
// header. The header is the given component (an OverviewSectionHeader), or
// the caps text "TRENDS" when none is given; nothing while showHeader is off.
Column {
    id: band

    property Component header: null
    property overviewSlotList chartSlots
    property string slug
    property string dashboardUid
    property int columns: 1
    property real tileHeight: 240
    property bool showHeader: true

    objectName: "overview-trend-band"
    spacing: 0

    Loader {
        objectName: "overview-trend-band-header"
        width: band.width
        active: band.showHeader
        visible: active
        sourceComponent: band.header !== null ? band.header : defaultHeader
    }

    Component {
        id: defaultHeader
        Item {
            implicitHeight: caps.implicitHeight + 8
            Text {
                id: caps
                y: 4
                width: parent.width
                text: grid.headerText
                textFormat: Text.PlainText
                font: FernloText.type.overline.font
                color: Fernlo.colors.textSecondary
            }
        }
    }

    Item {
        objectName: "overview-trend-band-tiles"
        width: band.width
        height: grid.contentHeight

        TrendBandLayout {
            id: grid
            width: band.width
            columns: band.columns
            tileHeight: band.tileHeight
            count: band.chartSlots.count
        }

        Repeater {
            model: band.chartSlots.count
            delegate: SlotTile {
                required property int index
                readonly property rect cell: index < grid.tiles.length ? grid.tiles[index] : Qt.rect(0, 0, 0, 0)
                objectName: "overview-trend-tile-" + index
                x: cell.x
                y: cell.y
                width: cell.width
                height: cell.height
                slot: band.chartSlots.at(index)
                slug: band.slug
                dashboardUid: band.dashboardUid
            }
        }
    }
}

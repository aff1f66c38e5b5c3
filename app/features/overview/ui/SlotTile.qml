import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardState
import Korvo.Overview

// One overview slot, drawn by the tile its kind takes (status word, trend
// chart, equipment card, or the dashboard's own panel tile), as one button
// that runs `openAction` (the panel's dashboard). A long press reports the
// slot's panel, unless reporting is switched off; the dashboard panel tile
// shown as a face leaves its own long press to the slot, so that one long
// press files one report.
DrillWrap {
    id: tile

    property overviewSlot slot
    property string slug
    property string dashboardUid
    // What a tap does, given by the placing view; null for none.
    property var openAction: null
    readonly property SlotTileModel model: slotModel

    implicitWidth: 240
    // An equipment card is as high as its content; the grid gives the other
    // kinds their height.
    implicitHeight: slotModel.tile === SlotTileModel.Composite && face.item && face.item.implicitHeight > 0
                    ? face.item.implicitHeight : 140
    tapAction: openAction
    reportPanelId: slot.present ? slot.panelId : -1
    label: slotModel.accessibleLabel

    SlotTileModel {
        id: slotModel
        objectName: "slot-tile-model"
        slot: tile.slot
        slug: tile.slug
        dashboardUid: tile.dashboardUid
        colors: Fernlo.colors
    }

    Loader {
        id: face
        objectName: "slot-tile-face"
        anchors.fill: parent
        sourceComponent: {
            switch (slotModel.tile) {
            case SlotTileModel.Status: return statusTile
            case SlotTileModel.Chart: return chartTile
            case SlotTileModel.Composite: return compositeTile
            case SlotTileModel.PanelTile: return panelTile
            }
            return null
        }
    }

    Component {
        id: statusTile
        StatusSlotTile { model: slotModel }
    }
    Component {
        id: chartTile
        ChartSlotTile {
            slot: tile.slot
            slug: tile.slug
            dashboardUid: tile.dashboardUid
        }
    }
    Component {
        id: compositeTile
        CompositeSlotTile { model: slotModel }
    }
    Component {
        id: panelTile
        DashboardPanelTile {
            observed: false
            longPressReports: false
            slug: tile.slug
            dashboardUid: tile.dashboardUid
            panels: slotModel.panels
            panelIndex: 0
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardState

// One cell of a dashboard: the panel joined to its data and drawn by the
// renderer of its type, or its loading placeholder or error card.
Item {
    id: tile

    property string slug
    property string dashboardUid
    // The placed panels and this tile's panel among them.
    property dashboardPanelList panels
    property int panelIndex: -1

    implicitWidth: 240
    implicitHeight: 140

    DashboardPanelTileModel {
        id: tileModel
        objectName: "korvo-panel-tile-model"
        slug: tile.slug
        dashboardUid: tile.dashboardUid
        panels: tile.panels
        panelIndex: tile.panelIndex
        onRendererChanged: tile.loadRenderer()
    }

    Loader {
        objectName: "korvo-panel-tile-loading"
        anchors.fill: parent
        active: tileModel.form === DashboardPanelTileModel.Loading
        visible: active
        sourceComponent: LoadingTile {
            title: tileModel.title
        }
    }

    Loader {
        objectName: "korvo-panel-tile-error"
        anchors.fill: parent
        active: tileModel.form === DashboardPanelTileModel.Error
        visible: active
        sourceComponent: PanelChrome {
            objectName: "korvo-panel-tile-error-card"
            title: tileModel.title
            showTitle: true
            dense: false
            hasError: true
            errorMessage: tileModel.errorMessage
            retryAction: tileModel.canRetry ? function() { tileModel.retry() } : null
        }
    }

    // The renderer is made anew only when its component changes; new frames
    // reach it through its input.
    Loader {
        id: renderer
        objectName: "korvo-panel-tile-renderer"
        anchors.fill: parent
        visible: tileModel.hasRenderer
        property int generation: -1
    }

    function loadRenderer() {
        if (renderer.generation === tileModel.rendererGeneration)
            return
        renderer.generation = tileModel.rendererGeneration
        if (tileModel.hasRenderer)
            renderer.setSource(tileModel.rendererSource, tileModel.rendererProperties)
        else
            renderer.source = ""
    }

    Component.onCompleted: loadRenderer()
}

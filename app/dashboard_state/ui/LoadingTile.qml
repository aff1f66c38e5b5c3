import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardState

// A panel whose data is loading for the first time: the panel frame's
// loading face under the title, noting the long range after 30 s.
Item {
    id: tile
    property string title

    implicitWidth: chrome.implicitWidth
    implicitHeight: chrome.implicitHeight

    LoadingTileModel {
        id: model
        objectName: "korvo-loading-tile-model"
    }

    PanelChrome {
        id: chrome
        objectName: "korvo-loading-tile"
        anchors.fill: parent
        title: tile.title
        isLoading: true
        showTitle: true
        loadingLabel: model.loadingLabel
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Dashboards

// The route /dashboards: the active site's dashboards, or the placeholder
// or a message while the site or its list loads, is empty or failed.
DashboardsScaffold {
    id: screen
    objectName: "dashboard-list-screen"

    title: listModel.title

    DashboardListModel { id: listModel }
    RouterView { id: router }

    OfflineBanner {
        id: kept
        objectName: "dashboard-list-offline-banner"
        width: parent.width
        visible: listModel.cached
    }
    Loader {
        anchors.fill: parent
        anchors.topMargin: kept.visible ? kept.height : 0
        sourceComponent: listModel.body === DashboardListModel.Grid ? grid
                         : listModel.body === DashboardListModel.Message ? message : skeleton
    }
    Component {
        id: skeleton
        DashboardsSkeleton {}
    }
    Component {
        id: message
        DashboardsMessage { title: listModel.messageTitle; body: listModel.messageBody }
    }
    Component {
        id: grid
        DashboardGrid {
            cards: listModel.cards
            onOpen: location => router.go(location)
        }
    }
}

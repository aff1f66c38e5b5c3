import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Dashboards

// The route /dashboards: the active site's dashboards, or the placeholder
// or a message while the site or its list loads, is empty or failed.
DashboardsScaffold {
    id: screen
    objectName: "dashboard-list-screen"

    title: model.title

    DashboardListModel { id: model }
    RouterView { id: router }

    Loader {
        anchors.fill: parent
        sourceComponent: model.body === DashboardListModel.Grid ? grid
                         : model.body === DashboardListModel.Message ? message : skeleton
    }
    Component {
        id: skeleton
        DashboardsSkeleton {}
    }
    Component {
        id: message
        DashboardsMessage { title: model.messageTitle; body: model.messageBody }
    }
    Component {
        id: grid
        DashboardGrid {
            cards: model.cards
            onOpen: location => router.go(location)
        }
    }
}

import QtQuick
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

    Loader {
        anchors.fill: parent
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

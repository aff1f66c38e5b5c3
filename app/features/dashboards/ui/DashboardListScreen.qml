import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.ViewModel
import Korvo.Dashboards

// The route /dashboards: the active site's dashboards, or the placeholder
// or a message while the site or its list loads, is empty or failed.
DashboardsScaffold {
    id: screen
    objectName: "dashboard-list-screen"

    readonly property dashboardListView view: listModel.state
    readonly property screenStatus status: listModel.status

    title: screen.view.title

    DashboardListModel { id: listModel }
    RouterView { id: router }
    ScreenFace {
        id: face
        status: screen.status
        hasEmptyFace: true
    }

    OfflineBanner {
        id: kept
        objectName: "dashboard-list-offline-banner"
        width: parent.width
        visible: screen.view.cached
    }
    // Each face is made anew when it shows (a new site's grid starts at its top).
    Loader {
        anchors.fill: parent
        anchors.topMargin: kept.visible ? kept.height : 0
        sourceComponent: face.readyShown ? grid
                         : face.failedShown || face.emptyShown ? message : skeleton
    }
    Component {
        id: skeleton
        DashboardsSkeleton {}
    }
    Component {
        id: message
        DashboardsMessage {
            title: screen.view.messageTitle
            body: face.failedShown ? screen.status.errorText : screen.view.messageBody
        }
    }
    Component {
        id: grid
        DashboardGrid {
            cards: listModel.cards
            onOpen: location => router.go(location)
        }
    }
}

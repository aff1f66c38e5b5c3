import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.DashboardViewer

// The route /dashboards/d/:uid: the title with a back button above the
// dashboard of the site the page is bound to, or only the placeholder while
// no site is known or the active site has moved on.
Rectangle {
    id: viewerScreen
    objectName: "dashboard-viewer-screen"

    property string uid
    // The query's "focusPanel" as a whole number, or undefined: the router
    // gives it as it is (a value of no QML type), and the screen model reads it.
    property var focusPanel

    color: Fernlo.scaffoldBackground

    RouterView { id: routerView }
    DashboardViewerScreenModel {
        id: screenModel
        uid: viewerScreen.uid
        router: routerView
        screen: viewerScreen
    }

    ViewerSkeleton {
        anchors.fill: parent
        visible: !screenModel.showsDashboard
    }
    ScreenTitle {
        id: heading
        objectName: "dashboard-viewer-title"
        visible: screenModel.showsDashboard
        width: viewerScreen.width
        text: screenModel.title
        leading: true
        withGutter: true
    }
    Loader {
        anchors.top: heading.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        active: screenModel.showsDashboard
        sourceComponent: DashboardView {
            slug: screenModel.boundSlug
            uid: viewerScreen.uid
            focusPanel: screenModel.focusPanelOf(viewerScreen.focusPanel)
        }
    }
}

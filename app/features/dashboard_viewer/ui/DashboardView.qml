import QtQuick
import Korvo.DashboardViewer

// One dashboard of one site: a fresh body (with fresh section overrides and
// jump request) for every site and dashboard.
Item {
    id: dashboardView

    property string slug
    property string uid
    property dashboardFocusPanel focusPanel

    Repeater {
        model: [dashboardView.slug + "/" + dashboardView.uid]
        delegate: DashboardBody {
            width: dashboardView.width
            height: dashboardView.height
            slug: dashboardView.slug
            dashboardUid: dashboardView.uid
            focusPanel: dashboardView.focusPanel
        }
    }
}

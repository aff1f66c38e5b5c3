import QtQuick
import Korvo.DashboardViewer

// One dashboard of one site: a fresh body (with fresh section overrides and
// jump request) for every site and dashboard.
Item {
    id: view

    property string slug
    property string uid
    property var focusPanel

    Repeater {
        model: [view.slug + "/" + view.uid]
        delegate: DashboardBody {
            width: view.width
            height: view.height
            slug: view.slug
            dashboardUid: view.uid
            focusPanel: view.focusPanel
        }
    }
}

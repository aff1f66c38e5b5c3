import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

// The dashboard page below the title: the offline banner while the device
// is known to be offline, then the placeholder, the failure message or the
// page itself, centred and at most the dashboard width wide.
Item {
    id: body
    objectName: "dashboard-body"

    property string slug
    property string dashboardUid
    property var focusPanel
    readonly property alias model: bodyModel

    DashboardBodyModel {
        id: bodyModel
        slug: body.slug
        dashboardUid: body.dashboardUid
        focusPanel: body.focusPanel
        spacing: Fernlo.spacing
        availableWidth: Math.min(body.width, Fernlo.spacing.dashboardMaxWidth)
    }

    OfflineBanner {
        id: banner
        objectName: "viewer-offline-banner"
        visible: bodyModel.offline
        width: body.width
        height: visible ? implicitHeight : 0
    }

    Loader {
        anchors.top: banner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: bodyModel.face === DashboardBodyModel.Content ? content
                         : bodyModel.face === DashboardBodyModel.Message ? message : skeleton
    }
    Component {
        id: skeleton
        ViewerSkeleton {}
    }
    Component {
        id: message
        ViewerMessage {
            body: bodyModel.messageBody
            onRetry: bodyModel.retry()
        }
    }
    Component {
        id: content
        Item {
            DashboardBodyContent {
                x: (parent.width - width) / 2
                width: bodyModel.availableWidth
                height: parent.height
                model: bodyModel
            }
        }
    }
}

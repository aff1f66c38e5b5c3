import QtQuick
import Korvo.DesignSystem
import Korvo.ViewModel
import Korvo.DashboardViewer

// The dashboard page below the title: the offline banner while the device
// is known to be offline, then the placeholder, the failure message or the
// page itself, centred and at most the dashboard width wide.
Item {
    id: body
    objectName: "dashboard-body"

    property string slug
    property string dashboardUid
    property dashboardFocusPanel focusPanel
    readonly property alias model: bodyModel
    readonly property dashboardBodyView view: bodyModel.state
    readonly property screenStatus status: bodyModel.status

    DashboardBodyModel {
        id: bodyModel
        slug: body.slug
        dashboardUid: body.dashboardUid
        focusPanel: body.focusPanel
        spacing: Fernlo.spacing
        availableWidth: Math.min(body.width, Fernlo.spacing.dashboardMaxWidth)
    }

    ScreenFace {
        id: face
        status: body.status
    }

    OfflineBanner {
        id: banner
        objectName: "viewer-offline-banner"
        visible: body.view.offline
        width: body.width
        height: visible ? implicitHeight : 0
    }

    Loader {
        anchors.top: banner.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Each face is made when it shows.
        sourceComponent: face.readyShown ? content : face.failedShown ? message : skeleton
    }
    Component {
        id: skeleton
        ViewerSkeleton {}
    }
    Component {
        id: message
        ViewerMessage {
            body: bodyModel.status.errorText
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

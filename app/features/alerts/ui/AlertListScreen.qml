import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.ViewModel
import Korvo.Alerts

// The route "/alerts": the title "Alerts", the arrival banner of an alert
// link, the push cards, then the skeleton, the failure text or the list body.
Rectangle {
    id: screen
    objectName: "alert-list-screen"

    // The query's "show" ("critical", "breaches"), or empty.
    property string show
    readonly property alias model: listModel
    readonly property alertListView view: listModel.state
    readonly property screenStatus status: listModel.status

    color: Fernlo.scaffoldBackground

    RouterView { id: routerView }
    AlertListScreenModel {
        id: listModel
        objectName: "alert-list-model"
        show: screen.show
        width: screen.width
        router: routerView
    }
    ScreenFace { id: face; status: screen.status }

    Column {
        id: top
        width: screen.width

        ScreenTitle {
            id: heading
            objectName: "alert-list-title"
            width: screen.width
            text: listModel.titleText
            withGutter: true
        }
        AlertListArrivalSlot {
            width: screen.width
            model: listModel
        }
    }

    Item {
        id: bodyArea
        objectName: "alert-list-body-area"
        y: top.height
        width: screen.width
        height: Math.max(0, screen.height - y)

        AlertListSkeletonSlot {
            anchors.fill: parent
            visible: face.loadingShown
            gutter: screen.view.gutter
        }
        Text {
            objectName: "alert-list-failed"
            visible: face.failedShown
            anchors.fill: parent
            anchors.margins: 24
            text: screen.status.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font: FernloText.type.body.font
            color: Fernlo.colors.textSecondary
        }
        Loader {
            objectName: "alert-list-body"
            anchors.fill: parent
            active: face.readyShown
            sourceComponent: AlertListBodySlot { model: listModel }
        }
    }
}

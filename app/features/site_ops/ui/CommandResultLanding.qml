import QtQuick
import Korvo.Routing
import Korvo.SiteOps

// Shows its content unchanged; a run id (from "/?commandRun=<id>") opens
// that run's sheet once, after the next frame, and closing it drops the
// query while the location still names that run.
Item {
    id: landing

    required property string slug
    property string runId
    default property alias content: holder.data

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    Item {
        id: holder
        anchors.fill: parent
    }
    RouterView {
        id: router
    }
    CommandResultLandingModel {
        id: landingModel
        objectName: "command-result-landing-model"
        slug: landing.slug
        runId: landing.runId
        view: landing
        router: router
    }
}

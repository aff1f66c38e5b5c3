import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.SiteOps
import Korvo.Overview

// The route "/": the title "Overview" above the overview of the active
// site: the message, the skeleton, or the page, wrapped once an overview
// target exists in the command result landing of "/?commandRun=<id>".
Rectangle {
    id: screen
    objectName: "command-center-screen"

    // The query's "commandRun", or empty.
    property string commandRun
    readonly property alias model: ccModel

    color: Fernlo.scaffoldBackground

    RouterView { id: routerView }
    CommandCenterModel {
        id: ccModel
        objectName: "command-center-model"
        width: screen.width
        spacing: Fernlo.spacing
        router: routerView
    }

    ScreenTitle {
        id: heading
        objectName: "command-center-title"
        width: screen.width
        text: ccModel.titleText
        withGutter: true
    }

    Item {
        id: bodyArea
        anchors.top: heading.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        Loader {
            anchors.fill: parent
            active: ccModel.face === CommandCenterModel.Message && ccModel.slug === ""
            sourceComponent: OverviewMessage { text: ccModel.message }
        }
        Loader {
            anchors.fill: parent
            active: ccModel.face === CommandCenterModel.Skeleton && ccModel.slug === ""
            sourceComponent: CommandCenterSkeleton { model: ccModel }
        }
        Loader {
            id: landingLoader
            anchors.fill: parent
            // A new site or overview makes a new landing and page.
            active: ccModel.slug !== ""
            sourceComponent: landingComponent
        }
    }

    Component {
        id: landingComponent
        CommandResultLanding {
            id: landing
            slug: ccModel.slug
            runId: screen.commandRun
            Loader {
                width: landing.width
                height: landing.height
                sourceComponent: ccModel.face === CommandCenterModel.Composition ? composition
                               : ccModel.face === CommandCenterModel.Message ? message : skeleton
            }
        }
    }
    Component {
        id: composition
        OverviewComposition { model: ccModel }
    }
    Component {
        id: message
        OverviewMessage { text: ccModel.message }
    }
    Component {
        id: skeleton
        CommandCenterSkeleton { model: ccModel }
    }
}

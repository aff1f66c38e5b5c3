import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.SiteOps
import Korvo.Overview

// The route "/": the title "Overview" above the overview of the active
// site: the message, the skeleton, or the page, wrapped once an overview
// target exists in the command result landing of "/?commandRun=<id>". In
// board mode (the wall-mount display on, a dark appearance, a window that is
// not compact) the board's top strip replaces the title, the wall-mount
// board the page, and the whole column drifts against burn-in.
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

    BoardBurnInDrift {
        id: drift
        anchors.fill: parent
        active: ccModel.board

        ScreenTitle {
            id: heading
            objectName: "command-center-title"
            visible: !ccModel.board
            width: screen.width
            height: visible ? implicitHeight : 0
            text: ccModel.titleText
            withGutter: true
        }
        Loader {
            id: stripLoader
            active: ccModel.board
            x: 24
            y: 8
            width: Math.max(0, screen.width - 48)
            height: active ? 48 : 0
            sourceComponent: BoardTopStrip {}
        }

        Item {
            id: bodyArea
            y: ccModel.board ? 8 + 48 + 6 : heading.height
            width: screen.width
            height: screen.height - y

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
                sourceComponent: ccModel.face === CommandCenterModel.Composition ? (ccModel.board ? wallBoard : composition)
                               : ccModel.face === CommandCenterModel.Message ? message : skeleton
            }
        }
    }
    Component {
        id: composition
        OverviewComposition { model: ccModel }
    }
    Component {
        id: wallBoard
        WallMountBoard { page: ccModel }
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

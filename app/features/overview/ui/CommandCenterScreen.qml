import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.SiteOps
import Korvo.Overview
import Korvo.ViewModel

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
    readonly property commandCenterView view: ccModel.state
    readonly property screenStatus status: ccModel.status

    color: Fernlo.scaffoldBackground

    RouterView { id: routerView }
    CommandCenterModel {
        id: ccModel
        objectName: "command-center-model"
        width: screen.width
        spacing: Fernlo.spacing
        router: routerView
    }
    // The skeleton while the overview loads, the message of a site without
    // one (empty) or of a failed load, else the page or the board.
    ScreenFace {
        id: face
        status: screen.status
        hasEmptyFace: true
    }

    BoardBurnInDrift {
        id: drift
        anchors.fill: parent
        active: screen.view.board

        ScreenTitle {
            id: heading
            objectName: "command-center-title"
            visible: !screen.view.board
            width: screen.width
            height: visible ? implicitHeight : 0
            text: ccModel.titleText
            withGutter: true
        }
        Loader {
            id: stripLoader
            active: screen.view.board
            x: 24
            y: 8
            width: Math.max(0, screen.width - 48)
            height: active ? 48 : 0
            sourceComponent: BoardTopStrip {}
        }

        Item {
            id: bodyArea
            y: screen.view.board ? 8 + 48 + 6 : heading.height
            width: screen.width
            height: screen.height - y

            Loader {
                anchors.fill: parent
                active: face.emptyShown && screen.view.slug === ""
                sourceComponent: OverviewMessage { text: screen.view.emptyText }
            }
            Loader {
                anchors.fill: parent
                active: face.loadingShown && screen.view.slug === ""
                sourceComponent: CommandCenterSkeleton { model: ccModel }
            }
            Loader {
                id: landingLoader
                anchors.fill: parent
                // A new site or overview makes a new landing and page.
                active: screen.view.slug !== ""
                sourceComponent: landingComponent
            }
        }
    }

    Component {
        id: landingComponent
        CommandResultLanding {
            id: landing
            slug: screen.view.slug
            runId: screen.commandRun
            Loader {
                width: landing.width
                height: landing.height
                sourceComponent: face.readyShown ? (screen.view.board ? wallBoard : composition)
                               : face.failedShown ? message : skeleton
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
        OverviewMessage { text: screen.status.errorText }
    }
    Component {
        id: skeleton
        CommandCenterSkeleton { model: ccModel }
    }
}

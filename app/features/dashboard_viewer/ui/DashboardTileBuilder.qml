import QtQuick
import Korvo.DashboardViewer
import Korvo.DashboardState

// One placed panel: its tile, inside a landing ring when the page opened at
// it or a jump went to it. A new jump makes a new ring, so the ring plays
// again even for the same panel; a tile made again for the same jump (the
// page laid out anew, or the tile dropped far out of view and made again)
// does not replay it, and one playing keeps it until it has run. The grid drops tiles far out of
// view: one on its way out keeps the panels it had.
Item {
    id: cell

    required property int panelId
    required property int panelIndex
    required property DashboardBodyModel body
    readonly property string ring: body.ringFor(panelId, body.focusPanel, body.jump)

    objectName: "viewer-tile-" + panelId

    // The grid's cell clips around it with room for the tile's glow.
    Repeater {
        model: [cell.ring]
        delegate: Loader {
            required property string modelData
            // By id: a delegate on its way out has no parent any more.
            width: cell.width
            height: cell.height
            sourceComponent: modelData === "" ? bare : ringed
        }
    }
    Component {
        id: bare
        DashboardPanelTile {
            slug: cell.body.slug
            dashboardUid: cell.body.dashboardUid
            panels: cell ? cell.body.panels : panels
            panelIndex: cell.panelIndex
        }
    }
    Component {
        id: ringed
        FocusLandingRing {
            Component.onCompleted: cell.body.ringShown(cell.ring)
            onDoneChanged: if (done) cell.body.ringDone(cell.ring)
            DashboardPanelTile {
                anchors.fill: parent
                slug: cell.body.slug
                dashboardUid: cell.body.dashboardUid
                panels: cell ? cell.body.panels : panels
                panelIndex: cell.panelIndex
            }
        }
    }
}

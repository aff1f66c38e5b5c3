import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

// The page of a loaded dashboard: its toolbars (variable bar, sections
// button, summary strip, arranged by DashboardBodyModel for the width) and
// the grid, which refreshes when pulled down past its top.
Item {
    id: content
    objectName: "dashboard-body-content"

    required property DashboardBodyModel model
    readonly property real pullThreshold: 64

    Column {
        id: toolbars
        width: content.width
        DashboardToolbar {
            objectName: "viewer-toolbar-1"
            width: parent.width
            visible: content.model.firstToolbar.present
            margin: content.model.pageMargin
            main: content.model.firstToolbar.variables ? variableBar
                  : content.model.firstToolbar.strip ? summaryStrip : null
            trailing: content.model.firstToolbar.sectionsButton ? sectionsButton : null
        }
        DashboardToolbar {
            objectName: "viewer-toolbar-2"
            width: parent.width
            visible: content.model.secondToolbar.present
            margin: content.model.pageMargin
            main: content.model.secondToolbar.variables ? variableBar
                  : content.model.secondToolbar.strip ? summaryStrip : null
            trailing: content.model.secondToolbar.sectionsButton ? sectionsButton : null
        }
    }

    Component {
        id: variableBar
        DashboardVariableBar {
            objectName: "viewer-variable-bar"
            slug: content.model.slug
            dashboardUid: content.model.dashboardUid
        }
    }
    Component {
        id: summaryStrip
        DashboardSummaryStrip {
            objectName: "viewer-summary-strip"
            slug: content.model.slug
            dashboardUid: content.model.dashboardUid
            phone: content.model.phone
            onJump: panelId => content.model.jumpTo(panelId)
        }
    }
    Component {
        id: sectionsButton
        SectionsButton {
            id: button
            objectName: "viewer-sections-button"
            label: content.model.sectionsText
            accented: content.model.sectionsAccented
            onClicked: content.model.openSections(button, button.Window.width)
        }
    }

    Item {
        anchors.top: toolbars.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        DashboardGrid {
            id: grid
            anchors.fill: parent
            panels: content.model.panels
            authoredPanels: content.model.authoredPanels
            density: content.model.density
            fill: content.model.fill
            focusPanel: content.model.focusPanel
            jump: content.model.jump
            bankRows: content.model.bankRows
            delegate: DashboardTileBuilder { body: content.model }
            onDragEnded: {
                if (grid.verticalOvershoot <= -content.pullThreshold)
                    content.model.refresh()
            }
        }

        DashboardPullIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            pull: Math.max(0, -grid.verticalOvershoot) / content.pullThreshold
            running: content.model.refreshing
        }
    }
}

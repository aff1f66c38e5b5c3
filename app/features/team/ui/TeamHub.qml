import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall
import Korvo.Team
import Korvo.ViewModel

// The hub proper: the header bar, the stale and site on-call rows, the
// statistics strip, the tab bar and the tab's body. A change of tab brings
// the tab bar to the top when it lies above the visible area.
Column {
    id: hubView
    objectName: "team-hub"
    required property TeamHubModel hub
    required property TeamPageFrame frame
    readonly property teamHubView view: hub.state
    readonly property screenStatus status: hub.status
    readonly property real u: Fernlo.spacing.unit

    Connections {
        target: hubView.hub
        function onTabShown() { Qt.callLater(() => hubView.frame.bringToTop(tabBar)) }
    }

    Column {
        objectName: "team-header-bar"
        width: hubView.width
        spacing: 3 * hubView.u
        Text {
            objectName: "team-header-line"
            width: parent.width
            text: hubView.view.headerLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.label.font
            color: Fernlo.colors.textSecondary
        }
        TeamHeaderActions {
            visible: hubView.view.compact
            width: parent.width
            hub: hubView.hub
            fill: true
        }
    }
    Item { width: 1; height: 16; visible: hubView.status.stale }
    KorvoMessageCard {
        objectName: "team-stale-card"
        visible: hubView.status.stale
        width: hubView.width
        rowKey: "team-stale-row"
        title: "Showing the last known list"
        value: "Couldn't refresh"
        attention: true
        tapAction: function() { hubView.hub.refresh() }
    }
    Item { width: 1; height: 16; visible: hubView.view.siteOnCallShown }
    KorvoMessageCard {
        objectName: "team-site-oncall-card"
        visible: hubView.view.siteOnCallShown
        width: hubView.width
        rowKey: "team-site-oncall-row"
        title: hubView.view.siteOnCallTitle
        subtitle: hubView.view.siteOnCallSubtitle
        attention: true
        tapAction: function() { hubView.hub.go("/team?tab=oncall") }
    }
    Item { width: 1; height: 16 }
    TeamStatsStrip {
        width: hubView.width
        tiles: hubView.view.tiles
        onOpen: tab => hubView.hub.open(tab)
    }
    Item { width: 1; height: 24 }
    TeamTabBar {
        id: tabBar
        width: hubView.width
        current: hubView.hub.tab
        counts: hubView.view.counts
        onSelected: tab => hubView.hub.open(tab)
    }
    Item { width: 1; height: 16 }
    Loader {
        objectName: "team-people-tab"
        active: hubView.hub.tab === TeamTab.TeamTab.people
        visible: active
        width: hubView.width
        sourceComponent: TeamPeopleTab { hub: hubView.hub }
    }
    Loader {
        objectName: "team-board-tab"
        active: hubView.hub.tab !== TeamTab.TeamTab.people
        visible: active
        width: hubView.width
        sourceComponent: OnCallBoardView {
            siteId: hubView.view.siteSlug
            siteName: hubView.view.siteName
            section: hubView.hub.tab === TeamTab.TeamTab.escalation ? 1 : 0
        }
    }
}

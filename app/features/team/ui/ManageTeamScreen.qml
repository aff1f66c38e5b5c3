import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Team

// The route "/team": the team hub in its page frame, or the page's card
// when no site is chosen or the user may not see the site's team. The tab
// comes from the query "tab".
Rectangle {
    id: screen
    objectName: "manage-team-screen"

    // "people", "onCall" or "escalation", as the router names the tab.
    property string tab: "people"
    readonly property alias hub: hubModel
    readonly property teamHubView view: hubModel.state
    readonly property int tabValue: tab === "onCall" ? TeamTab.TeamTab.onCall
                                    : tab === "escalation" ? TeamTab.TeamTab.escalation : TeamTab.TeamTab.people

    color: Fernlo.scaffoldBackground

    RouterView { id: routerView }
    TeamHubModel {
        id: hubModel
        objectName: "team-hub-model"
        tab: screen.tabValue
        width: screen.width
        router: routerView
        context: screen
    }

    TeamPageFrame {
        id: pageFrame
        anchors.fill: parent
        gutter: screen.view.gutter
        columnWidth: screen.view.contentWidth
        onRefresh: screen.view.page === TeamHubModel.PageState.hub ? function() { hubModel.refresh() } : null
        refreshing: hubModel.refreshing
        titleTrailing: screen.view.page === TeamHubModel.PageState.hub && !screen.view.compact ? trailingActions : null

        KorvoMessageCard {
            objectName: "team-page-card"
            visible: screen.view.page !== TeamHubModel.PageState.hub
            width: pageFrame.column.width
            title: screen.view.cardTitle
            subtitle: screen.view.cardSubtitle
            icon: screen.view.page === TeamHubModel.PageState.noSite ? Icon.Factory : -1
        }
        Loader {
            objectName: "team-hub-loader"
            active: screen.view.page === TeamHubModel.PageState.hub
            width: pageFrame.column.width
            sourceComponent: TeamHub {
                hub: hubModel
                frame: pageFrame
            }
        }
    }

    Component {
        id: trailingActions
        TeamHeaderActions { hub: hubModel }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Routing

// The route "/team": the team hub, its tab from the query "tab".
Rectangle {
    id: screen
    objectName: "manage-team-screen"

    // "people", "onCall" or "escalation", as the router names the tab.
    property string tab: "people"

    color: Fernlo.scaffoldBackground

    ScreenTitle {
        width: screen.width
        text: "Team"
        withGutter: true
    }
}

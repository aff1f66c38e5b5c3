import QtQuick
import Korvo.DesignSystem
import Korvo.Routing

// The route "/team/partners/:partner": a partner's own team.
Rectangle {
    id: screen
    objectName: "partner-team-screen"

    // The partner's slug.
    property string partner

    color: Fernlo.scaffoldBackground

    ScreenTitle {
        width: screen.width
        text: screen.partner.toUpperCase() + " team"
        withGutter: true
    }
}

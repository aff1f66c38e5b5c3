import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Alerts

// The route "/alerts": the title "Alerts" above the active site's alerts.
Rectangle {
    id: screen
    objectName: "alert-list-screen"

    // The query's "show" ("critical", "breaches"), or empty.
    property string show

    color: Fernlo.scaffoldBackground

    ScreenTitle {
        id: heading
        objectName: "alert-list-title"
        width: screen.width
        text: "Alerts"
        withGutter: true
    }
}

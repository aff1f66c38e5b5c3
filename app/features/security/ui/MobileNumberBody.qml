import QtQuick
import Korvo.Routing
import Korvo.Security

// The rows of the "Mobile number" card; adding or changing the number goes
// to the notification settings.
SecurityRows {
    id: body

    readonly property MobileNumberBodyModel model: MobileNumberBodyModel {
        onNavigateRequested: location => router.go(location)
    }

    rows: model.rows
    onActivated: key => model.activate(key, body)

    RouterView {
        id: router
    }
}

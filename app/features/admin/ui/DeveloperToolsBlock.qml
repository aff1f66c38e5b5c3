import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Admin

// The developer section's card: the way to the log viewer.
KorvoSettingCard {
    id: card
    objectName: "developer-tools-card"

    header: tools.title

    RouterView { id: routerView }
    DeveloperToolsCard { id: tools }

    KorvoSettingRow {
        objectName: "developer-view-logs-row"
        title: tools.viewLogsLabel
        leadingIcon: tools.viewLogsIcon
        kind: KorvoRowKind.KorvoRowKind.navigate
        tapAction: () => routerView.go(tools.viewLogsPath)
    }
}

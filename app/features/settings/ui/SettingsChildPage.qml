import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings

// A sub-page on a narrow window: its header, then its content filling the
// rest; the content scrolls itself when it needs to.
KorvoDetailTransition {
    id: page

    required property SettingsScreenModel screen
    signal back()

    readonly property real columnWidth: Math.min(SettingsMetrics.columnMaxWidth, page.width - 2 * page.screen.gutter)

    SettingsSectionHeader {
        id: header
        x: (page.width - width) / 2
        y: 2 * Fernlo.spacing.unit
        width: page.columnWidth
        title: page.screen.title
        icon: page.screen.icon
        description: page.screen.description
        backTitle: page.screen.backTitle
        onBack: page.back()
    }
    Loader {
        x: (page.width - width) / 2
        y: header.y + header.height
        width: page.columnWidth
        height: page.height - y
        source: page.screen.childComponent
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings

// A section on a narrow window: its header and its blocks in one column.
Flickable {
    id: page

    required property SettingsScreenModel screen
    signal back()

    contentWidth: width
    contentHeight: motion.height
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    KorvoDetailTransition {
        id: motion
        width: page.width
        height: column.implicitHeight

        Column {
            id: column
            x: (page.width - width) / 2
            width: Math.min(SettingsMetrics.columnMaxWidth, page.width - 2 * page.screen.gutter)
            topPadding: 2 * Fernlo.spacing.unit
            bottomPadding: page.screen.gutter

            SettingsSectionHeader {
                width: column.width
                title: page.screen.title
                icon: page.screen.icon
                description: page.screen.description
                backTitle: page.screen.backTitle
                onBack: page.back()
            }
            SettingsSectionBody {
                width: column.width
                screen: page.screen
            }
        }
    }
}

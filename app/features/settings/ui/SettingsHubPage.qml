import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings

// "/settings" on a narrow window: the title, then every offered section.
Flickable {
    id: page

    required property SettingsScreenModel screen
    signal open(string sectionId)

    contentWidth: width
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    Column {
        id: column
        width: page.width
        bottomPadding: page.screen.gutter

        ScreenTitle {
            width: column.width
            text: SettingsTexts.screenTitle
            withGutter: true
        }
        SettingsHub {
            objectName: "settings-hub"
            x: (column.width - width) / 2
            width: Math.min(SettingsMetrics.columnMaxWidth, column.width - 2 * page.screen.gutter)
            entries: page.screen.hubEntries
            onOpen: id => page.open(id)
        }
    }
}

import QtQuick
import Korvo.DesignSystem

// The navigation of compact windows: equal shares of the width, a line on
// top, clear of the bottom safe-area inset.
Rectangle {
    id: root
    property list<KorvoNavItem> items
    property int selectedIndex: -1
    property navBadge badge
    property real bottomInset: 0
    signal destinationSelected(int index)

    readonly property int shownIndex: KorvoNavigation.selectedIndex(selectedIndex, items.length)

    implicitHeight: KorvoNavigation.bottomNavHeight(bottomInset)
    height: implicitHeight
    color: Fernlo.colors.background

    Rectangle {
        width: parent.width
        height: 1
        color: Fernlo.colors.borderSubtle
    }

    Repeater {
        model: root.items
        BottomNavItem {
            required property int index
            required property KorvoNavItem modelData
            readonly property rect place: KorvoNavigation.bottomNavItemRect(index, root.items.length, root.width)
            objectName: "korvo-bottom-nav-item-" + index
            item: modelData
            x: place.x
            y: place.y
            width: place.width
            height: place.height
            selected: index === root.shownIndex
            badge: modelData.showsBadge ? root.badge : KorvoNavigation.badge(0, false)
            onTapped: root.destinationSelected(index)
        }
    }
}

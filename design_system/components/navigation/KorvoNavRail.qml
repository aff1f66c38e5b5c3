import QtQuick
import Korvo.DesignSystem

// The side navigation of medium and large windows. It reports the chosen
// index through destinationSelected and never changes its own selection.
Rectangle {
    id: root
    property list<KorvoNavItem> items
    property int selectedIndex: -1
    property int density: RailDensity.RailDensity.expanded
    property navBadge badge
    // The clock of the rail's time; without one, the nearest KorvoClock.
    property NowSource clock: null
    signal destinationSelected(int index)

    readonly property bool expanded: density === RailDensity.RailDensity.expanded
    readonly property int shownIndex: KorvoNavigation.selectedIndex(selectedIndex, items.length)

    implicitWidth: KorvoNavigation.railWidth(density)
    width: implicitWidth
    color: Fernlo.colors.background

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Fernlo.colors.borderSubtle
    }

    Column {
        y: 8
        width: root.width
        Repeater {
            model: root.items
            NavRailItem {
                required property int index
                required property KorvoNavItem modelData
                objectName: "korvo-nav-rail-item-" + index
                item: modelData
                width: root.width
                expanded: root.expanded
                selected: index === root.shownIndex
                badge: modelData.showsBadge ? root.badge : KorvoNavigation.badge(0, false)
                onTapped: root.destinationSelected(index)
            }
        }
    }

    Loader {
        objectName: "korvo-nav-rail-clock"
        active: root.expanded
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        sourceComponent: RailClock { clock: root.clock }
    }
}

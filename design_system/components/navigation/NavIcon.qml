import QtQuick
import Korvo.DesignSystem

// A destination's icon with the badge over its top-right corner (not clipped).
IconGlyph {
    id: root
    property navBadge badge
    property int duration: 0
    size: 24
    Behavior on color { ColorAnimation { duration: root.duration } }

    KorvoNavBadge {
        readonly property rect place: KorvoNavigation.badgeRect(Qt.rect(0, 0, root.width, root.height), width, height)
        objectName: "korvo-nav-badge"
        badge: root.badge
        x: place.x
        y: place.y
    }
}

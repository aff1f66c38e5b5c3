import QtQuick
import Korvo.DesignSystem

// One destination of the rail: icon and label beside each other (expanded)
// or stacked (medium), a selection bar along the left edge, a tap or
// Enter/Space to choose it.
KorvoFocusRing {
    id: root
    required property KorvoNavItem item
    property bool selected: false
    property bool expanded: true
    property navBadge badge
    signal tapped()

    readonly property int duration: KorvoMotionSettings.disableAnimations ? 0 : Fernlo.motion.select
    readonly property real labelHeight: label.implicitHeight

    implicitHeight: KorvoNavigation.railItemHeight(expanded ? RailDensity.RailDensity.expanded : RailDensity.RailDensity.medium,
                                                   label.implicitHeight)
    Accessible.role: Accessible.Button
    Accessible.name: item.label
    Accessible.selectable: true
    Accessible.selected: selected
    Accessible.onPressAction: root.tapped()
    onActivated: root.tapped()

    Rectangle {
        anchors.fill: parent
        color: Fernlo.colors.textPrimary
        opacity: tap.pressed ? 0.10 : hover.hovered ? 0.05 : 0
    }

    Rectangle {
        objectName: "korvo-nav-rail-selection-bar"
        readonly property rect place: KorvoNavigation.railSelectionBar(root.height, Fernlo.elevation.accentBarWidth)
        x: place.x
        y: place.y
        width: place.width
        height: place.height
        color: Fernlo.colors.accent
        opacity: root.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: root.duration } }
    }

    NavIcon {
        id: icon
        icon: root.item.icon
        badge: root.badge
        duration: root.duration
        color: root.selected ? Fernlo.colors.accent : Fernlo.colors.textSecondary
        x: root.expanded ? 16 : (root.width - width) / 2
        y: root.expanded ? (root.height - height) / 2
                         : (root.height - height - 4 - label.implicitHeight) / 2
    }

    Text {
        id: label
        objectName: "korvo-nav-rail-label"
        text: root.item.label
        textFormat: Text.PlainText
        font: root.expanded ? FernloText.type.mono.font : FernloText.type.micro.font
        color: root.selected ? Fernlo.colors.accent : Fernlo.colors.textMuted
        Behavior on color { ColorAnimation { duration: root.duration } }
        elide: Text.ElideRight
        maximumLineCount: 1
        wrapMode: Text.NoWrap
        horizontalAlignment: root.expanded ? Text.AlignLeft : Text.AlignHCenter
        x: root.expanded ? icon.x + icon.width + 12 : 4
        width: root.expanded ? Math.max(0, root.width - x - 16) : root.width - 8
        y: root.expanded ? (root.height - implicitHeight) / 2 : icon.y + icon.height + 4
        Accessible.ignored: true
    }

    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}

import QtQuick
import Korvo.DesignSystem

// One destination of the bottom bar: icon, label and a short selection bar
// stacked in the middle of its share of the width.
KorvoFocusRing {
    id: root
    required property KorvoNavItem item
    property bool selected: false
    property navBadge badge
    signal tapped()

    readonly property int duration: KorvoMotionSettings.disableAnimations ? 0 : Fernlo.motion.select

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

    Column {
        anchors.centerIn: parent
        width: parent.width
        NavIcon {
            icon: root.item.icon
            badge: root.badge
            duration: root.duration
            color: root.selected ? Fernlo.colors.accent : Fernlo.colors.textSecondary
            anchors.horizontalCenter: parent.horizontalCenter
        }
        Item { width: 1; height: 2 }
        Text {
            objectName: "korvo-bottom-nav-label"
            width: parent.width
            text: root.item.label
            textFormat: Text.PlainText
            font: FernloText.type.micro.font
            color: root.selected ? Fernlo.colors.accent : Fernlo.colors.textMuted
            Behavior on color { ColorAnimation { duration: root.duration } }
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            Accessible.ignored: true
        }
        Item { width: 1; height: 3 }
        Rectangle {
            objectName: "korvo-bottom-nav-selection-bar"
            width: 28
            height: 2
            radius: 1
            color: Fernlo.colors.accent
            anchors.horizontalCenter: parent.horizontalCenter
            opacity: root.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: root.duration } }
        }
    }

    HoverHandler { id: hover }
    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
}

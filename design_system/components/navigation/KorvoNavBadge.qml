import QtQuick
import Korvo.DesignSystem

// The unacknowledged-alert count over a destination's icon: "99+" from 100,
// but the spoken label always carries the real count.
Rectangle {
    id: root
    property navBadge badge
    readonly property bool shown: KorvoNavigation.badgeShown(badge)
    readonly property size box: KorvoNavigation.badgeSize(label.implicitWidth, label.implicitHeight)

    implicitWidth: shown ? box.width : 0
    implicitHeight: shown ? box.height : 0
    width: implicitWidth
    height: implicitHeight
    visible: shown
    radius: Fernlo.elevation.pillRadius
    color: KorvoNavigation.badgeFill(Fernlo.colors, badge)
    border.width: 1
    border.color: Fernlo.colors.background
    Accessible.role: Accessible.StaticText
    Accessible.name: shown ? KorvoNavigation.badgeLabel(badge) : ""
    Accessible.ignored: !shown

    Text {
        id: label
        objectName: "korvo-nav-badge-text"
        anchors.centerIn: parent
        text: KorvoNavigation.badgeText(root.badge)
        textFormat: Text.PlainText
        font: FernloText.type.microStrong.font
        color: KorvoNavigation.badgeInk(Fernlo.colors, root.badge)
        Accessible.ignored: true
    }
}

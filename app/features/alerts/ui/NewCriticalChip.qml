import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// "1 new critical" / "<n> new criticals": the held alerts; a tap shows them.
// A pill in the critical fill, at least the minimum target high.
KorvoFocusRing {
    id: root

    property int count: 0
    signal tapped()

    objectName: "new-critical-chip"
    activatable: true
    cornerRadius: height / 2
    outset: 2
    implicitWidth: label.implicitWidth + 40
    implicitHeight: Math.max(Fernlo.spacing.minTarget, label.implicitHeight + 8)
    onActivated: root.tapped()

    Accessible.role: Accessible.Button
    Accessible.name: AlertsChrome.newCriticalLabel(root.count)
    Accessible.onPressAction: root.tapped()

    Rectangle {
        objectName: "new-critical-chip-pill"
        anchors.fill: parent
        radius: height / 2
        color: Fernlo.colors.critical
    }
    Rectangle {
        objectName: "new-critical-chip-ink"
        anchors.fill: parent
        radius: height / 2
        color: Fernlo.colors.onColor
        opacity: tap.pressed ? 0.16 : hover.hovered ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
    }
    Text {
        id: label
        objectName: "new-critical-chip-text"
        anchors.centerIn: parent
        text: AlertsChrome.newCriticalText(root.count)
        textFormat: Text.PlainText
        font: FernloText.type.labelStrong.font
        color: Fernlo.colors.onColor
        Accessible.ignored: true
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { id: tap; onTapped: root.tapped() }
}

import QtQuick
import Korvo.DesignSystem

// The warning disclosure: "SHOW <n> MORE" or "SHOW FEWER" with a chevron
// that turns with it; one button, as tall as the minimum target, a tap or
// Enter or Space anywhere toggles.
KorvoFocusRing {
    id: disclosure

    required property string text
    required property bool expanded
    signal toggled()

    activatable: true
    cornerRadius: 8
    outset: 2
    implicitWidth: content.implicitWidth + 8
    implicitHeight: Math.max(Fernlo.spacing.minTarget, content.implicitHeight) + 4
    onActivated: disclosure.toggled()

    Accessible.role: Accessible.Button
    Accessible.name: disclosure.text
    Accessible.onPressAction: disclosure.toggled()

    Rectangle {
        objectName: "threshold-breach-disclosure-ink"
        width: parent.width
        height: parent.height - 4
        radius: 8
        color: Fernlo.colors.textPrimary
        opacity: tap.pressed ? 0.12 : hover.hovered ? 0.04 : 0
    }
    Row {
        id: content
        x: 4
        height: parent.height - 4
        spacing: 4
        Text {
            objectName: "threshold-breach-disclosure-text"
            anchors.verticalCenter: parent.verticalCenter
            text: disclosure.text
            font: Fernlo.type.overline.font
            color: Fernlo.colors.textMuted
            Accessible.ignored: true
        }
        IconGlyph {
            anchors.verticalCenter: parent.verticalCenter
            icon: Icon.ChevronDown
            size: 16
            rotation: disclosure.expanded ? 180 : 0
            color: Fernlo.colors.textMuted
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { id: tap; onTapped: disclosure.toggled() }
}

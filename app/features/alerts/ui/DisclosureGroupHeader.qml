import QtQuick
import Korvo.DesignSystem

// The breach group's header: "<label> (<count>)" in the given colour and a
// chevron (up while open); one button, at least the minimum target high,
// that toggles the group. `identity` lets the list scroll it into view.
Item {
    id: root

    property string label
    property int count: 0
    property color labelColor: Fernlo.colors.textSecondary
    property bool expanded: false
    property string identity: ""
    signal toggled()

    objectName: identity
    implicitWidth: 360
    implicitHeight: button.height + 8 + 4

    KorvoFocusRing {
        id: button
        objectName: "disclosure-group-header-button"
        y: 8
        width: content.implicitWidth + 8
        height: Math.max(Fernlo.spacing.minTarget, content.implicitHeight)
        activatable: true
        cornerRadius: 8
        outset: 2
        onActivated: root.toggled()

        Accessible.role: Accessible.Button
        Accessible.name: root.label + " (" + root.count + ")"
        Accessible.onPressAction: root.toggled()

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: Fernlo.colors.textPrimary
            opacity: tap.pressed ? 0.12 : hover.hovered ? 0.04 : 0
        }
        Row {
            id: content
            x: 4
            height: parent.height
            spacing: 4
            Text {
                objectName: "disclosure-group-header-text"
                anchors.verticalCenter: parent.verticalCenter
                text: root.label + " (" + root.count + ")"
                textFormat: Text.PlainText
                font: FernloText.type.overline.font
                color: root.labelColor
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            IconGlyph {
                objectName: "disclosure-group-header-chevron"
                anchors.verticalCenter: parent.verticalCenter
                icon: Icon.ChevronDown
                size: 16
                rotation: root.expanded ? 180 : 0
                color: root.labelColor
            }
        }
        HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
        TapHandler { id: tap; onTapped: root.toggled() }
    }
}

import QtQuick
import Korvo.DesignSystem

// The tap target of the on-call views around a piece that can be tapped,
// the look of the team hub's: without a tapAction it is only its content;
// with one, a hover tint of the nested surface colour, a press highlight
// (200 ms) and the focus ring (outset 2) that gives keyboard focus and
// activation.
KorvoFocusRing {
    id: target
    property var tapAction: null
    property real radius: 0
    default property alias content: holder.data
    readonly property bool interactive: typeof tapAction === "function"
    readonly property alias hovered: hover.hovered
    readonly property alias pressed: tap.pressed

    implicitWidth: holder.children.length > 0 ? holder.children[0].implicitWidth : 0
    implicitHeight: holder.children.length > 0 ? holder.children[0].implicitHeight : 0
    activatable: interactive
    cornerRadius: radius
    outset: 2
    onActivated: target.tapAction()

    Rectangle {
        objectName: "team-tap-target-ink"
        anchors.fill: parent
        radius: target.radius
        color: Fernlo.colors.surfaceNested
        opacity: target.interactive && (hover.hovered || tap.pressed) ? 1 : 0
        Behavior on opacity {
            enabled: !KorvoMotionSettings.disableAnimations
            NumberAnimation { duration: 200 }
        }
    }
    Item {
        id: holder
        anchors.fill: parent
    }

    HoverHandler {
        id: hover
        enabled: target.interactive
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        id: tap
        enabled: target.interactive
        onTapped: target.tapAction()
    }
}

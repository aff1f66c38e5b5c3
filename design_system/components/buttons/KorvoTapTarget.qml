import QtQuick
import Korvo.DesignSystem

// A piece of a view that can be tapped as a whole (a tile, a tab, a step
// card): without a tapAction (a function) it is only its content; with one,
// a hover tint of the nested surface colour, a press highlight (200 ms) and
// the focus ring (outset 2) that gives keyboard focus and activation. Its
// content is its first child, whose implicit size it takes. tapAction is
// called through call(), as qmllint (Qt 6.4) warns on calling a var property.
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
    onActivated: target.tapAction.call(target)

    Rectangle {
        objectName: "korvo-tap-target-ink"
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
        onTapped: target.tapAction.call(target)
    }
}

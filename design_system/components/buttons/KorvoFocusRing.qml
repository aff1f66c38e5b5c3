import QtQuick
import Korvo.DesignSystem

// The keyboard-focus wrapper of interactive components: focusable while
// `activatable`, Enter and Space emit activated(), and the theme's focus
// border is drawn `outset` outside the wrapper's edges while it has keyboard
// focus. Size it to its child (or let the child fill it).
KorvoFocusRingItem {
    id: root

    Rectangle {
        objectName: "korvo-focus-ring"
        z: 1000
        visible: root.showRing
        x: -root.outset
        y: -root.outset
        width: root.width + 2 * root.outset
        height: root.height + 2 * root.outset
        radius: root.ringRadius
        color: "transparent"
        border.width: Fernlo.effects.focusBorder.width
        border.color: Fernlo.effects.focusBorder.color
    }
}

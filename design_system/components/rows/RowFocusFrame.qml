import QtQuick
import Korvo.DesignSystem

// Keyboard focus for the row family: takes tab focus when it has an activate
// action, runs it on Space, Enter or Return, and draws the theme's focus
// border `outset` outside its edges while focused in the keyboard
// highlight mode (not after a pointer press).
Item {
    id: frame
    property var activate: null
    property real radius: Fernlo.elevation.nestedRadius
    property real outset: 2
    readonly property bool enabledAction: typeof frame.activate === "function"

    activeFocusOnTab: enabledAction
    Keys.onPressed: (event) => {
        if (!frame.enabledAction)
            return
        if (event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            frame.activate()
        }
    }

    Rectangle {
        objectName: "korvo-focus-ring"
        visible: frame.activeFocus && FocusHighlight.keyboard
        z: 100
        anchors.fill: parent
        anchors.margins: -frame.outset
        radius: frame.radius + frame.outset
        color: "transparent"
        border.width: Fernlo.effects.focusBorder.width
        border.color: Fernlo.effects.focusBorder.color
    }
}

import QtQuick
import Korvo.DesignSystem

// The keyboard-focus outline drawn around a navigation item or the site
// block while it holds the focus in the keyboard highlight mode.
Rectangle {
    property bool shown: false
    property real outset: 2
    anchors.fill: parent
    anchors.margins: -outset
    color: "transparent"
    border.color: Fernlo.effects.focusBorder.color
    border.width: Fernlo.effects.focusBorder.width
    visible: shown && FocusHighlight.keyboard
    z: 10
    Accessible.ignored: true
}

import QtQuick
import Korvo.DesignSystem

// The selected-choice treatment shared by setting rows and the identity
// header: an accent tint (none under plain emphasis) and a bar at the start
// edge, behind the content, clipped to the row radius.
Item {
    id: chrome
    property string tintKey: "korvo-setting-row-selection-tint"
    property string barKey: "korvo-setting-row-selection-bar"
    property real radius: Fernlo.elevation.nestedRadius
    readonly property selectionChromeSpec spec: KorvoRows.selectionChrome(Fernlo.colors, Fernlo.effects,
                                                                           Fernlo.elevation)

    Rectangle {
        id: clipBox
        anchors.fill: parent
        radius: chrome.radius
        color: "transparent"
        clip: true
        Rectangle {
            objectName: chrome.tintKey
            visible: chrome.spec.hasTint
            anchors.fill: parent
            radius: chrome.radius
            color: chrome.spec.tint
        }
        // The bar is cut by the rounded corners: draw it as the start slice
        // of a rounded shape of the chrome's size.
        Item {
            objectName: chrome.barKey
            width: chrome.spec.barWidth
            height: parent.height
            LayoutMirroring.enabled: false
            x: chrome.LayoutMirroring.enabled ? clipBox.width - width : 0
            clip: true
            Rectangle {
                x: chrome.LayoutMirroring.enabled ? -(clipBox.width - parent.width) : 0
                width: clipBox.width
                height: clipBox.height
                radius: chrome.radius
                color: chrome.spec.barColor
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem

// The drawn switch of a switch row: a track and a thumb, no input handling.
Item {
    id: sw
    property bool value: false
    readonly property real u: Fernlo.spacing.unit
    readonly property switchColors colors: KorvoRows.switchColors(Fernlo.colors, Fernlo.elevation,
                                                                   Fernlo.effects.plainEmphasis,
                                                                   NestedSurfaceScope.nested, value)
    readonly property int duration: KorvoMotionSettings.disableAnimations ? 0 : 150

    objectName: "korvo-switch-row-switch"
    implicitWidth: 13 * u
    implicitHeight: 8 * u
    Accessible.ignored: true

    Rectangle {
        id: track
        objectName: "korvo-switch-row-track"
        anchors.fill: parent
        radius: 4 * sw.u
        color: sw.colors.trackFill
        border.width: sw.colors.trackBorderWidth
        border.color: sw.colors.trackBorder
        Behavior on color { ColorAnimation { duration: sw.duration; easing.type: Easing.OutCubic } }
        Behavior on border.color { ColorAnimation { duration: sw.duration; easing.type: Easing.OutCubic } }
    }
    Rectangle {
        id: thumb
        objectName: "korvo-switch-row-thumb"
        readonly property real inset: sw.u - sw.colors.trackBorderWidth
        readonly property bool atEnd: sw.value !== sw.LayoutMirroring.enabled
        width: 6 * sw.u
        height: width
        radius: width / 2
        anchors.verticalCenter: parent.verticalCenter
        x: atEnd ? sw.width - width - inset : inset
        color: sw.colors.thumbFill
        border.width: sw.colors.hasThumbOutline ? sw.colors.trackBorderWidth : 0
        border.color: sw.colors.thumbOutline
        Behavior on x { NumberAnimation { duration: sw.duration; easing.type: Easing.OutCubic } }
        Behavior on color { ColorAnimation { duration: sw.duration; easing.type: Easing.OutCubic } }
    }
}

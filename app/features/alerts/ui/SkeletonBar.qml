import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// A rounded placeholder bar: `share` of the line's width, aligned to the start.
Rectangle {
    property real share: 1
    width: parent ? parent.width * share : 0
    radius: 4
    color: Fernlo.colors.neutral
    opacity: AlertsChrome.skeletonBarOpacity
}

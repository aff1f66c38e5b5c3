import QtQuick
import Korvo.DesignSystem

// "Opened from alert": the alert the list was opened for, with a dismiss
// button. `alert` is a korvo::Alert or nothing.
Item {
    id: root

    property var alert
    property real sideMargin: 16
    signal dismissed()

    implicitWidth: 360
    implicitHeight: 0
}

import QtQuick
import Korvo.DesignSystem

// The list's placeholder while it loads.
Item {
    id: root

    property real sideInset: 16

    objectName: "alerts-skeleton"
    implicitWidth: 360
    implicitHeight: 0
}

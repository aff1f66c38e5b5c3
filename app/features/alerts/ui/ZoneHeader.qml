import QtQuick
import Korvo.DesignSystem

// "NOW" and what the zone below holds.
Item {
    id: root

    property bool focusAbove: false

    implicitWidth: 360
    implicitHeight: 0
}

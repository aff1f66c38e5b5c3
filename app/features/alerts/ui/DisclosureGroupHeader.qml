import QtQuick
import Korvo.DesignSystem

// The breach group's header: "<label> (<count>)" and a chevron; one button
// that toggles the group.
Item {
    id: root

    property string label
    property int count: 0
    property color labelColor: Fernlo.colors.textSecondary
    property bool expanded: false
    property string identity: ""
    signal toggled()

    objectName: identity
    implicitWidth: 360
    implicitHeight: 0
}

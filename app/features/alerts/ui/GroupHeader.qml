import QtQuick
import Korvo.DesignSystem

// A group's label, its count in a pill and a caption.
Item {
    id: root

    property string label
    property int count: 0
    property string caption

    implicitWidth: 360
    implicitHeight: 0
}

import QtQuick
import Korvo.DesignSystem

// What the breach rows are.
Item {
    implicitWidth: 360
    implicitHeight: 0
}

import QtQuick
import Korvo.DesignSystem

// "Nothing else is standing."
Item {
    implicitWidth: 360
    implicitHeight: 0
}

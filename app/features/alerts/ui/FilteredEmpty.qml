import QtQuick
import Korvo.DesignSystem

// No alert matches the filters.
Item {
    implicitWidth: 360
    implicitHeight: 0
}

import QtQuick
import Korvo.DesignSystem

// "1 new critical" / "<n> new criticals": the held alerts; a tap shows them.
Item {
    id: root

    property int count: 0
    signal tapped()

    implicitWidth: 0
    implicitHeight: 0
}

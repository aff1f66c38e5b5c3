import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// A reading outside its limits that no alert rule watches, as a BreachRow;
// a tap opens the breach inspector. `breach` is a korvo::PanelBreach.
Item {
    id: root

    property var breach

    implicitWidth: 360
    implicitHeight: 0
}

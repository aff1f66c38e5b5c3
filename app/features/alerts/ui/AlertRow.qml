import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One alert of the list as an AlertCard: the focus card at the top or an
// ordinary row. `alert` is the alert value handed over from C++ (a
// korvo::Alert); AlertRowModel works out the card's texts, its evidence and
// the actions this user may take.
Item {
    id: root

    property var alert
    property bool focusCard: false
    property bool bloom: false
    // AlertEntrance values.
    property int entrance: AlertEntrance.AlertEntrance.none
    // Set on the arrival alert's row so that the list can scroll it into view.
    property string identity: ""

    objectName: identity
    implicitWidth: 360
    implicitHeight: 0
}

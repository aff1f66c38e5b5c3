import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The state hero at the top of the alert list.
Rectangle {
    id: slot
    property Item body
    property AlertsBodyModel model

    implicitHeight: 120
    height: implicitHeight
    radius: 12
    color: Fernlo.colors.surface
    border.color: Fernlo.colors.border
}

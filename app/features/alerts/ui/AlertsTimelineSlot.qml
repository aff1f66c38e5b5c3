import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The alert timeline card of the list, kept as one item whichever layout
// places it.
Rectangle {
    id: slot
    property Item body
    property AlertsBodyModel model

    implicitHeight: 240
    height: implicitHeight
    radius: 12
    color: Fernlo.colors.surface
    border.color: Fernlo.colors.border
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One placed panel: its presentation scope, holding what the grid's delegate
// builds for the panel. Its panel's position among the panels follows the
// layout (a section opened above it moves it), the delegate with it.
Item {
    id: cell
    objectName: "dashboard-grid-cell"

    required property int panelId
    required property int panelIndex
    required property rect cellRect
    required property Component panelDelegate
    required property int instrumentDensity
    required property bool stackedAllowed

    x: cellRect.x
    y: cellRect.y
    width: cellRect.width
    height: cellRect.height

    InstrumentPresentationScope {
        id: scope
        anchors.fill: parent
        density: cell.instrumentDensity
        stackedAllowed: cell.stackedAllowed
    }

    Component.onCompleted: {
        if (panelDelegate)
            panelDelegate.createObject(scope, {
                panelId: cell.panelId,
                panelIndex: Qt.binding(() => cell.panelIndex),
                width: Qt.binding(() => scope.width),
                height: Qt.binding(() => scope.height)
            })
    }
}

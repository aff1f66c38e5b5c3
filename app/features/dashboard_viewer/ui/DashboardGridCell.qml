import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One placed panel: its presentation scope, holding what the grid's delegate
// builds for the panel. Its panel's position among the panels follows the
// layout (a section opened above it moves it), the delegate with it.
//
// The cell is a room around the panel that clips with room for the widest
// glow a tile draws (3 sigma of the critical emphasis's 32 px blur), so
// nothing shows cut. The hover Qt sends after every frame while the pointer
// rests in the window tests the room first and skips every panel whose room
// the pointer is not in, without a look at anything inside.
Item {
    id: cell

    required property int panelId
    required property int panelIndex
    required property rect cellRect
    required property Component panelDelegate
    required property int instrumentDensity
    required property bool stackedAllowed
    readonly property real room: 64

    x: cellRect.x - room
    y: cellRect.y - room
    width: cellRect.width + 2 * room
    height: cellRect.height + 2 * room
    clip: true

    // The panel's own place, at the layout's rectangle.
    InstrumentPresentationScope {
        id: scope
        objectName: "dashboard-grid-cell"
        readonly property int panelId: cell.panelId
        x: cell.room
        y: cell.room
        width: cell.width - 2 * cell.room
        height: cell.height - 2 * cell.room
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

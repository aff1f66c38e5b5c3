import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The breach inspector's bottom sheet: opens at 0.66 of the window's height
// and is dragged by its handle between 0.4 and 0.92 (it never fills the
// window); full width up to the sheet's maximum, rounded top corners, the
// dismiss handle. Its content scrolls inside.
ModalRouteFrame {
    id: frame
    objectName: "breach-inspector-route"

    property real shown: 1 // 0 below the window edge, 1 in place
    // The share of the window's height the sheet takes.
    property real extent: 0.66
    readonly property real minExtent: 0.4
    readonly property real maxExtent: 0.92

    contentSlot: sheet.slot
    width: parent ? Math.min(parent.width, KorvoModal.sheetMaxWidth) : 0
    height: parent ? parent.height * extent : 0
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height * frame.shown : 0

    background: Item {
        objectName: "korvo-sheet-surface"
        clip: true
        Rectangle {
            width: parent.width
            height: parent.height + radius
            radius: Fernlo.bottomSheetStyle.topRadius
            color: Fernlo.bottomSheetStyle.background
        }
    }

    contentItem: Item {
        SheetWithDismissHandle {
            id: sheet
            anchors.fill: parent
        }
        // Dragging the handle's strip resizes the sheet within its limits;
        // a tap on the handle without a drag still closes it. Positions are
        // taken in the window: the strip moves with the sheet it resizes.
        MouseArea {
            id: dragStrip
            objectName: "breach-inspector-drag-strip"
            width: parent.width
            height: KorvoModal.handleTarget
            preventStealing: true
            cursorShape: Qt.SizeVerCursor
            Accessible.ignored: true
            property real startExtent: frame.extent
            property real startY: 0
            property bool dragged: false
            onPressed: (mouse) => {
                startExtent = frame.extent
                startY = mapToItem(null, mouse.x, mouse.y).y
                dragged = false
            }
            onPositionChanged: (mouse) => {
                if (!pressed || !frame.parent || frame.parent.height <= 0)
                    return
                const moved = mapToItem(null, mouse.x, mouse.y).y - startY
                if (Math.abs(moved) > 4)
                    dragged = true
                if (dragged)
                    frame.extent = frame.extentFor(startExtent - moved / frame.parent.height)
            }
            onClicked: (mouse) => {
                if (!dragged && Math.abs(mouse.x - width / 2) <= KorvoModal.handleTarget / 2)
                    KorvoModalRoute.maybeDismiss()
            }
        }
    }

    function extentFor(wanted) {
        return Math.max(minExtent, Math.min(maxExtent, wanted))
    }

    enter: frame.animationsOff ? null : slideUp
    exit: frame.animationsOff ? null : slideDown
    property Transition slideUp: Transition {
        NumberAnimation { property: "shown"; from: 0; to: 1; duration: 250; easing.type: Easing.OutCubic }
    }
    property Transition slideDown: Transition {
        NumberAnimation { property: "shown"; from: 1; to: 0; duration: 200; easing.type: Easing.InCubic }
    }
}

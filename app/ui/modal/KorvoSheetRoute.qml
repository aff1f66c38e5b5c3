import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The bottom sheet of showAdaptiveModal on compact windows: at the bottom of
// the window, full width up to 640, at most 9/16 of the window high, with
// rounded top corners and the dismiss handle; it slides up and down.
ModalRouteFrame {
    id: frame

    property real shown: 1 // 0 below the window edge, 1 in place

    contentSlot: sheet.slot
    width: parent ? Math.min(parent.width, KorvoModal.sheetMaxWidth) : 0
    height: Math.min(implicitContentHeight, parent ? parent.height * KorvoModal.sheetMaxHeightFactor : 0)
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

    contentItem: SheetWithDismissHandle {
        id: sheet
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

import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The frame of the mute and shelve sheets: a bottom sheet without a surface
// of its own (the sheet draws its rounded card inside a margin), full width
// up to the sheet's maximum, sliding up and down.
ModalRouteFrame {
    id: frame
    objectName: "quiet-sheet-route"

    property real shown: 1 // 0 below the window edge, 1 in place

    contentSlot: slot
    width: parent ? Math.min(parent.width, KorvoModal.sheetMaxWidth) : 0
    height: Math.min(implicitContentHeight, parent ? parent.height * 0.9 : 0)
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? parent.height - height * frame.shown : 0
    background: null

    contentItem: ModalSlot {
        id: slot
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

import QtQuick
import Korvo.Modal

// The route of showKorvoDialog: the content centred over the barrier at its
// preferred size, kept clear of the window edges, fading in and out.
ModalRouteFrame {
    id: frame

    readonly property real roomWidth: parent ? Math.max(0, parent.width - 2 * KorvoModal.dialogInsetHorizontal) : 0
    readonly property real roomHeight: parent ? Math.max(0, parent.height - 2 * KorvoModal.dialogInsetVertical) : 0

    contentSlot: slot
    width: Math.min(implicitContentWidth, roomWidth)
    height: Math.min(implicitContentHeight, roomHeight)
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0

    contentItem: ModalSlot {
        id: slot
    }

    enter: frame.animationsOff ? null : fadeIn
    exit: frame.animationsOff ? null : fadeOut
    property Transition fadeIn: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
    }
    property Transition fadeOut: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150; easing.type: Easing.OutCubic }
    }
}

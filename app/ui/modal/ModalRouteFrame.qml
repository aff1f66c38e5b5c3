import QtQuick
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.Modal

// Base of the modal frames: a modal Popup on the window's overlay over a
// barrier that dismisses it when tapped, closing on Escape too while the
// route agrees. Frames put the caller's content into `contentSlot`.
T.Popup {
    id: frame

    required property KorvoModalRoute route
    property ModalSlot contentSlot
    readonly property bool animationsOff: KorvoMotionSettings.disableAnimations

    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: frame.route && frame.route.canDismiss ? (T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside)
                                                       : T.Popup.NoAutoClose
    background: null

    T.Overlay.modal: Rectangle {
        objectName: "korvo-modal-barrier"
        color: KorvoModal.barrierColor
        Accessible.role: Accessible.Button
        Accessible.name: KorvoModal.dismissLabel
        Accessible.onPressAction: frame.route.maybeDismiss()
    }
}

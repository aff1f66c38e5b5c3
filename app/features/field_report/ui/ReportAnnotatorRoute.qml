import QtQuick
import Korvo.Modal

// The annotator's route: the page over the whole window, on a barrier of
// black at 87 % that shows through while both fade in and out together in
// 250 ms along an ease-out cubic curve (run backwards on the way out). The
// barrier is the frame's own background rather than the overlay's dimmer,
// so that it follows the same curve as the page.
ModalRouteFrame {
    id: frame
    objectName: "report-annotator-route"

    // 0 hidden, 1 shown; moves linearly, the curve is in `opacity`.
    property real shown: 1

    contentSlot: frame.contentItem as ModalSlot
    dim: false
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    opacity: 1 - Math.pow(1 - frame.shown, 3)

    background: Rectangle {
        objectName: "report-annotator-barrier"
        color: Qt.rgba(0, 0, 0, 0.87)
    }
    contentItem: ModalSlot {}

    enter: frame.animationsOff ? null : fadeIn
    exit: frame.animationsOff ? null : fadeOut
    property Transition fadeIn: Transition {
        NumberAnimation { property: "shown"; from: 0; to: 1; duration: 250 }
    }
    property Transition fadeOut: Transition {
        NumberAnimation { property: "shown"; from: 1; to: 0; duration: 250 }
    }
}

import QtQuick
import Korvo.Modal

// The route of showKorvoGeneralDialog: like a dialog route, but its 250 ms
// transition drives the caller's KorvoRouteTransition (`progress` 0 -> 1 on
// opening, back to 0 on closing) instead of a fade of its own.
KorvoDialogRoute {
    id: frame

    property KorvoRouteTransition transition: null
    property real progress: 1

    Binding {
        target: frame.transition
        property: "progress"
        value: frame.progress
        when: frame.transition !== null
    }

    fadeIn: Transition {
        NumberAnimation { property: "progress"; from: 0; to: 1; duration: 250 }
    }
    fadeOut: Transition {
        NumberAnimation { property: "progress"; from: 1; to: 0; duration: 250 }
    }
}

import QtQuick
import Korvo.Alerts

// Reveals its child from nothing (animate) or collapses it to nothing
// (collapse, then done()), 200 ms ease-out cubic, opacity and height
// following the same value; with neither set the child shows as it is. The
// choice is made once, when the element is complete.
Item {
    id: root

    default property alias content: holder.data
    property bool animate: false
    property bool collapse: false
    signal done()

    // 1: fully shown.
    property real progress: 1
    property bool animating: false

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height * progress
    clip: animating

    Item {
        id: holder
        width: root.width
        height: childrenRect.height
        opacity: root.progress
    }

    NumberAnimation {
        id: run
        target: root
        property: "progress"
        duration: AlertsChrome.revealDuration
        easing.type: Easing.OutCubic
        onFinished: {
            if (root.collapse)
                root.done()
        }
    }

    Component.onCompleted: {
        if (!root.animate && !root.collapse)
            return
        root.animating = true
        run.from = root.collapse ? 1 : 0
        run.to = root.collapse ? 0 : 1
        root.progress = run.from
        run.start()
    }
}

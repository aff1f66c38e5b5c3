import QtQuick
import Korvo.DesignSystem

// A breach row's reveal (200 ms, height and opacity from nothing) or, with
// `collapsing`, its collapse to nothing, after which it says playedOut().
Item {
    id: reveal

    objectName: "disclosure-reveal"
    default property alias content: inner.data
    property bool collapsing: false
    // Read once, when the row is made: the reveal plays to its end.
    property bool playing: false
    property real progress: 1

    signal playedOut()

    implicitHeight: inner.implicitHeight * progress
    clip: true

    Item {
        id: inner
        width: reveal.width
        implicitHeight: childrenRect.height
        height: implicitHeight
        opacity: reveal.progress
    }

    NumberAnimation {
        id: anim
        target: reveal
        property: "progress"
        duration: 200
        easing.type: Easing.OutCubic
        onFinished: if (reveal.collapsing) reveal.playedOut()
    }

    Component.onCompleted: {
        if (collapsing) {
            anim.from = 1
            anim.to = 0
            anim.start()
        } else if (playing) {
            progress = 0
            anim.from = 0
            anim.to = 1
            anim.start()
        }
    }
}

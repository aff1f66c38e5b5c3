import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

// A glowing outline over the panel the page has landed on: it swells twice
// while it fades out over two seconds, then removes itself and leaves only
// the panel. With animations off it stays at full strength for two seconds
// and then goes at once. Runs once; the viewer gives every jump a new ring.
Item {
    id: ring

    default property alias content: holder.data
    // The ring has run its course and shows only its content.
    readonly property bool done: finished

    property bool started: false
    property bool finished: false
    property bool animating: false
    property real progress: 0
    property real held: 0

    implicitWidth: holder.childrenRect.width
    implicitHeight: holder.childrenRect.height

    NumberAnimation {
        id: fade
        target: ring
        property: "progress"
        from: 0
        to: 1
        duration: 2000
        onFinished: ring.finished = true
    }

    // The two seconds of the full-strength outline, on the animation clock.
    NumberAnimation {
        id: hold
        target: ring
        property: "held"
        from: 0
        to: 1
        duration: 2000
        onFinished: ring.finished = true
    }

    Component.onCompleted: {
        started = true
        if (KorvoMotionSettings.disableAnimations) {
            hold.start()
        } else {
            animating = true
            fade.start()
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }

    Loader {
        anchors.fill: parent
        z: 1
        active: !ring.finished
        sourceComponent: Item {
            objectName: "focus-landing-ring"
            readonly property focusLandingRingLook look: FocusLandingRules.look(Fernlo.effects, Fernlo.elevation)
            opacity: FocusLandingRules.opacity(ring.progress, ring.animating)

            BoxShadowItem {
                anchors.fill: parent
                anchors.margins: -margin
                visible: parent.look.shadows.length > 0
                shadows: parent.look.shadows
                cornerRadius: parent.look.radius
            }
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                radius: parent.look.radius
                border.width: parent.look.borderWidth
                border.color: parent.look.borderColor
            }
        }
    }
}

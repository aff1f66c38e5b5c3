import QtQuick
import Korvo.DesignSystem
import Korvo.Reporting

// The child with a long-press recogniser: a press held still for the
// platform's press-and-hold interval calls longPress() once. The hold runs on
// the design system's delay timers, not on TapHandler's wall-clock timer, so
// it keeps the app's time. Once it has fired, the press ends as one lifted
// far away: one long press is never also a tap, of the tile inside or of a
// wrapper around it, and a press-and-hold of its own inside the child that
// has not fired yet is dropped.
Item {
    id: target

    signal longPress()
    // False: the child as it is, with no recogniser.
    property bool active: true
    default property alias content: body.data

    implicitWidth: body.children.length > 0 ? body.children[0].implicitWidth : 0
    implicitHeight: body.children.length > 0 ? body.children[0].implicitHeight : 0

    Item {
        id: body
        objectName: "long-press-body"
        anchors.fill: parent
    }

    // Above the child, so it sees the press before anything inside takes it;
    // its grab is passive, so the child still gets every event.
    Item {
        id: recogniser
        objectName: "long-press-recogniser"
        anchors.fill: parent
        enabled: target.active
        visible: target.active

        TapHandler {
            id: press
            objectName: "long-press-handler"
            gesturePolicy: TapHandler.DragThreshold
            // Qt's own long press stays out of the way: the hold below counts.
            longPressThreshold: 3600
        }
        DelayedCondition {
            id: hold
            condition: target.active && press.pressed
            delay: cancel.holdInterval
            onMetChanged: if (hold.met) target.fire()
        }
    }

    PressCancel { id: cancel }

    function fire() {
        cancel.cancelPressIn(target)
        // Items inside that hold the press (a chart's own press-and-hold)
        // lose it now, before their own delay runs out.
        body.enabled = false
        body.enabled = true
        target.longPress()
    }
}

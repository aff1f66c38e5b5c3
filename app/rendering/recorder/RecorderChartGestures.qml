import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// The gestures of an interactive recorder chart over its layers, and the
// navigator strip below the plot. Positions go to the chart's state, which
// does the arithmetic.
Item {
    id: gestures
    required property RecorderChartState chartState
    required property Item focusItem

    MouseArea {
        id: area
        objectName: "korvo-recorder-gestures"
        anchors.fill: parent
        hoverEnabled: true
        property real pressX: 0
        property bool dragging: false
        property bool holding: false

        onPressed: mouse => {
            gestures.focusItem.forceActiveFocus(Qt.MouseFocusReason);
            pressX = mouse.x;
            dragging = false;
            holding = false;
        }
        onPositionChanged: mouse => {
            const state = gestures.chartState;
            if (!pressed) {
                state.hover(mouse.x);
                return;
            }
            if (holding) {
                state.moveCursor(mouse.x);
                return;
            }
            if (!dragging && Math.abs(mouse.x - pressX) >= Qt.styleHints.startDragDistance) {
                dragging = true;
                if (state.hasDomain)
                    state.scaleStart(pressX);
                else
                    state.startCaliper(pressX);
            }
            if (dragging) {
                if (state.hasDomain)
                    state.scaleUpdate(1, mouse.x);
                else
                    state.moveCursor(mouse.x);
            }
        }
        onReleased: {
            if (dragging)
                gestures.chartState.scaleEnd();
        }
        // A pinch taking the touch over ends its own gesture.
        onCanceled: {
            if (dragging)
                gestures.chartState.scaleEnd();
            dragging = false;
        }
        onClicked: mouse => {
            if (!dragging && !holding)
                gestures.chartState.tap(mouse.x);
        }
        onDoubleClicked: gestures.chartState.resetZoom()
        onExited: gestures.chartState.hoverLeft()
        onWheel: wheel => {
            if (wheel.angleDelta.y !== 0)
                gestures.chartState.zoomAt(wheel.x, -wheel.angleDelta.y);
        }
    }

    // A press held still pins a caliper: timed on the design system's delay
    // timers rather than the area's own press-and-hold, so it keeps the
    // app's time.
    DelayedCondition {
        condition: area.pressed && !area.dragging && gestures.chartState.hasDomain
        delay: Qt.styleHints.mousePressAndHoldInterval
        onMetChanged: {
            if (met && !area.holding) {
                area.holding = true;
                gestures.chartState.startCaliper(area.mouseX);
            }
        }
    }

    PinchHandler {
        id: pinch
        target: null
        enabled: gestures.chartState.hasDomain
        // Two fingers win over the one-finger drag of the area below.
        grabPermissions: PointerHandler.CanTakeOverFromAnything
        onActiveChanged: {
            if (active)
                gestures.chartState.scaleStart(centroid.position.x);
            else
                gestures.chartState.scaleEnd();
        }
        onUpdated: {
            if (active)
                gestures.chartState.scaleUpdate(activeScale, centroid.position.x);
        }
    }

    RecorderNavigator {
        id: navigator
        objectName: "korvo-recorder-navigator"
        chart: gestures.chartState
        visible: gestures.chartState.hasLayout
        x: gestures.chartState.plotRect.x
        width: gestures.chartState.plotRect.width
        height: 34
        y: gestures.height - 4 - height

        MouseArea {
            id: strip
            objectName: "korvo-recorder-navigator-area"
            anchors.fill: parent
            hoverEnabled: true
            preventStealing: true
            property real pressX: 0
            property bool dragging: false
            readonly property bool nearEdge: containsMouse
                && (Math.abs(mouseX - navigator.box.left) <= 16 || Math.abs(mouseX - navigator.box.right) <= 16)
            cursorShape: nearEdge || navigator.dragMode >= 2 ? Qt.SizeHorCursor
                : (pressed ? Qt.ClosedHandCursor : Qt.OpenHandCursor)

            onPressed: mouse => {
                pressX = mouse.x;
                dragging = false;
            }
            onPositionChanged: mouse => {
                if (!pressed)
                    return;
                if (!dragging && Math.abs(mouse.x - pressX) >= Qt.styleHints.startDragDistance) {
                    dragging = true;
                    navigator.dragStart(pressX);
                }
                if (dragging)
                    navigator.dragUpdate(mouse.x);
            }
            onReleased: navigator.dragEnd()
            onCanceled: navigator.dragEnd()
        }
    }
}

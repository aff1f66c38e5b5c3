import QtQuick
import Korvo.DesignSystem
import Korvo.Overview

// Moves its content on a circle of radius 3 once every 75 s, as one
// translated layer without relayout, against burn-in on a wall display. The
// loop is stepped once a second (a quarter pixel a step): a frame-rate loop
// would repaint the whole board 60 times a second for movement nobody sees.
// Off (content at rest) while the platform asks to disable animations or the
// window cannot be seen.
Item {
    id: drift
    objectName: "board-burn-in-drift"

    default property alias content: layer.data
    // Off outside board mode: the content stays at rest.
    property bool active: true
    // The loop's value, 0..1.
    property real value: 0
    readonly property bool running: active && !KorvoMotionSettings.disableAnimations && Window.window !== null
                                    && Window.window.visibility !== Window.Hidden
                                    && Window.window.visibility !== Window.Minimized
    readonly property point offset: running ? BoardDriftRules.offset(value) : Qt.point(0, 0)

    Timer {
        objectName: "board-drift-timer"
        interval: 1000
        repeat: true
        running: drift.running
        onTriggered: drift.value = (drift.value + interval / BoardDriftRules.period) % 1
    }

    Item {
        id: layer
        objectName: "board-drift-layer"
        width: drift.width
        height: drift.height
        transform: Translate { x: drift.offset.x; y: drift.offset.y }
    }
}

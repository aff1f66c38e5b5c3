import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering

// A recorder: pens drawn as traces on a time axis in three painted layers
// (base, breathing pen tip, cursor). The tile form (interactive false) is
// passive and shows the whole data extent. The interactive form zooms on the
// wheel and with + and -, pans with a drag or the arrow keys, pinches,
// follows the pointer with a reading cursor, pins a caliper on a long press
// and moves the view with the navigator strip below the plot.
Item {
    id: root
    property recorderPenSet pens
    property string leftUnit
    property string rightUnit
    property bool isStale: false
    property bool compact: true
    property bool interactive: false
    readonly property alias chartState: chartState
    readonly property bool hasLayout: chartState.hasLayout

    // The visible time range after it changed (epoch ms).
    signal viewWindowReported(double startMs, double endMs)

    implicitWidth: 320
    implicitHeight: 160
    activeFocusOnTab: interactive
    Keys.onPressed: event => event.accepted = root.interactive && chartState.key(event.key)

    RecorderChartState {
        id: chartState
        objectName: "korvo-recorder-state"
        anchors.fill: parent
        pens: root.pens
        leftUnit: root.leftUnit
        rightUnit: root.rightUnit
        isStale: root.isStale
        compact: root.compact
        interactive: root.interactive
        colors: Fernlo.colors
        dataViz: Fernlo.dataViz
        typography: Fernlo.type
        baseLayer: base
        tipLayer: tip
        cursorLayer: cursor
        onViewWindowReported: (startMs, endMs) => root.viewWindowReported(startMs, endMs)

        RecorderBaseLayer {
            id: base
            objectName: "korvo-recorder-base"
            anchors.fill: parent
        }
        // Places itself around the tip.
        RecorderPenTipLayer {
            id: tip
            objectName: "korvo-recorder-tip"
        }
        RecorderCursorLayer {
            id: cursor
            objectName: "korvo-recorder-cursor"
            anchors.fill: parent
            visible: root.interactive
        }
    }

    Loader {
        anchors.fill: parent
        active: root.interactive
        sourceComponent: RecorderChartGestures {
            chartState: root.chartState
            focusItem: root
        }
    }
}

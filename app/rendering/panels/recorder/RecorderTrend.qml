import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A recorder in its tile form: the panel's pens on a compact chart, drawn
// as an instrument inside a dashboard grid, with the legend row under it
// when the panel asks for one; or only the no-data text. A tap anywhere on
// a tile with data opens the full-screen recorder over the window.
Item {
    id: root
    required property PanelInput input
    property bool tileLegend: false
    readonly property RecorderTrendModel model: trend

    // The full-screen recorder opens with model.fullscreenRequest().
    signal fullscreenRequested()

    implicitWidth: 320
    implicitHeight: 200

    RecorderTrendModel {
        id: trend
        objectName: "korvo-recorder-model"
        input: root.input
        inScope: root.InstrumentPresentationScope.present
        density: root.InstrumentPresentationScope.scope.density
        colors: Fernlo.colors
        tileLegend: root.tileLegend
        onFullscreenRequested: {
            root.fullscreenRequested()
            RecorderFullscreenHost.open(root, trend)
        }
    }

    Text {
        objectName: "korvo-recorder-nodata"
        anchors.fill: parent
        anchors.margins: 12
        visible: !trend.hasData
        text: trend.noDataText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Fernlo.type.caption.font
        color: Fernlo.colors.textMuted
    }

    Item {
        id: face
        objectName: "korvo-recorder-face"
        anchors.fill: parent
        visible: trend.hasData

        RecorderChart {
            objectName: "korvo-recorder-chart"
            anchors { left: parent.left; right: parent.right; top: parent.top }
            height: parent.height - (legend.visible ? legend.height : 0)
            pens: trend.pens
            leftUnit: trend.leftUnit
            rightUnit: trend.rightUnit
            isStale: trend.isStale
            compact: true
            interactive: false

            // The legend row takes its own taps, beside its drags and wheels.
            TapHandler {
                objectName: "korvo-recorder-tap"
                enabled: trend.hasData
                onTapped: trend.tap()
            }
        }

        RecorderTileLegend {
            id: legend
            objectName: "korvo-recorder-legend"
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: implicitHeight
            visible: trend.legendShown
            entries: trend.legend
            showsLast: trend.legendShowsLast
            onTapped: trend.tap()
        }
    }
}

import QtQuick
import Korvo.DesignSystem

// The recorder tile's one-row legend: for each pen a swatch (a bar for a
// setpoint series, else a dot), its short name and, when asked, its last
// value in its pill colour; the row scrolls sideways, stopping at its ends,
// with faded edges where more entries lie beyond. A tap on the row is the
// tile's tap; a drag that scrolls the row is none.
Item {
    id: root
    // The legend rows of RecorderTrendModel.
    property var entries: null
    property bool showsLast: false
    readonly property alias list: list

    signal tapped()

    implicitWidth: 240
    implicitHeight: Math.ceil(metrics.height) + 6

    FontMetrics {
        id: metrics
        font: Fernlo.type.caption.font
    }

    KorvoScrollAffordance {
        anchors.fill: parent
        flickable: ListView {
            id: list
            objectName: "korvo-recorder-legend-list"
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            spacing: 12
            leftMargin: 8
            rightMargin: 8
            model: root.entries

            // On the list itself, not above it, so that the list keeps its
            // presses for drags and wheels; the drag threshold ends a tap.
            TapHandler {
                gesturePolicy: TapHandler.DragThreshold
                onTapped: root.tapped()
            }

            delegate: Row {
                id: entry
                required property bool swatchBar
                required property color penColor
                required property string label
                required property string lastText
                required property color lastColor

                height: ListView.view ? ListView.view.height : implicitHeight
                spacing: 4

                Rectangle {
                    objectName: "korvo-recorder-legend-swatch"
                    anchors.verticalCenter: parent.verticalCenter
                    width: entry.swatchBar ? 10 : 8
                    height: entry.swatchBar ? 2 : 8
                    radius: entry.swatchBar ? 0 : 4
                    color: entry.penColor
                }
                Text {
                    objectName: "korvo-recorder-legend-label"
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.label
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Fernlo.type.caption.font
                    color: Fernlo.colors.textSecondary
                }
                Text {
                    objectName: "korvo-recorder-legend-last"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.showsLast
                    text: entry.lastText
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font: Fernlo.type.caption.font
                    color: entry.lastColor
                }
            }
        }
    }
}

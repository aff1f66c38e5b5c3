import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Korvo.DesignSystem
import Korvo.Rendering

// The full-screen recorder, opened over the whole window from a tapped
// recorder tile: the nameplate (title, history note, current value, close),
// the pen rack for more than three pens, and the interactive chart that pans
// back through history fetched around the view. Opaque over a black
// barrier; it fades in, and closes with the close button or Escape.
// Everything fetched goes when it closes. RecorderFullscreenHost opens it.
T.Popup {
    id: popup
    // The tapped tile's trend: the screen snapshots its pens on opening.
    required property RecorderTrendModel trend
    readonly property RecorderFullscreenModel model: screen
    readonly property bool animationsOff: KorvoMotionSettings.disableAnimations

    objectName: "korvo-recorder-fullscreen"
    // The window's content item (RecorderFullscreenHost): the whole window.
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    modal: true
    dim: true
    focus: true
    padding: 0
    closePolicy: T.Popup.CloseOnEscape

    T.Overlay.modal: Rectangle {
        objectName: "korvo-recorder-fullscreen-barrier"
        color: "black"
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: popup.animationsOff ? 0 : 180
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: popup.animationsOff ? 0 : Fernlo.motion.fade
        }
    }

    Component.onCompleted: screen.openFrom(popup.trend)
    onClosed: screen.close()

    RecorderFullscreenModel {
        id: screen
        colors: Fernlo.colors
        chart: chart.chartState
        nameplateWidth: nameplate.width
    }

    background: Rectangle {
        color: Fernlo.colors.background
    }

    contentItem: ColumnLayout {
        spacing: Fernlo.spacing.gap
        // Escape when the chart leaves it alone (it clears its cursor first).
        Keys.onEscapePressed: popup.close()

        RowLayout {
            id: nameplate
            objectName: "korvo-recorder-nameplate"
            Layout.fillWidth: true
            Layout.leftMargin: Fernlo.spacing.contentPadding
            Layout.rightMargin: Fernlo.spacing.contentPadding / 2
            Layout.topMargin: Fernlo.spacing.contentPadding / 2
            spacing: Fernlo.spacing.gap

            Text {
                objectName: "korvo-recorder-fullscreen-title"
                Layout.fillWidth: true
                text: screen.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
            }
            Text {
                objectName: "korvo-recorder-history-note"
                visible: screen.historyNote.length > 0
                text: screen.historyNote
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Fernlo.type.meta.font
                color: Fernlo.colors.textMuted
            }
            Text {
                objectName: "korvo-recorder-current"
                text: screen.currentText
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: Fernlo.type.figureLarge.font
                color: screen.isStale ? Fernlo.colors.stale : screen.currentColor
            }
            KorvoIconButton {
                objectName: "korvo-recorder-close"
                glyph: Icon.X
                tooltip: screen.closeLabel
                onClicked: popup.close()
            }
        }

        Flow {
            objectName: "korvo-recorder-rack"
            Layout.fillWidth: true
            Layout.leftMargin: Fernlo.spacing.contentPadding
            Layout.rightMargin: Fernlo.spacing.contentPadding
            visible: screen.rackShown
            spacing: Fernlo.spacing.gap / 2

            Repeater {
                model: screen.rackShown ? screen.chips : null
                delegate: RecorderPenChip {
                    objectName: "korvo-recorder-chip"
                    onToggled: index => screen.toggle(index)
                }
            }
        }

        Rectangle {
            objectName: "korvo-recorder-fullscreen-card"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: Fernlo.spacing.contentPadding
            Layout.rightMargin: Fernlo.spacing.contentPadding
            Layout.bottomMargin: Fernlo.spacing.contentPadding
            radius: 8
            color: Fernlo.colors.surface
            border.color: Fernlo.colors.borderSubtle

            RecorderChart {
                id: chart
                objectName: "korvo-recorder-fullscreen-chart"
                anchors.fill: parent
                anchors.margins: 8
                pens: screen.pens
                leftUnit: screen.leftUnit
                rightUnit: screen.rightUnit
                isStale: screen.isStale
                compact: false
                interactive: true
                onViewWindowReported: (startMs, endMs) => screen.viewWindow(startMs, endMs)
            }
        }
    }
}

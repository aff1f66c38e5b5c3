import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A dashboard panel of type "state-timeline": one lane per state field across
// the dashboard's time window, in the panel frame. Under an instrument
// presentation scope it stays a timeline and takes the instrument palette.
PanelChrome {
    id: panel
    required property PanelInput input
    readonly property bool instrumentPalette: InstrumentPresentationScope.present
    readonly property alias timeline: timeline

    title: input.title
    hasLinks: timeline.hasLinks
    isStale: input.isStale
    staleTimestamp: input.staleTimestamp

    StateTimelineModel {
        id: timeline
        input: panel.input
        colors: Fernlo.colors
        instrumentPalette: panel.instrumentPalette
    }

    Text {
        objectName: "korvo-state-timeline-empty"
        visible: !timeline.hasLanes
        text: timeline.noDataText
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        font: Fernlo.type.label.font
        color: Fernlo.colors.textSecondary
    }

    // Inset like the title, so that lane names and bars keep off the outline.
    Item {
        visible: timeline.hasLanes
        StateTimelineView {
            objectName: "korvo-state-timeline-view"
            anchors.fill: parent
            anchors.leftMargin: Fernlo.spacing.panelPadding
            anchors.rightMargin: Fernlo.spacing.panelPadding
            anchors.bottomMargin: Fernlo.spacing.unit
            model: timeline
            labelStyle: Fernlo.type.micro
            labelColor: Fernlo.colors.textSecondary
            cellTextStyle: Fernlo.type.labelStrong
        }
    }
}

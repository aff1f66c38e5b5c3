import QtQuick
import Korvo.DesignSystem
import Korvo.Rendering
import Korvo.Overview

// A chart slot: the panel frame around the panel's recorder trend, without
// its legend; the frame's error state when the data failed, an empty frame
// while it loads.
PanelChrome {
    id: chart

    property overviewSlot slot
    property string slug
    property string dashboardUid

    objectName: "slot-chart-tile"
    title: chartModel.title
    showTitle: true
    isStale: chartModel.form === ChartTileModel.Rendered && chartModel.isStale
    staleTimestamp: chartModel.staleTimestamp
    hasError: chartModel.form === ChartTileModel.Error
    errorMessage: chartModel.errorMessage

    ChartTileModel {
        id: chartModel
        objectName: "slot-chart-model"
        slot: chart.slot
        slug: chart.slug
        dashboardUid: chart.dashboardUid
    }

    Item {
        Loader {
            objectName: "slot-chart-trend"
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            anchors.topMargin: 6
            anchors.bottomMargin: 10
            active: chartModel.form === ChartTileModel.Rendered
            sourceComponent: RecorderTrend {
                input: chartModel.input
                tileLegend: false
            }
        }
    }
}

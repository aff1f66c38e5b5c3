import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A dashboard panel of type "bargauge": one bar per number field and
// reducer. Inside an instrument presentation scope it is one instrument (one
// bar) or a bank of them; without one, the bars in the panel frame.
Item {
    id: root
    required property PanelInput input
    readonly property bool inScope: InstrumentPresentationScope.present
    readonly property alias model: bars

    BargaugeModel {
        id: bars
        input: root.input
        colors: Fernlo.colors
        dataViz: Fernlo.dataViz
        inScope: root.inScope
    }

    Loader {
        anchors.fill: parent
        sourceComponent: root.inScope ? instrumentView : chromeView
    }

    Component {
        id: instrumentView
        InstrumentCell {
            objectName: "bargauge-instrument-cell"
            scope: root.InstrumentPresentationScope.scope
            tooltip: bars.tooltip
            builder: bars.rowCount > 1 ? bankBuilder : panelBuilder
        }
    }

    Component {
        id: panelBuilder
        Item {
            id: holder
            required property int form
            InstrumentPanel {
                objectName: "bargauge-instrument-panel"
                anchors.fill: parent
                reading: bars.reading
                form: holder.form
                staleTimestamp: bars.staleTimestamp === undefined ? null : bars.staleTimestamp
            }
        }
    }

    Component {
        id: bankBuilder
        Item {
            required property int form
            InstrumentBankPanel {
                objectName: "bargauge-instrument-bank"
                anchors.fill: parent
                readings: bars.readings
                title: root.input.title
                density: root.InstrumentPresentationScope.scope.density
                isStale: root.input.isStale
                staleTimestamp: bars.staleTimestamp === undefined ? null : bars.staleTimestamp
            }
        }
    }

    Component {
        id: chromeView
        PanelChrome {
            objectName: "bargauge-chrome"
            title: root.input.title
            hasLinks: bars.hasLinks
            isStale: root.input.isStale
            staleTimestamp: root.input.staleTimestamp

            Item {
                id: body

                LinearGauge {
                    objectName: "bargauge-empty-track"
                    visible: bars.empty
                    x: 12
                    width: Math.max(0, body.width - 24)
                    height: 22
                    anchors.verticalCenter: parent.verticalCenter
                    bar: bars.emptyBar
                    value: bars.emptyBar.min
                    trackColor: Fernlo.dataViz.track
                    markerColor: Fernlo.dataViz.marker
                }

                // Made only once there is a lone bar, so its first value shows at once.
                Loader {
                    anchors.fill: parent
                    active: bars.standalone
                    sourceComponent: BargaugeBar {
                        objectName: "bargauge-standalone"
                        bar: bars.revision >= 0 ? bars.barAt(0) : bars.emptyBar
                        anatomy: BargaugeBarItem.Standalone
                        vertical: bars.vertical
                    }
                }

                BargaugeListLayout {
                    id: list
                    objectName: "bargauge-list"
                    visible: !bars.empty && !bars.standalone
                    anchors.fill: parent
                    model: bars

                    ListView {
                        objectName: "bargauge-list-view"
                        anchors.fill: parent
                        clip: true
                        interactive: list.scrolling
                        boundsBehavior: Flickable.StopAtBounds
                        orientation: bars.vertical ? ListView.Horizontal : ListView.Vertical
                        topMargin: 12
                        bottomMargin: 12
                        leftMargin: 12
                        rightMargin: 12
                        spacing: bars.gap
                        // By count, so that bars stay (and glide) when new frames arrive.
                        model: list.visible ? bars.barCount : 0
                        delegate: BargaugeBar {
                            required property int index
                            objectName: "bargauge-row"
                            width: bars.vertical ? list.columnWidth : list.width - 24
                            height: bars.vertical ? list.height - 24 : list.rowHeight
                            bar: bars.revision >= 0 ? bars.barAt(index) : bars.emptyBar
                            anatomy: list.anatomy
                            vertical: bars.vertical
                            titleWidth: list.titleWidth
                            valueWidth: list.valueWidth
                        }
                    }
                }
            }
        }
    }
}

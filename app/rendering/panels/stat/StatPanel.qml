import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A dashboard "stat" panel: inside an instrument presentation scope (the
// dashboard grid) an instrument panel in the form its cell picks, with the
// band legend and data time as tooltip; elsewhere a stat card inside the
// panel frame.
Item {
    id: root
    required property PanelInput input

    implicitWidth: 240
    implicitHeight: 140

    StatPanelModel {
        id: stat
        objectName: "korvo-stat-model"
        input: root.input
        inScope: root.InstrumentPresentationScope.present
        colors: Fernlo.colors
    }

    Loader {
        anchors.fill: parent
        sourceComponent: stat.inScope ? instrumentPresentation : cardPresentation
    }

    Component {
        id: instrumentPresentation
        InstrumentCell {
            objectName: "korvo-stat-instrument-cell"
            scope: root.InstrumentPresentationScope.scope
            tooltip: stat.tooltip
            builder: Component {
                // The cell hands its form to the builder's root; the panel
                // takes it from there (a property of its own by that name
                // would hide the panel's).
                Item {
                    id: holder
                    required property int form
                    InstrumentPanel {
                        objectName: "korvo-stat-instrument"
                        anchors.fill: parent
                        form: holder.form
                        reading: stat.reading
                        staleTimestamp: stat.staleTimestamp === undefined ? null : stat.staleTimestamp
                    }
                }
            }
        }
    }

    Component {
        id: cardPresentation
        PanelChrome {
            objectName: "korvo-stat-chrome"
            title: stat.title
            hasLinks: stat.hasLinks
            isStale: stat.isStale
            staleTimestamp: stat.staleTimestamp === undefined ? null : stat.staleTimestamp

            StatCard {
                objectName: "korvo-stat-card"
                valueText: stat.valueText
                valueColor: stat.valueColor
                mode: stat.colorMode
                alarm: stat.breachingRed
                sparkline: stat.sparkline
                semanticLabel: stat.name
            }
        }
    }
}

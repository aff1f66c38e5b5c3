import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Rendering

// A dashboard "gauge" panel: inside an instrument presentation scope (the
// dashboard grid) an instrument panel in the form its cell picks; elsewhere
// the radial gauge inside the panel frame, padded and sized to its body.
Item {
    id: root
    required property PanelInput input

    implicitWidth: 240
    implicitHeight: 200

    GaugePanelModel {
        id: model
        objectName: "korvo-gauge-model"
        input: root.input
        inScope: root.InstrumentPresentationScope.present
        colors: Fernlo.colors
    }

    Loader {
        anchors.fill: parent
        sourceComponent: model.inScope ? instrumentPresentation : radialPresentation
    }

    Component {
        id: instrumentPresentation
        InstrumentCell {
            objectName: "korvo-gauge-instrument-cell"
            scope: root.InstrumentPresentationScope.scope
            tooltip: model.tooltip
            builder: Component {
                // The cell hands its form to the builder's root; the panel
                // takes it from there (a property of its own by that name
                // would hide the panel's).
                Item {
                    id: holder
                    required property int form
                    InstrumentPanel {
                        objectName: "korvo-gauge-instrument"
                        anchors.fill: parent
                        form: holder.form
                        reading: model.reading
                        staleTimestamp: model.staleTimestamp === undefined ? null : model.staleTimestamp
                    }
                }
            }
        }
    }

    Component {
        id: radialPresentation
        PanelChrome {
            objectName: "korvo-gauge-chrome"
            title: model.title
            hasLinks: model.hasLinks
            isStale: model.isStale
            staleTimestamp: model.staleTimestamp === undefined ? null : model.staleTimestamp

            GaugeSized {
                id: sized
                objectName: "korvo-gauge-sized"
                valueText: model.valueText
                unit: model.unit
                type: Fernlo.type
                basePadding: Fernlo.spacing.panelPadding
                gauge: gauge
                clip: true

                KorvoGauge {
                    id: gauge
                    objectName: "korvo-gauge"
                    value: model.value
                    valueText: model.valueText
                    unit: model.unit
                    min: model.min
                    max: model.max
                    bands: model.bands
                    color: model.color
                    state: model.state
                    palette: GaugePalette.GaugePalette.parity
                    size: sized.sizeClass
                    title: model.title
                }
            }
        }
    }
}

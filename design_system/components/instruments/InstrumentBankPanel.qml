import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// A bank of readings in the panel frame: a title bar in the comfortable
// density, the critical emphasis and a one-shot flash when any reading is an
// unmapped alarm. The bank speaks the title itself. The dashboard grid asks
// InstrumentBankRules.naturalHeight how tall such a panel wants to be.
Item {
    id: panel
    property var readings: []
    property string title
    property int density: InstrumentDensity.InstrumentDensity.compact
    property bool isStale: false
    property var staleTimestamp: null
    readonly property instrumentBankChrome spec: InstrumentBankRules.chrome(Fernlo.effects, density, readings)
    readonly property alias bank: bank
    readonly property alias chrome: chrome

    implicitWidth: 240
    // Measured in the theme in force (an argument, so a theme change measures
    // anew: the QML compiler drops a read whose value goes unused).
    implicitHeight: panel.naturalHeightIn(FernloText.type)
    function naturalHeightIn(type) {
        return InstrumentBankRules.naturalHeight(panel, density, false, readings.length, title, width)
    }

    IgniteFlash {
        anchors.fill: parent
        trigger: panel.spec.flash
        borderRadius: Fernlo.elevation.panelRadius

        PanelChrome {
            id: chrome
            title: panel.title
            hasLinks: false
            isStale: panel.isStale
            staleTimestamp: panel.staleTimestamp
            showTitle: panel.spec.showTitle
            dense: false
            emphasis: panel.spec.emphasis
            titleInBody: true

            InstrumentBank {
                id: bank
                readings: panel.readings
                title: panel.title
            }
        }
    }
}

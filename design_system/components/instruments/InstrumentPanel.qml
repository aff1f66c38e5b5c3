import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One reading as a dashboard panel: the instrument tile inside the panel
// frame the reading and form ask for, flashing once each time the reading
// turns to alarm. The frame's title is the reading's label; the tile speaks
// for itself, so the frame does not announce the title again.
Item {
    id: panel
    property var reading
    property int form: InstrumentForm.InstrumentForm.comfortable
    // When the shown data was fetched (a date), or null.
    property var staleTimestamp: null

    readonly property instrumentChromeSpec spec: resolver.spec
    readonly property alias chrome: chrome
    readonly property alias tile: tile
    readonly property alias flash: flash

    implicitWidth: 240
    implicitHeight: 140

    InstrumentChromeResolver {
        id: resolver
        reading: panel.reading
        form: panel.form
        colors: Fernlo.colors
        typography: FernloText.type
        effects: Fernlo.effects
        elevation: Fernlo.elevation
    }

    IgniteFlash {
        id: flash
        anchors.fill: parent
        trigger: resolver.alarm
        borderRadius: Fernlo.elevation.panelRadius

        PanelChrome {
            id: chrome
            title: resolver.title
            hasLinks: false
            isStale: resolver.stale
            staleTimestamp: panel.staleTimestamp
            hasError: false
            isLoading: false
            showTitle: resolver.spec.showTitle
            dense: false
            emphasis: resolver.spec.emphasis
            surfaceColor: resolver.spec.hasSurfaceColor ? resolver.spec.surfaceColor : null
            titleInBody: true

            InstrumentTile {
                id: tile
                objectName: "instrumentPanelTile"
                reading: panel.reading
                form: panel.form
            }
        }
    }
}

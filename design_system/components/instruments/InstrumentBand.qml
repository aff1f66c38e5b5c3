import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The instrument band with the theme's colours and measures. The host sets
// `reading`, `geometry` (one of its measures) and, when the band does not
// lie on the card surface, `surfaceColor`, and gives the band its width.
// The band says nothing to assistive technology.
InstrumentBandItem {
    colors: Fernlo.colors
    dataViz: Fernlo.dataViz
    effects: Fernlo.effects
    height: implicitHeight
    Accessible.ignored: true
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The paint record of `reading` in `form` with the theme's tokens, for the
// lockup components. Takes no space and draws nothing.
InstrumentPaintItem {
    colors: Fernlo.colors
    typography: FernloText.type
    effects: Fernlo.effects
    elevation: Fernlo.elevation
    width: 0
    height: 0
}

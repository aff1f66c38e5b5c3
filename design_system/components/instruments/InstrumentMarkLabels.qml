import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The mark-label row under a tile's band, in the theme's mark style. The
// host sets `reading` and gives the row its width; the row is one line of
// the mark style high and says nothing to assistive technology.
InstrumentMarkLabelsItem {
    colors: Fernlo.colors
    typography: FernloText.type
    height: implicitHeight
    Accessible.ignored: true
}

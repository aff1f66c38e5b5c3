import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The severity glyph of an instrument family (1 warning, 2 alarm) in the
// theme's colours; `color` and `glyphSize` override the family's colour and
// the side of 10 × the type scale. Neutral takes no space.
SeverityGlyphItem {
    colors: Fernlo.colors
    effects: Fernlo.effects
    typeScale: FernloText.type.scale
    width: implicitWidth
    height: implicitHeight
    Accessible.ignored: true
}

import QtQuick
import Korvo.DesignSystem

// The safety glyph of a severity in the theme's severity colour unless given
// one, announced to assistive technology as an image with its label.
SafetyGlyphPainter {
    colors: Fernlo.colors
    Accessible.role: Accessible.Graphic
    Accessible.name: resolvedLabel
}

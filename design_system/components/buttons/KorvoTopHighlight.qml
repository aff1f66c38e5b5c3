import QtQuick
import Korvo.DesignSystem

// The lit top rim of a card surface, in the themes that define a highlight
// colour (dark only). Place it last inside the card, filling it, with the
// card's corner radius; it takes no input.
TopHighlightPainter {
    visible: Fernlo.effects.hasTopHighlight
    color: Fernlo.effects.topHighlight
    enabled: false
}

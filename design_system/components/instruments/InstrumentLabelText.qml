import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// A label text in the paint's label style: one line, no wrap, an ellipsis
// if it still overflows; the full label in a tooltip on pointer hover only.
Text {
    id: root
    required property InstrumentPaintItem paint
    font: root.paint.labelFont
    color: root.paint.labelColor
    lineHeightMode: Text.FixedHeight
    lineHeight: root.paint.labelLineHeight
    wrapMode: Text.NoWrap
    maximumLineCount: 1
    elide: Text.ElideRight

    InstrumentHoverTip { text: root.paint.labelText }
}

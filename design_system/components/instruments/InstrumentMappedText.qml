import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The mapped state word fitted to `maxWidth` (shrunk in half-pixel steps
// down to its base size), one line, ellipsis on overflow, with the same text
// in a tooltip on pointer hover only.
Text {
    id: root
    required property InstrumentPaintItem paint
    property real maxWidth: 0
    readonly property var fit: root.fitOf(root.paint.mappedTextValue, root.paint.wordColor)

    // The arguments are what the paint's fit reads, so that the binding
    // follows them: the QML compiler drops a read whose value goes unused.
    function fitOf(mappedTextValue, wordColor) { return root.paint.fitMappedWord(root.maxWidth) }

    text: root.paint.mappedTextValue
    font: root.fit.font
    color: root.fit.color
    lineHeightMode: Text.FixedHeight
    lineHeight: root.fit.lineHeight
    width: Math.min(implicitWidth, root.fit.maxWidth)
    wrapMode: Text.NoWrap
    maximumLineCount: 1
    elide: Text.ElideRight

    InstrumentHoverTip { text: root.paint.mappedTextValue }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The severity glyph sitting on the word's baseline, a 4 px gap and the
// limit word (with `withWord`), one line, no wrap.
Item {
    id: root
    required property InstrumentPaintItem paint
    property bool withWord: true
    readonly property bool showsWord: root.withWord && root.paint.word.length > 0
    baselineOffset: root.showsWord ? word.baselineOffset : root.paint.glyphSize

    implicitWidth: root.indicatorWidthOf(root.paint.word, root.paint.glyphSize)
    implicitHeight: root.showsWord ? Math.max(word.height, glyph.y + glyph.height) : glyph.height

    // The arguments are what the paint's measure reads, so that the binding
    // follows them: the QML compiler drops a read whose value goes unused.
    function indicatorWidthOf(word, glyphSize) { return root.paint.indicatorWidth(root.withWord) }

    SeverityGlyph {
        id: glyph
        visible: root.paint.hasGlyph
        family: root.paint.hasGlyph ? root.paint.glyphFamily : 0
        color: root.paint.wordColor
        glyphSize: root.paint.glyphSize
        y: root.showsWord ? word.baselineOffset - root.paint.glyphSize : 0
    }
    Text {
        id: word
        visible: root.showsWord
        x: root.paint.hasGlyph ? root.paint.glyphSize + 4 : 0
        text: root.paint.word
        font: root.paint.wordFont
        color: root.paint.wordColor
        lineHeightMode: Text.FixedHeight
        lineHeight: root.paint.wordLineHeight
        wrapMode: Text.NoWrap
        maximumLineCount: 1
    }
}

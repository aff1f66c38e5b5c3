import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The value in a candidate's size and line height, a 4 px gap and the unit
// in a box exactly `paint.unitSlot` wide, on one baseline; one line each.
Item {
    id: root
    required property InstrumentPaintItem paint
    property real fontSize: 20
    property real lineHeightFactor: 1.1
    baselineOffset: value.baselineOffset

    implicitWidth: value.implicitWidth + 4 + root.paint.unitSlot
    implicitHeight: Math.max(value.height, unit.y + unit.height)

    // The arguments are what the paint's value font reads, so that the binding
    // follows them: the QML compiler drops a read whose value goes unused.
    function valueFontOf(valueText, valueColor) { return root.paint.valueFont(root.fontSize) }

    Text {
        id: value
        text: root.paint.valueText
        font: root.valueFontOf(root.paint.valueText, root.paint.valueColor)
        color: root.paint.valueColor
        lineHeightMode: Text.FixedHeight
        lineHeight: root.fontSize * root.lineHeightFactor
        wrapMode: Text.NoWrap
        maximumLineCount: 1
    }
    Text {
        id: unit
        x: value.implicitWidth + 4
        width: root.paint.unitSlot
        y: value.baselineOffset - baselineOffset
        text: root.paint.unitText
        font: root.paint.unitFont
        color: root.paint.unitColor
        lineHeightMode: Text.FixedHeight
        lineHeight: root.paint.unitLineHeight
        wrapMode: Text.NoWrap
        maximumLineCount: 1
    }
}

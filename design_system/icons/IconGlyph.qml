import QtQuick
import Korvo.DesignSystem

// One glyph of the icon font in a square of `size`, hidden from assistive
// technology (the control that holds it carries the label).
Text {
    id: glyph

    required property int icon
    property real size: 24

    width: size
    height: size
    text: IconFont.text(glyph.icon)
    textFormat: Text.PlainText
    font.family: IconFont.family
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    Accessible.ignored: true
}

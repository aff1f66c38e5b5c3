import QtQuick
import Korvo.DesignSystem

// A rounded square tinted with the brand colour holding one glyph; its corner
// radius is 28 % of its size.
Rectangle {
    id: badge

    property real size: 44
    property real glyphSize: 20
    required property int glyph

    width: size
    height: size
    radius: size * 0.28
    color: Qt.alpha(Fernlo.colors.brand, 0.14)
    Accessible.ignored: true

    IconGlyph {
        anchors.centerIn: parent
        icon: badge.glyph
        size: badge.glyphSize
        color: Fernlo.colors.brand
        Accessible.ignored: true
    }
}

import QtQuick
import Korvo.DesignSystem

// The page's offline banner: a rounded box with the offline glyph and
// "Offline — showing the last data received.", 8 above what follows.
Item {
    id: root
    objectName: "overview-offline-banner"
    property string text
    implicitHeight: box.height + 8

    Rectangle {
        id: box
        width: root.width
        height: sentence.height + 16
        radius: 8
        color: Fernlo.colors.surfaceNested
        border.color: Fernlo.colors.border
        border.width: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: sentence.text

        IconGlyph {
            id: glyph
            x: 16
            anchors.verticalCenter: sentence.verticalCenter
            icon: Icon.WifiOff
            size: 16
            color: Fernlo.colors.textMuted
        }
        Text {
            id: sentence
            objectName: "overview-offline-text"
            x: glyph.x + glyph.width + 8
            y: 8
            width: Math.max(0, box.width - x - 16)
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            font.family: Fernlo.type.caption.font.family
            color: Fernlo.colors.textMuted
            Accessible.ignored: true
        }
    }
}

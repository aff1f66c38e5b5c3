import QtQuick
import Korvo.DesignSystem

// The strip across the top of a page that shows what was last received while
// the device is offline (the dashboard viewer, the dashboard list's kept
// copy): the offline glyph and the sentence, which wraps in a narrow window
// (the strip grows and the glyph stays centred on the text). It takes no
// inputs; the page shows it only while offline.
Rectangle {
    id: banner

    objectName: "offline-banner"
    color: Fernlo.colors.surfaceNested
    implicitWidth: 16 + glyph.width + 8 + message.implicitWidth + 16
    implicitHeight: Math.max(glyph.height, message.height) + 2 * 8

    Accessible.role: Accessible.StaticText
    Accessible.name: message.text

    IconGlyph {
        id: glyph
        objectName: "offline-banner-glyph"
        x: 16
        anchors.verticalCenter: message.verticalCenter
        icon: Icon.WifiOff
        size: 15
        color: Fernlo.colors.textMuted
        Accessible.ignored: true
    }

    Text {
        id: message
        objectName: "offline-banner-text"
        x: glyph.x + glyph.width + 8
        y: Math.max(8, (banner.height - height) / 2)
        width: Math.max(0, banner.width - x - 16)
        text: "Offline — showing the last data received."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.caption.font
        color: Fernlo.colors.textSecondary
        Accessible.ignored: true
    }
}

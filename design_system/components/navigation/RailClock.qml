import QtQuick
import Korvo.DesignSystem

// The rail's 24-hour clock, advanced at each minute boundary.
RailClockItem {
    id: root
    implicitWidth: time.implicitWidth + 32
    implicitHeight: time.implicitHeight + 32

    Text {
        id: time
        x: 16
        y: 16
        text: root.text
        textFormat: Text.PlainText
        font: FernloText.type.meta.font
        color: Fernlo.colors.textMuted
    }
}

import QtQuick
import Korvo.DesignSystem

// A shelved or muted stamp: the bell-off glyph and the text, which gives way
// when space is short.
Row {
    id: chip

    required property string text
    property real availableWidth: 1e6

    spacing: 0.75 * Fernlo.spacing.unit

    IconGlyph {
        icon: Icon.BellOff
        size: 15
        color: Fernlo.colors.textMuted
        anchors.verticalCenter: parent.verticalCenter
    }
    Text {
        objectName: "alert-chip-text"
        text: chip.text
        textFormat: Text.PlainText
        font: FernloText.type.meta.font
        color: Fernlo.colors.textSecondary
        elide: Text.ElideRight
        maximumLineCount: 1
        width: Math.min(implicitWidth, Math.max(0, chip.availableWidth - 15 - chip.spacing))
        anchors.verticalCenter: parent.verticalCenter
    }
}

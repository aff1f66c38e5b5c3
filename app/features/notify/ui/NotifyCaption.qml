import QtQuick
import Korvo.DesignSystem

// A line of the notify sheets in the muted caption style; shown only with text.
Text {
    visible: text.length > 0
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: Fernlo.type.caption.font
    color: Fernlo.colors.textMuted
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}

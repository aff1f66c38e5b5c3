import QtQuick
import Korvo.DesignSystem

// One wrapped line of a step-up body in the body style; shown only when it
// has text.
Text {
    property bool error: false
    property bool muted: false

    visible: text.length > 0
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: Fernlo.type.body.font
    color: error ? Fernlo.colorScheme.error : muted ? Fernlo.colors.textMuted : Fernlo.colors.textPrimary
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}

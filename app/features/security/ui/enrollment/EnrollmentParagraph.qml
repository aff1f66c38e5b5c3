import QtQuick
import Korvo.DesignSystem
import Korvo.Security

// One sentence block of the set-up and the phone sheet; `error` paints it
// as the failure line under a form.
Text {
    property bool error: false

    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: error ? Fernlo.type.meta.font : Fernlo.type.body.font
    color: error ? Fernlo.colorScheme.error : Fernlo.colors.textSecondary
    Accessible.role: error ? Accessible.AlertMessage : Accessible.StaticText
    Accessible.name: text
}

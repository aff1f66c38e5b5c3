import QtQuick
import Korvo.DesignSystem

// A second, plain block: it declares none of the host's properties.
Text {
    objectName: "test-block-note"
    text: "Codes go to the phone on file."
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font: Fernlo.type.body.font
    color: Fernlo.colors.textSecondary
}

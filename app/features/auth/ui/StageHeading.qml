import QtQuick
import Korvo.DesignSystem

// The title of a stage.
Text {
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    font: Fernlo.type.title.font
    color: Fernlo.colors.textPrimary
    Accessible.role: Accessible.Heading
    Accessible.name: text
}

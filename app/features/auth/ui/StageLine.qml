import QtQuick
import Korvo.DesignSystem

// One centred line of a stage: a notice, an error or a hint. Hidden while
// it has no text.
Text {
    visible: text.length > 0
    width: parent ? parent.width : implicitWidth
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    font: Fernlo.type.bodySmall.font
    color: Fernlo.colors.textSecondary
}

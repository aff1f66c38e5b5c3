import QtQuick
import Korvo.DesignSystem

// One text, centred, 24 in from every edge.
Item {
    id: root
    objectName: "overview-message"
    property string text

    Text {
        objectName: "overview-message-text"
        anchors.fill: parent
        anchors.margins: 24
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font: Fernlo.type.body.font
        color: Fernlo.colors.textSecondary
    }
}

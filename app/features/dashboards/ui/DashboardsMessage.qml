import QtQuick
import Korvo.DesignSystem

// The centred message of an empty or failed list.
Item {
    id: message
    objectName: "dashboards-message"

    property string title
    property string body

    Column {
        anchors.centerIn: parent
        width: Math.min(360, message.width)
        spacing: 8
        IconGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: Icon.LayoutGrid
            size: 40
            color: Fernlo.colors.textMuted
            opacity: 0.6
        }
        Text {
            objectName: "dashboards-message-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: message.title
            textFormat: Text.PlainText
            font: Fernlo.type.labelSmall.font
            color: Fernlo.colors.textPrimary
        }
        Text {
            objectName: "dashboards-message-body"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: message.body
            textFormat: Text.PlainText
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textMuted
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

// The dashboard could not be loaded: a flat trace, what went wrong and
// "Try again".
Item {
    id: message
    objectName: "viewer-message"

    // The second line: the connection's, or the dashboard's own failure.
    property string body: DashboardViewerTexts.failedBody

    signal retry()

    Column {
        anchors.centerIn: parent
        width: Math.min(360, message.width)
        spacing: 2 * Fernlo.spacing.unit
        LumoLine {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 180
            height: 36
            amplitude: 0
            cycles: 1
            phase: 0
            glow: 0
            color: Fernlo.colors.textMuted
            Accessible.ignored: true
        }
        Text {
            objectName: "viewer-message-title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: DashboardViewerTexts.failedTitle
            textFormat: Text.PlainText
            font: Fernlo.type.labelSmall.font
            color: Fernlo.colors.textPrimary
        }
        Text {
            objectName: "viewer-message-body"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: message.body
            textFormat: Text.PlainText
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textMuted
        }
        KorvoButton {
            objectName: "viewer-message-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            label: DashboardViewerTexts.tryAgain
            variant: KorvoButtonVariant.Secondary
            cornerRadius: 24
            onClicked: message.retry()
        }
    }
}

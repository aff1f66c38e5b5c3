import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// The on-call service can't be read: who acknowledged is as last known.
// 8 above, 12 below.
Item {
    implicitWidth: 360
    implicitHeight: note.implicitHeight + 20
    Text {
        id: note
        objectName: "alerts-on-call-unknown"
        y: 8
        width: parent.width
        text: AlertsChrome.onCallUnknown
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.bodySmall.font
        color: Fernlo.colors.warningText
    }
}

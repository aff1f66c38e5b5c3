import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// What the breach rows are; 4 below.
Item {
    implicitWidth: 360
    implicitHeight: note.implicitHeight + 4
    Text {
        id: note
        objectName: "alerts-breach-explainer"
        width: parent.width
        text: AlertsChrome.breachExplainer
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.bodySmall.font
        color: Fernlo.colors.textSecondary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// "Nothing else is standing.", 12 above and below.
Item {
    implicitWidth: 360
    implicitHeight: note.implicitHeight + 24
    Text {
        id: note
        objectName: "alerts-nothing-else"
        y: 12
        width: parent.width
        text: AlertsChrome.nothingElse
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.bodySmall.font
        color: Fernlo.colors.textMuted
    }
}

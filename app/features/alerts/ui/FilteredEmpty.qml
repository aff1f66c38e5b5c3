import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// No alert matches the filters; centred, 48 above and below.
Item {
    implicitWidth: 360
    implicitHeight: note.implicitHeight + 96
    Text {
        id: note
        objectName: "alerts-filtered-empty"
        y: 48
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: AlertsChrome.filteredEmpty
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: FernloText.type.body.font
        color: Fernlo.colors.textSecondary
    }
}

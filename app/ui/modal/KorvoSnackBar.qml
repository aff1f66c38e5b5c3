import QtQuick
import Korvo.DesignSystem
import Korvo.Modal

// The look of a snack bar: one short plain-text message on a raised
// surface, announced as an alert. Whoever shows it decides when it goes.
Rectangle {
    id: bar

    property string text

    implicitWidth: KorvoModal.snackBarMaxWidth
    implicitHeight: label.implicitHeight + 4 * Fernlo.spacing.unit
    radius: Fernlo.elevation.buttonRadius
    color: Fernlo.colors.surfaceRaised
    border.color: Fernlo.colors.borderSubtle
    border.width: Fernlo.elevation.borderWidth
    Accessible.role: Accessible.AlertMessage
    Accessible.name: bar.text

    Text {
        id: label
        objectName: "korvo-snackbar-text"
        anchors.fill: parent
        anchors.margins: 2 * Fernlo.spacing.unit
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        text: bar.text
        font: Fernlo.type.body.font
        color: Fernlo.colors.textPrimary
    }
}

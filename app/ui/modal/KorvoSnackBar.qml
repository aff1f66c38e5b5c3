import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Modal

// The look of a snack bar: one short plain-text message on a raised
// surface, announced as an alert, with an optional action ("Undo") and then
// a dismiss button beside it. Whoever shows it decides when it goes.
Rectangle {
    id: bar

    property string text
    property string actionLabel

    signal action()
    signal dismiss()

    readonly property bool hasAction: actionLabel.length > 0

    implicitWidth: KorvoModal.snackBarMaxWidth
    implicitHeight: Math.max(label.implicitHeight, hasAction ? actionButton.implicitHeight : 0)
                    + (hasAction ? 2 : 4) * Fernlo.spacing.unit
    radius: Fernlo.elevation.buttonRadius
    color: Fernlo.colors.surfaceRaised
    border.color: Fernlo.colors.borderSubtle
    border.width: Fernlo.elevation.borderWidth
    Accessible.role: Accessible.AlertMessage
    Accessible.name: bar.text

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 2 * Fernlo.spacing.unit
        anchors.rightMargin: bar.hasAction ? Fernlo.spacing.unit : 2 * Fernlo.spacing.unit
        anchors.topMargin: bar.hasAction ? Fernlo.spacing.unit : 2 * Fernlo.spacing.unit
        anchors.bottomMargin: anchors.topMargin
        spacing: Fernlo.spacing.unit

        Text {
            id: label
            objectName: "korvo-snackbar-text"
            Layout.fillWidth: true
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: bar.text
            font: Fernlo.type.body.font
            color: Fernlo.colors.textPrimary
        }
        KorvoButton {
            id: actionButton
            objectName: "korvo-snackbar-action"
            visible: bar.hasAction
            label: bar.actionLabel
            variant: KorvoButtonVariant.Secondary
            onClicked: bar.action()
        }
        KorvoIconButton {
            objectName: "korvo-snackbar-dismiss"
            visible: bar.hasAction
            glyph: Icon.X
            tooltip: KorvoModal.dismissLabel
            onClicked: bar.dismiss()
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Shell

// The band under the header while an administrator views the app as another
// user: who is viewed, and a way to stop.
Rectangle {
    id: strip

    required property AppShellModel model

    implicitHeight: Math.max(Fernlo.spacing.minTarget, row.implicitHeight) + 2 * Fernlo.spacing.unit
    color: Qt.tint(Fernlo.colors.surface, Qt.alpha(Fernlo.colors.warning, 0.12))

    Rectangle { width: parent.width; height: 1; color: Fernlo.colors.warning }
    Rectangle { width: parent.width; height: 1; anchors.bottom: parent.bottom; color: Fernlo.colors.warning }

    Row {
        id: row
        anchors.verticalCenter: parent.verticalCenter
        x: Fernlo.spacing.gutterMedium
        width: parent.width - 2 * x
        spacing: 2 * Fernlo.spacing.unit

        Text {
            objectName: "acting-as-identity"
            width: row.width - stop.width - row.spacing
            anchors.verticalCenter: parent.verticalCenter
            text: "Viewing as " + strip.model.actingName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Fernlo.type.label.font
            color: Fernlo.colors.textPrimary
        }
        KorvoButton {
            id: stop
            objectName: "acting-as-stop"
            label: "Stop"
            semanticLabel: "Stop viewing as " + strip.model.actingName
            variant: KorvoButtonVariant.Secondary
            onClicked: strip.model.stopActing()
        }
    }
}

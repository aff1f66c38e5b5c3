import QtQuick
import Korvo.DesignSystem

// Stands in for a route's screen until its feature registers one: the
// screen's name and the location it was opened at.
Rectangle {
    id: root

    property string routeName
    property string location

    color: Fernlo.scaffoldBackground

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 2 * Fernlo.spacing.gutterCompact, Fernlo.spacing.readableMaxWidth)
        spacing: Fernlo.spacing.gap

        Text {
            objectName: "korvo-placeholder-name"
            width: parent.width
            text: root.routeName
            textFormat: Text.PlainText
            font: Fernlo.type.title.font
            color: Fernlo.colors.textPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "korvo-placeholder-location"
            width: parent.width
            text: root.location
            textFormat: Text.PlainText
            font: Fernlo.type.meta.font
            color: Fernlo.colors.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
        }
    }
}

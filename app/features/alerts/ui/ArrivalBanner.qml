import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// "Opened from alert": the alert the list was opened for, with a dismiss
// button; `alert` is invalid when the alert is not in the list. Keyboard
// focus lands on the ring around the button, which dismisses as the button
// does.
Item {
    id: root

    property alertValue alert
    property real sideMargin: 16
    signal dismissed()

    implicitWidth: box.implicitWidth + 2 * sideMargin
    implicitHeight: box.implicitHeight + 8

    Rectangle {
        id: box
        objectName: "arrival-banner"
        x: root.sideMargin
        y: 4
        width: root.width - 2 * root.sideMargin
        implicitWidth: 12 + line.implicitWidth + ring.width
        implicitHeight: Math.max(ring.height, line.implicitHeight)
        height: implicitHeight
        radius: 8
        color: Fernlo.colors.surface
        border.width: 1
        border.color: Fernlo.colors.border

        Row {
            id: line
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: box.width - 12 - ring.width
            spacing: 8
            IconGlyph {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                icon: Icon.Bell
                size: 14
                color: Fernlo.colors.textSecondary
            }
            Text {
                objectName: "arrival-banner-text"
                anchors.verticalCenter: parent.verticalCenter
                width: line.width - icon.width - line.spacing
                text: AlertsChrome.arrivalText(root.alert)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: FernloText.type.bodySmall.font
                color: Fernlo.colors.textPrimary
            }
        }

        KorvoFocusRing {
            id: ring
            objectName: "arrival-banner-dismiss"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: button.width
            height: button.height
            activatable: true
            cornerRadius: 24
            outset: 2
            onActivated: root.dismissed()

            KorvoIconButton {
                id: button
                glyph: Icon.X
                glyphSize: 16
                tooltip: AlertsChrome.dismiss
                focusPolicy: Qt.NoFocus
                onClicked: root.dismissed()
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Update

// The blocking "Update ready" dialog: a barrier that takes every pointer and
// key (the user must choose), and a card with "Later" and "Install & reopen",
// neither ever disabled.
FocusScope {
    id: modal

    required property UpdateOverlayModel model

    Component.onCompleted: later.forceActiveFocus()
    // Keys the buttons leave go nowhere behind the dialog.
    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Tab && event.key !== Qt.Key_Backtab)
            event.accepted = true
    }

    Rectangle {
        objectName: "update-ready-barrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.54)

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: (wheel) => { wheel.accepted = true }
        }
    }

    GlassCard {
        objectName: "update-ready-dialog"
        anchors.centerIn: parent
        width: Math.min(420, modal.width - 2 * Fernlo.spacing.gutterCompact)
        padding: 3 * Fernlo.spacing.unit
        Accessible.role: Accessible.Dialog
        Accessible.name: modal.model.readyTitle

        Column {
            width: parent.width
            spacing: 2 * Fernlo.spacing.unit

            IconBadge { size: 44; glyphSize: 20; glyph: Icon.RefreshCw }
            Text {
                objectName: "update-ready-title"
                width: parent.width
                text: modal.model.readyTitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.title.font
                color: Fernlo.colors.textPrimary
            }
            Text {
                objectName: "update-ready-body"
                width: parent.width
                text: modal.model.readyBody
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Fernlo.type.body.font
                color: Fernlo.colors.textSecondary
            }
            Row {
                anchors.right: parent.right
                spacing: Fernlo.spacing.unit * 2

                KorvoButton {
                    id: later
                    objectName: "update-later"
                    label: modal.model.laterLabel
                    variant: KorvoButtonVariant.Secondary
                    onClicked: modal.model.later()
                }
                KorvoButton {
                    objectName: "update-install"
                    label: modal.model.installLabel
                    variant: KorvoButtonVariant.Primary
                    onClicked: modal.model.installAndReopen()
                }
            }
        }
    }
}

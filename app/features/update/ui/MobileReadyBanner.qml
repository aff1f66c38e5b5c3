import QtQuick
import Korvo.DesignSystem
import Korvo.Update

// The code-push banner: a patch waits for a restart. "Dismiss" hides it for
// as long as this banner stays in the overlay; nothing is stored.
Item {
    id: banner

    required property UpdateOverlayModel model
    property bool dismissed: false

    implicitHeight: card.implicitHeight
    visible: !dismissed

    GlassCard {
        id: card
        objectName: "update-banner"
        width: parent.width
        padding: 2 * Fernlo.spacing.unit

        Row {
            width: parent.width
            spacing: 2 * Fernlo.spacing.unit

            IconBadge { anchors.verticalCenter: parent.verticalCenter; size: 34; glyphSize: 16; glyph: Icon.RefreshCw }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 34 - dismiss.width - 2 * parent.spacing
                Text {
                    width: parent.width
                    text: banner.model.readyTitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Fernlo.type.labelStrong.font
                    color: Fernlo.colors.textPrimary
                }
                Text {
                    objectName: "update-banner-body"
                    width: parent.width
                    text: banner.model.bannerBody
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Fernlo.type.bodySmall.font
                    color: Fernlo.colors.textSecondary
                }
            }
            KorvoIconButton {
                id: dismiss
                objectName: "update-banner-dismiss"
                anchors.verticalCenter: parent.verticalCenter
                glyph: Icon.X
                tooltip: banner.model.dismissLabel
                onClicked: banner.dismissed = true
            }
        }
    }
}

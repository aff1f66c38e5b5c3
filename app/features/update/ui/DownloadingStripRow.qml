import QtQuick
import Korvo.DesignSystem
import Korvo.Update

// The download strip's row: the spinner, or the warning glyph while the
// download stalls, the text, and the retry of a stalled download.
Row {
    id: row

    required property UpdateOverlayModel model

    spacing: 2 * Fernlo.spacing.unit

    KorvoSpinner {
        anchors.verticalCenter: parent.verticalCenter
        visible: !row.model.stalled
    }
    IconGlyph {
        anchors.verticalCenter: parent.verticalCenter
        visible: row.model.stalled
        icon: Icon.TriangleAlert
        size: 16
        color: Fernlo.colors.warning
        Accessible.ignored: true
    }
    Text {
        objectName: "update-downloading-text"
        anchors.verticalCenter: parent.verticalCenter
        text: row.model.stalled ? row.model.stalledText : row.model.downloadingText
        textFormat: Text.PlainText
        font: Fernlo.type.label.font
        color: Fernlo.colors.textPrimary
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
    KorvoButton {
        objectName: "update-retry"
        anchors.verticalCenter: parent.verticalCenter
        visible: row.model.stalled
        label: row.model.retryLabel
        variant: KorvoButtonVariant.Secondary
        onClicked: row.model.retry()
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DashboardViewer

// The dashboard page while it loads: the dashboard icon above "Loading".
Item {
    objectName: "viewer-skeleton"

    Column {
        anchors.centerIn: parent
        spacing: 2 * Fernlo.spacing.unit
        IconGlyph {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: Icon.LayoutGrid
            size: 36
            color: Fernlo.colors.textMuted
            opacity: 0.5
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: DashboardViewerTexts.loading
            textFormat: Text.PlainText
            font: Fernlo.type.caption.font
            color: Fernlo.colors.textMuted
        }
    }
}

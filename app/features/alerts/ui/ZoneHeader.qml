import QtQuick
import Korvo.DesignSystem
import Korvo.Alerts

// "NOW" and what the zone below holds, wrapping under it when narrow.
Item {
    id: root

    property bool focusAbove: false

    implicitWidth: 360
    implicitHeight: flow.implicitHeight + (focusAbove ? 0 : 8) + 8

    Flow {
        id: flow
        y: root.focusAbove ? 0 : 8
        width: root.width
        spacing: 12
        Text {
            objectName: "zone-header-title"
            text: AlertsChrome.zoneTitle
            textFormat: Text.PlainText
            font: FernloText.type.overline.font
            color: Fernlo.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "zone-header-caption"
            text: AlertsChrome.zoneCaption(root.focusAbove)
            textFormat: Text.PlainText
            font: FernloText.type.bodySmall.font
            color: Fernlo.colors.textSecondary
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

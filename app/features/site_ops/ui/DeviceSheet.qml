import QtQuick
import Korvo.DesignSystem
import Korvo.Modal
import Korvo.SiteOps

// A device's details: who it is, whether it gets alerts, its app, system,
// last contact and short id, and what can be done with it. Closes with
// DeviceSheetAction's value ("Remove device" on another device,
// "Notification settings" on this one), or nothing when dismissed.
KorvoModalBody {
    id: body
    objectName: "device-sheet"

    required property deviceSheetView sheet

    Column {
        width: parent ? parent.width : implicitWidth
        spacing: Fernlo.spacing.gap

        KorvoIdentityHeader {
            objectName: "device-sheet-header"
            width: parent.width
            title: body.sheet.title
            titleLines: 2
            subtitle: body.sheet.subtitle
            semanticLabel: body.sheet.semanticLabel
            leading: Item {
                width: Fernlo.spacing.identitySize
                height: Fernlo.spacing.identitySize
                IconGlyph {
                    anchors.centerIn: parent
                    icon: body.sheet.icon
                    size: 7 * Fernlo.spacing.unit
                    color: Fernlo.colors.textSecondary
                }
            }
            adornment: body.sheet.thisDevice ? pill : null
            RolePill {
                id: pill
                visible: body.sheet.thisDevice
                label: body.sheet.pillText
                semanticLabel: body.sheet.pillSpoken
                emphasis: RoleEmphasis.RoleEmphasis.primary
            }
        }

        KorvoSettingCard {
            width: parent.width
            header: body.sheet.alertsHeader
            KorvoSettingRow {
                objectName: "device-sheet-push"
                title: body.sheet.pushAlertsTitle
                subtitle: body.sheet.explanation
                value: body.sheet.pushValue
                attention: body.sheet.attention
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }
        }

        KorvoSettingCard {
            width: parent.width
            header: body.sheet.detailsHeader
            Repeater {
                model: body.sheet.details
                delegate: Column {
                    id: line
                    required property deviceDetailLine modelData
                    required property int index
                    width: parent ? parent.width : 0
                    KorvoRowDivider {
                        visible: line.index > 0
                        width: parent.width
                    }
                    KorvoSettingRow {
                        objectName: "device-sheet-detail-" + line.index
                        width: parent.width
                        title: line.modelData.title
                        value: line.modelData.value
                        kind: KorvoRowKind.KorvoRowKind.readOnly
                    }
                }
            }
        }

        KorvoSettingCard {
            width: parent.width
            header: body.sheet.manageHeader
            KorvoSettingRow {
                objectName: "device-sheet-remove"
                visible: !body.sheet.thisDevice
                title: body.sheet.removeTitle
                leadingIcon: Icon.Trash2
                kind: KorvoRowKind.KorvoRowKind.action
                tapAction: () => body.KorvoModalRoute.close(body.sheet.removeAction)
            }
            KorvoSettingRow {
                objectName: "device-sheet-notifications"
                visible: body.sheet.thisDevice
                title: body.sheet.notificationsTitle
                kind: KorvoRowKind.KorvoRowKind.navigate
                tapAction: () => body.KorvoModalRoute.close(body.sheet.notificationsAction)
            }
            KorvoRowDivider {
                visible: body.sheet.thisDevice
            }
            KorvoSettingRow {
                objectName: "device-sheet-stop-hint"
                visible: body.sheet.thisDevice
                title: body.sheet.stopAlertsHint
                kind: KorvoRowKind.KorvoRowKind.readOnly
            }
        }
    }
}

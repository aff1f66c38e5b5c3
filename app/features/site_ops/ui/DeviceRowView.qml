import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// One device's row: its platform glyph, name (with the "This device" pill
// for this device), subtitle and push word. While it is being removed it
// shows a spinner at its end and ignores taps; else a tap opens its sheet.
KorvoSettingRow {
    id: root

    required property deviceRowItem row
    // Opens the row's sheet; the item that asks is the sheet's context.
    required property DevicesSectionModel devices

    objectName: "device-row-" + row.deviceId
    title: row.label
    subtitle: row.subtitle
    value: row.value
    attention: row.attention
    leadingIcon: row.icon
    semanticLabel: row.semanticLabel
    kind: KorvoRowKind.KorvoRowKind.navigate
    tapAction: () => {
        if (!root.row.busy)
            root.devices.open(root.row.deviceId, root)
    }
    trailing: row.busy ? busySpinner : null
    titleAdornment: row.thisDevice ? thisDevicePill : null

    readonly property Component busySpinner: Component {
        KorvoSpinner {
            objectName: "device-row-spinner"
        }
    }
    readonly property Component thisDevicePill: Component {
        RolePill {
            label: DeviceTexts.thisDevice
            emphasis: RoleEmphasis.RoleEmphasis.primary
            Accessible.ignored: true
        }
    }
}

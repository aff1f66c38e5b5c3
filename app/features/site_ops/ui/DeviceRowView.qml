import QtQuick
import Korvo.DesignSystem
import Korvo.SiteOps

// One device's row: its platform glyph, name (with the "This device" pill
// for this device), subtitle and push word. While it is being removed it
// shows a spinner at its end and ignores taps.
KorvoSettingRow {
    id: root

    required property deviceRowItem row
    required property string pillText

    signal tapped()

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
            root.tapped()
    }
    trailing: row.busy ? busySpinner : null
    titleAdornment: row.thisDevice ? thisDevicePill : null

    Component {
        id: busySpinner
        KorvoSpinner {
            objectName: "device-row-spinner"
        }
    }
    Component {
        id: thisDevicePill
        RolePill {
            label: root.pillText
            emphasis: RoleEmphasis.RoleEmphasis.primary
            Accessible.ignored: true
        }
    }
}

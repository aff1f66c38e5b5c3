import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.SiteOps

// The devices section's "This device" card: this device's row from what it
// knows of itself, shown even while the account's list loads or failed.
KorvoSettingCard {
    id: card
    objectName: "devices-this-device-card"

    header: devices.state.thisDeviceHeader

    RouterView { id: routerView }
    DevicesSectionModel {
        id: devices
        onNotificationsRequested: routerView.push(devices.notificationsPath, devices.backToTitle)
    }

    DeviceSpinnerRow {
        objectName: "devices-checking-row"
        visible: !devices.state.rowsKnown
        title: devices.state.checkingText
    }
    DeviceRowView {
        visible: devices.state.rowsKnown
        row: devices.state.thisDevice
        pillText: devices.state.pillText
        onTapped: devices.open(row.deviceId, card)
    }
}

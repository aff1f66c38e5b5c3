import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.SiteOps

// The devices section's "This device" card: this device's row from what it
// knows of itself, shown even while the account's list loads or failed.
KorvoSettingCard {
    id: card
    objectName: "devices-this-device-card"

    header: card.devices.state.thisDeviceHeader

    readonly property RouterView routerView: RouterView {}
    readonly property DevicesSectionModel devices: DevicesSectionModel {
        onNotificationsRequested: card.routerView.push(card.devices.notificationsPath, card.devices.backToTitle)
    }

    DeviceSpinnerRow {
        objectName: "devices-checking-row"
        visible: !card.devices.state.rowsKnown
        title: card.devices.state.checkingText
    }
    DeviceRowView {
        visible: card.devices.state.rowsKnown
        row: card.devices.state.thisDevice
        devices: card.devices
    }
}

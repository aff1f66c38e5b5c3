import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.SiteOps

// The devices section's "Your devices" card: every other device on the
// account, newest first, then a loading row, the error row or "No other
// devices". Shown, it asks for the list again.
KorvoSettingCard {
    id: card
    objectName: "devices-yours-card"

    header: devices.state.yourDevicesHeader
    caption: devices.state.yourDevicesCaption

    RouterView { id: routerView }
    DevicesSectionModel {
        id: devices
        reloadWhenShown: true
        onNotificationsRequested: routerView.push(devices.notificationsPath, devices.backToTitle)
    }

    DeviceSpinnerRow {
        objectName: "devices-loading-row"
        visible: !devices.state.rowsKnown
                 || devices.state.footerLoading
        title: devices.state.loadingText
    }
    Repeater {
        model: devices.state.rowsKnown ? devices.state.others : []
        delegate: Column {
            id: entry
            required property deviceRowItem modelData
            required property int index
            width: parent ? parent.width : 0

            KorvoRowDivider {
                visible: entry.index > 0
                width: parent.width
            }
            DeviceRowView {
                width: parent.width
                row: entry.modelData
                pillText: devices.state.pillText
                onTapped: devices.open(entry.modelData.deviceId, card)
            }
        }
    }
    KorvoRowDivider {
        visible: devices.state.rowsKnown && devices.state.footerDivider
    }
    KorvoSettingRow {
        objectName: "devices-error-row"
        visible: devices.state.rowsKnown && devices.state.footerFailed
        title: devices.state.errorTitle
        subtitle: devices.state.errorSubtitle
        value: devices.state.unknownText
        attention: true
        kind: KorvoRowKind.KorvoRowKind.action
        trailing: Component {
            IconGlyph {
                icon: Icon.TriangleAlert
                size: 5 * Fernlo.spacing.unit
                color: Fernlo.colors.warningText
            }
        }
        tapAction: () => devices.reload()
    }
    KorvoSettingRow {
        objectName: "devices-no-others-row"
        visible: devices.state.rowsKnown && devices.state.footerNoOthers
        title: devices.state.noOthersText
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
}

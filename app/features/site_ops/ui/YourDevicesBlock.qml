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

    header: card.devices.state.yourDevicesHeader
    caption: card.devices.state.yourDevicesCaption

    readonly property RouterView routerView: RouterView {}
    readonly property DevicesSectionModel devices: DevicesSectionModel {
        reloadWhenShown: true
        onNotificationsRequested: card.routerView.push(card.devices.notificationsPath, card.devices.backToTitle)
    }

    DeviceSpinnerRow {
        objectName: "devices-loading-row"
        visible: !card.devices.state.rowsKnown
                 || card.devices.state.footerLoading
        title: card.devices.state.loadingText
    }
    Repeater {
        model: card.devices.state.rowsKnown ? card.devices.state.others : []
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
                devices: card.devices
            }
        }
    }
    KorvoRowDivider {
        visible: card.devices.state.rowsKnown && card.devices.state.footerDivider
    }
    KorvoSettingRow {
        objectName: "devices-error-row"
        visible: card.devices.state.rowsKnown && card.devices.state.footerFailed
        title: card.devices.state.errorTitle
        subtitle: card.devices.state.errorSubtitle
        value: card.devices.state.unknownText
        attention: true
        kind: KorvoRowKind.KorvoRowKind.action
        trailing: Component {
            IconGlyph {
                icon: Icon.TriangleAlert
                size: 5 * Fernlo.spacing.unit
                color: Fernlo.colors.warningText
            }
        }
        tapAction: () => card.devices.reload()
    }
    KorvoSettingRow {
        objectName: "devices-no-others-row"
        visible: card.devices.state.rowsKnown && card.devices.state.footerNoOthers
        title: card.devices.state.noOthersText
        kind: KorvoRowKind.KorvoRowKind.readOnly
    }
}

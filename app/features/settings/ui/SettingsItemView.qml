import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings

// One row of a card block, by the item's kind: a switch, a navigation row,
// an action, an external link, a read-only value or the item's own view.
Item {
    id: view

    required property settingsItemRow row
    required property SettingsEntry entry
    readonly property RouterView router: RouterView {}

    readonly property bool toggle: view.row.kind === SettingsItemKind.Toggle
    readonly property bool custom: view.row.kind === SettingsItemKind.Custom

    implicitHeight: view.toggle ? switchRow.implicitHeight
                    : view.custom ? customItem.implicitHeight : settingRow.implicitHeight

    KorvoSwitchRow {
        id: switchRow
        objectName: "settings-item-toggle"
        visible: view.toggle
        width: view.width
        title: view.row.label
        subtitle: view.row.subtitle
        leadingIcon: view.row.icon
        value: view.row.on
        onChangeRequested: newValue => view.entry.toggle(view.row, newValue)
    }
    KorvoSettingRow {
        id: settingRow
        objectName: "settings-item-row"
        visible: !view.toggle && !view.custom
        width: view.width
        title: view.row.label
        subtitle: view.row.subtitle
        leadingIcon: view.row.icon
        value: view.row.value
        attention: view.row.attention
        kind: view.row.kind === SettingsItemKind.Navigate ? KorvoRowKind.KorvoRowKind.navigate
              : view.row.kind === SettingsItemKind.Action ? KorvoRowKind.KorvoRowKind.action
              : view.row.kind === SettingsItemKind.Link ? KorvoRowKind.KorvoRowKind.external
              : KorvoRowKind.KorvoRowKind.readOnly
        tapAction: view.row.kind === SettingsItemKind.Value ? null : () => view.activate()
    }
    Loader {
        id: customItem
        objectName: "settings-item-custom"
        width: view.width
        active: view.custom
        source: view.custom ? view.row.component : ""
    }

    function activate() {
        const path = view.entry.activate(view.row, settingRow)
        if (path.length > 0)
            view.router.go(path)
    }
}

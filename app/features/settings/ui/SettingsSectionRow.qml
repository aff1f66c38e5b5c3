import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Settings

// A section as a row: on the hub it navigates to the section, in the index
// it selects it. The summary is its value.
KorvoSettingRow {
    id: row

    required property SettingsEntry entry
    signal open(string sectionId)

    readonly property bool inIndex: row.entry.placement === "inIndex"

    objectName: "settings-row-" + row.entry.sectionId
    title: row.entry.title
    value: row.entry.value
    attention: row.entry.attention
    selected: row.entry.selected
    kind: row.inIndex ? KorvoRowKind.KorvoRowKind.select : KorvoRowKind.KorvoRowKind.navigate
    leadingWidth: SettingsMetrics.leadingSlot
    leading: Component {
        SettingsIconTile {
            glyph: row.entry.icon
            emphasised: row.entry.selected
            size: SettingsIconTile.Row
        }
    }
    tapAction: () => row.open(row.entry.sectionId)
}

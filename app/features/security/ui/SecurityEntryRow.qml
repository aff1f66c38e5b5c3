import QtQuick
import Korvo.DesignSystem
import Korvo.Routing
import Korvo.Security

// The row that stands for the whole section where the settings list
// sections: selectable in the index, a navigation row on the hub.
KorvoSettingRow {
    id: entry

    property bool inIndex: false
    property bool hostSelected: false
    readonly property string placement: inIndex ? "inIndex" : "onHub"

    signal open()

    objectName: "security-entry-row"
    title: SecuritySection.title
    kind: SecuritySection.entryRowKind(placement)
    selected: SecuritySection.entrySelected(placement, hostSelected)
    leadingWidth: SecuritySection.entryLeadingUnits * Fernlo.spacing.unit
    leading: Component {
        SettingsIconTile {
            glyph: SecuritySection.icon
            emphasised: entry.selected
            size: SettingsIconTile.Row
        }
    }
    tapAction: () => entry.open()
}

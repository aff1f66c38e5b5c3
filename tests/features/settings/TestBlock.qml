import QtQuick
import Korvo.DesignSystem
import Korvo.Settings

// A section's block as a contributing feature writes one: it reads where it
// is drawn from the properties the screen sets and from the attached host.
KorvoSettingCard {
    id: block

    property string hostPlacement: "onPage"
    property bool hostSelected: false
    signal openRequested()

    header: block.hostPlacement === "inIndex" ? "" : "Sign-in"

    KorvoSettingRow {
        objectName: "test-block-row"
        title: "Passkeys"
        value: block.hostPlacement + (block.hostSelected ? " · selected" : "")
        selected: block.hostSelected
        kind: KorvoRowKind.KorvoRowKind.navigate
        tapAction: () => block.openRequested()
    }
    Text {
        objectName: "test-block-attached"
        visible: false
        text: SettingsIdentityHost.placement
    }
}

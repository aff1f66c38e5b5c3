import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// The four statistics tiles above the tab bar: one row from 756 wide, else
// two rows of two. Tiles of a row share its width and the tallest height.
Item {
    id: strip
    objectName: "team-stats-strip"
    // In strip order.
    property list<teamStatTileItem> tiles: []
    signal open(int tab)

    readonly property real u: Fernlo.spacing.unit
    readonly property bool oneRow: TeamMeasures.statsInOneRow(strip, width)

    implicitHeight: grid.implicitHeight

    GridLayout {
        id: grid
        width: strip.width
        columns: strip.oneRow ? 4 : 2
        columnSpacing: 3 * strip.u
        rowSpacing: 3 * strip.u
        Repeater {
            model: strip.tiles
            TeamStatTile {
                required property teamStatTileItem modelData
                key: modelData.key
                label: modelData.label
                value: modelData.value
                hasValue: modelData.hasValue
                detail: modelData.detail
                attention: modelData.attention
                tapAction: function() { strip.open(modelData.tab) }
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: 0
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem

// A titled status value on its status colour (the overview's status slots
// and the equipment headline). Without a reading it shows the no-data look
// and reads "<title>: no data"; stale tiles are drawn at 85 % opacity and
// carry the "STALE" mark beside their title.
Rectangle {
    id: tile
    property bool fillsSpace: false
    required property string title
    property string value: "—"
    property color statusColor: "transparent"
    property bool stale: false
    property bool hasValue: true
    readonly property statusRecipe recipe: hasValue
        ? KorvoRows.statusRecipe(Fernlo.colors, Fernlo.effects, statusColor, true, "transparent")
        : KorvoRows.noDataRecipe(Fernlo.colors)
    readonly property string shownValue: hasValue ? value.toUpperCase() : value
    readonly property real pad: Fernlo.spacing.panelPadding

    implicitWidth: column.implicitWidth + 2 * pad
    implicitHeight: column.implicitHeight + 2 * pad
    radius: Fernlo.elevation.nestedRadius
    color: recipe.fill
    border.width: recipe.borderWidth
    border.color: recipe.borderColor
    opacity: stale ? 0.85 : 1.0

    Accessible.role: Accessible.StaticText
    Accessible.name: KorvoRows.statusTileLabel(title, value, stale, hasValue)

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: tile.pad
        spacing: Fernlo.spacing.unit
        RowLayout {
            Layout.fillWidth: true
            spacing: Fernlo.spacing.unit * 2
            Text {
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font: FernloText.type.caption.font
                color: tile.recipe.flooded ? tile.recipe.foreground : Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
            // A state from data that stopped arriving may no longer hold:
            // marked as a number's instrument marks it.
            Text {
                objectName: "status-tile-stale"
                visible: tile.stale && tile.hasValue
                text: KorvoRows.staleMark()
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: FernloText.type.microStrong.font
                color: tile.recipe.flooded ? tile.recipe.foreground : Fernlo.colors.textSecondary
                Accessible.ignored: true
            }
        }
        FittedWord {
            visible: tile.fillsSpace
            Layout.fillWidth: true
            Layout.fillHeight: true
            text: tile.shownValue
            largeFont: FernloText.type.figure.font
            smallFont: FernloText.type.labelStrong.font
            color: tile.recipe.foreground
            ToolTipArea { text: tile.value }
        }
        Text {
            visible: !tile.fillsSpace
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            text: tile.shownValue
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font: FernloText.type.labelStrong.font
            color: tile.recipe.foreground
            Accessible.ignored: true
            ToolTipArea { text: tile.value }
        }
        Item { visible: !tile.fillsSpace; Layout.fillHeight: true }
    }
    KorvoTopHighlight { anchors.fill: parent; cornerRadius: tile.radius }
}

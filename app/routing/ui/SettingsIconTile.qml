import QtQuick
import Korvo.DesignSystem
import Korvo.Routing

// A section's glyph on a rounded tile: plain in hub rows, emphasised (accent
// on the accent tint) in page headers and for the selected index row.
Rectangle {
    id: tile

    enum Size { Row, Header, HeaderCompact }

    property int glyph: 0
    property bool emphasised: false
    property int size: SettingsIconTile.Row

    SettingsIconTileMeasures {
        id: measures
        size: tile.size
    }

    implicitWidth: measures.side
    implicitHeight: implicitWidth
    radius: measures.pillRadius ? Fernlo.elevation.pillRadius : Fernlo.elevation.nestedRadius
    color: !tile.emphasised ? Fernlo.colors.surfaceRaised
           : Fernlo.colors.hasAccentTint ? Fernlo.colors.accentTint : Fernlo.colors.surface
    border.width: Fernlo.elevation.borderWidth
    border.color: tile.emphasised ? Fernlo.colors.accent : Fernlo.colors.border
    Accessible.ignored: true

    IconGlyph {
        anchors.centerIn: parent
        icon: tile.glyph
        size: measures.glyph
        color: tile.emphasised ? Fernlo.colors.accent : Fernlo.colors.textSecondary
    }
}

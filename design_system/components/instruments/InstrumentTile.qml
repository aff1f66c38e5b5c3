import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// One instrument without frame: the painted texts, and the band and mark
// labels placed where the tile's layout puts them. Where the label is hidden
// or may be cut, hovering shows it whole (a tap does not).
Item {
    id: tile
    property var reading
    property int form: InstrumentForm.InstrumentForm.comfortable
    // The enclosing panel frame shows a title bar (the tile then leaves the
    // label to it).
    property bool titleBarShown: PanelTitleBarScope.present
                                 && PanelTitleBarScope.form !== PanelTitleBarForm.PanelTitleBarForm.none
    readonly property alias face: face

    Accessible.role: Accessible.StaticText
    Accessible.name: face.semantics

    InstrumentTileItem {
        id: face
        anchors.fill: parent
        reading: tile.reading
        form: tile.form
        titleBarShown: tile.titleBarShown
        colors: Fernlo.colors
        typography: FernloText.type
        effects: Fernlo.effects
        elevation: Fernlo.elevation
        Accessible.ignored: true
    }
    InstrumentBand {
        objectName: "tileBand"
        visible: face.hasBand
        x: face.bandRect.x
        y: face.bandRect.y
        width: face.bandRect.width
        reading: tile.reading
        geometry: face.bandGeometry
        surfaceColor: face.tint.a > 0 ? face.tint : Fernlo.colors.surface
    }
    InstrumentMarkLabels {
        objectName: "tileMarks"
        // A row that places no label paints nothing: no layer for it.
        visible: face.hasMarks && placedCount > 0
        x: face.marksRect.x
        y: face.marksRect.y
        width: face.marksRect.width
        height: face.marksRect.height
        reading: tile.reading
    }
    InstrumentHoverTip {
        objectName: "tileLabelTip"
        text: face.hiddenLabel
    }
}

import Korvo.Reporting

// A dashboard panel's tile that reports the panel on a long press; while
// reporting is switched off, or where the tile is not `offered` (a row
// header, a text panel, a tile whose wrapper reports it already), the tile
// as it is, with no long press.
PanelLongPressTarget {
    id: wrap

    property int panelId: -1
    property bool offered: true
    readonly property bool suppressed: entry.suppressed

    active: offered && !entry.suppressed
    onLongPress: wrap.report()

    // Opens the report on this panel, as the tile's own report actions do.
    function report() {
        entry.open(wrap, wrap.panelId)
    }

    ReportEntryModel {
        id: entry
        objectName: "report-entry"
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Motion
import Korvo.Overview

// The breach band's list: the card entries one a line, then the rows two a
// line (one when compact), each re-sorting with motion and playing out when
// it leaves; the warning disclosure under them.
Column {
    id: list

    required property BreachBandModel model

    // FlipResort takes its entries as a list of values; a typed list passes as one.
    function entriesOf(entries) { return entries }

    FlipResort {
        id: cards
        objectName: "threshold-breach-cards"
        width: list.width
        height: implicitHeight
        columns: 1
        entries: list.entriesOf(list.model.cards)
        delegate: BreachBandCell { band: list.model; columnWidth: list.width }
    }
    FlipResort {
        id: rows
        objectName: "threshold-breach-rows"
        width: list.width
        height: implicitHeight
        columns: list.model.rowColumns
        columnGap: 8
        entries: list.entriesOf(list.model.rows)
        // An odd last row keeps its entry in the left half.
        delegate: BreachBandCell { band: list.model; columnWidth: (list.width - 8 * (rows.columns - 1)) / rows.columns }
    }
    AmberDisclosure {
        objectName: "threshold-breach-disclosure"
        visible: list.model.disclosure
        height: visible ? implicitHeight : 0
        text: list.model.disclosureText
        expanded: list.model.expanded
        onToggled: list.model.toggle()
    }
}

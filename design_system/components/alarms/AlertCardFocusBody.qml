import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The focus card's body in three width classes: wide (from 944 at u = 4)
// puts the main column, the evidence and the actions in one row; medium
// (from 560) stacks the evidence over the actions beside the main column;
// narrow stacks everything. The action column fades out when its last
// action goes, and its place then collapses.
Item {
    id: body

    required property AlertCardItem card
    readonly property real unit: Fernlo.spacing.unit
    readonly property int widthClass: card.focusWidthClass(width)
    readonly property bool wide: widthClass === AlertFocusWidthClass.AlertFocusWidthClass.wide
    readonly property bool medium: widthClass === AlertFocusWidthClass.AlertFocusWidthClass.medium
    readonly property real sparkHeight: card.evidenceHeight(width)
    // Wide: the gap and width of the evidence box and of the action slot.
    readonly property real wideEvidenceSpan: card.hasEvidence ? 6 * unit + 80 * unit : 0
    readonly property real wideActionsSpan: actionsSlot.occupied ? 6 * unit + 76 * unit : 0
    // Medium: the outer slot holds the evidence and the actions.
    readonly property bool mediumSide: card.hasEvidence || actionsSlot.occupied
    readonly property real mediumSideWidth: mediumSide ? 5 * unit + 65 * unit : 0
    readonly property real mainWidth: wide ? width - wideEvidenceSpan - wideActionsSpan
                                           : medium ? width - mediumSideWidth : width

    implicitHeight: wide ? Math.max(main.implicitHeight, wideEvidenceBox.height, wideActionsBox.height)
                  : medium ? Math.max(main.implicitHeight, mediumColumn.implicitHeight)
                  : main.implicitHeight + narrowColumn.implicitHeight

    AlertActionsSlot {
        id: actionsSlot
        actions: body.card.focusActions
    }

    AlertFocusMain {
        id: main
        card: body.card
        width: Math.max(0, body.mainWidth)
        y: body.wide ? (body.height - implicitHeight) / 2 : 0
    }

    // Wide: evidence and actions beside the main column, centred.
    Item {
        id: wideEvidenceBox
        visible: body.wide && body.card.hasEvidence
        x: main.width + 6 * body.unit
        y: (body.height - height) / 2
        width: 80 * body.unit
        height: visible ? wideEvidenceLoader.height : 0
        Loader {
            id: wideEvidenceLoader
            active: wideEvidenceBox.visible
            width: parent.width
            sourceComponent: AlertFocusEvidence { card: body.card; sparkHeight: body.sparkHeight; width: 80 * body.unit }
        }
    }
    Item {
        id: wideActionsBox
        visible: body.wide && actionsSlot.occupied
        x: body.width - 76 * body.unit
        y: (body.height - height) / 2
        width: 76 * body.unit
        height: visible ? wideActions.implicitHeight : 0
        AlertFocusActions {
            id: wideActions
            width: parent.width
            card: body.card
            slot: actionsSlot
        }
    }

    // Medium: a column of the evidence and the actions beside the main column.
    Column {
        id: mediumColumn
        visible: body.medium && body.mediumSide
        x: body.width - 65 * body.unit
        width: 65 * body.unit
        Loader {
            active: mediumColumn.visible && body.card.hasEvidence
            visible: active
            width: parent.width
            sourceComponent: AlertFocusEvidence { card: body.card; sparkHeight: body.sparkHeight; width: 65 * body.unit }
        }
        Item { width: 1; height: 4 * body.unit; visible: body.card.hasEvidence && actionsSlot.occupied }
        AlertFocusActions {
            visible: mediumColumn.visible && actionsSlot.occupied
            width: parent.width
            card: body.card
            slot: actionsSlot
        }
    }

    // Narrow: everything in one column below the main column.
    Column {
        id: narrowColumn
        visible: !body.wide && !body.medium
        y: main.implicitHeight
        width: body.width
        Item { width: 1; height: 4 * body.unit; visible: body.card.hasEvidence }
        Loader {
            active: narrowColumn.visible && body.card.hasEvidence
            visible: active
            width: parent.width
            sourceComponent: AlertFocusEvidence { card: body.card; sparkHeight: body.sparkHeight; width: narrowColumn.width }
        }
        Item { width: 1; height: 4 * body.unit; visible: actionsSlot.occupied }
        AlertFocusActions {
            visible: narrowColumn.visible && actionsSlot.occupied
            width: parent.width
            card: body.card
            slot: actionsSlot
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The focus card's action column: Acknowledge across the width, then the
// quiet buttons, two of them side by side in equal halves when both fit.
Column {
    id: column

    required property AlertCardItem card
    required property AlertActionsSlot slot
    readonly property real unit: Fernlo.spacing.unit
    readonly property list<alertCardAction> quiet: slot.shownQuiet
    readonly property real widerQuiet: quiet.length === 2
        ? Math.max(KorvoButtonMetrics.measuredWidth(column, quiet[0].label, quiet[0].hasIcon),
                   KorvoButtonMetrics.measuredWidth(column, quiet[1].label, quiet[1].hasIcon))
        : 0
    readonly property bool sideBySide: card.quietSideBySide(quiet.length, widerQuiet, width)

    objectName: "alert-focus-actions"
    opacity: slot.contentOpacity
    enabled: !slot.leaving

    AlertFocusAckButton {
        objectName: "alert-focus-ack"
        visible: column.slot.shownAcknowledge
        width: column.width
        card: column.card
        onClicked: column.card.invoke(AlertCardActionKind.AlertCardActionKind.acknowledge)
    }
    Item {
        width: 1
        height: 2 * column.unit
        visible: column.slot.shownAcknowledge && column.quiet.length > 0
    }
    Flow {
        objectName: "alert-focus-quiet"
        visible: column.quiet.length > 0
        width: column.width
        spacing: 2 * column.unit
        Repeater {
            model: column.quiet
            delegate: KorvoButton {
                required property alertCardAction modelData
                objectName: "alert-quiet-" + modelData.label
                label: modelData.label
                variant: KorvoButtonVariant.Secondary
                icon: modelData.icon
                width: column.sideBySide ? (column.width - 2 * column.unit) / 2 : implicitWidth
                onClicked: column.card.invoke(modelData.kind)
            }
        }
    }
}

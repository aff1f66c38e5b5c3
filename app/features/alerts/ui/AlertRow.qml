import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments
import Korvo.Routing
import Korvo.Alerts

// One alert of the list as an AlertCard: the focus card at the top or an
// ordinary row. `alert` is the alert value handed over from C++;
// AlertRowModel works out the card's texts, its evidence and the actions
// this user may take, and wires those actions to the card.
Item {
    id: root

    property alertValue alert
    property bool focusCard: false
    property bool bloom: false
    // AlertEntrance values.
    property int entrance: AlertEntrance.AlertEntrance.none
    // Set on the arrival alert's row so that the list can scroll it into view.
    property string identity: ""

    readonly property AlertRowModel model: row
    readonly property AlertCardItem card: card

    objectName: identity
    implicitWidth: card.implicitWidth
    // 16 below the focus card, 8 below other rows.
    implicitHeight: card.implicitHeight + (focusCard ? 16 : 8)

    RouterView { id: routerView }

    AlertRowModel {
        id: row
        alert: root.alert
        focusCard: root.focusCard
        card: card
        onNavigate: location => routerView.go(location)
    }

    AlertCard {
        id: card
        objectName: "alert-row-card"
        width: root.width
        severity: row.severity
        lifecycle: row.lifecycle
        name: row.name
        summary: row.summary
        valueText: row.valueText
        limitText: row.limitText
        breachDirection: row.direction
        trend: row.samples
        limitValue: row.limitValue
        breachIndex: row.crossIndex
        timeText: row.timeText
        ackText: row.ackText
        shelvedText: row.shelvedText
        mutedText: row.mutedText
        lead: root.bloom
        entrance: root.entrance
        variant: root.focusCard ? AlertCardVariant.AlertCardVariant.focus : AlertCardVariant.AlertCardVariant.row
        breachPhrase: row.breachPhrase
        windowCaption: row.windowCaption
        crossingCaption: row.limitLine
        evidenceLabel: row.evidenceCaption
    }
}

import QtQuick
import Korvo.DesignSystem

// The row card's action buttons in one line, in this order: Shelve, Un-shelve,
// Mute and Un-mute as text buttons, Acknowledge outlined. A block that loses
// its last action fades out.
Row {
    id: flow

    required property AlertCardItem card
    required property AlertActionsSlot slot

    spacing: Fernlo.spacing.unit
    visible: slot.occupied
    opacity: slot.contentOpacity
    enabled: !slot.leaving

    Repeater {
        model: flow.slot.shownActions
        delegate: AlertTextButton {
            required property var modelData
            readonly property bool acknowledge: modelData.kind === AlertCardActionKind.AlertCardActionKind.acknowledge
            objectName: "alert-action-" + modelData.label
            label: modelData.label
            outlined: acknowledge
            textColor: acknowledge ? flow.card.severityTextColor : Fernlo.colors.textSecondary
            outlineColor: Qt.alpha(flow.card.severityTextColor, 0.55 * flow.card.severityTextColor.a)
            horizontalInset: (acknowledge ? 2 : 1.5) * Fernlo.spacing.unit
            onClicked: flow.card.invoke(modelData.kind)
        }
    }
}

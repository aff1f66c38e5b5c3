import QtQuick
import Korvo.DesignSystem
import Korvo.DesignSystem.Instruments

// The row card's action buttons, flowing in this order: Shelve, Un-shelve,
// Mute and Un-mute as text buttons, Acknowledge outlined; each line aligned
// to the end, u between buttons and u/2 between lines within
// availableWidth. A block that loses its last action fades out.
Column {
    id: flow

    required property AlertCardItem card
    required property AlertActionsSlot slot
    property real availableWidth: Infinity
    readonly property real naturalWidth: card.rowActionsWidth(slot.shownActions, FernloText.type.label)

    width: Math.min(naturalWidth, availableWidth)
    spacing: Fernlo.spacing.unit / 2
    visible: slot.occupied
    opacity: slot.contentOpacity
    enabled: !slot.leaving

    Repeater {
        model: flow.card.rowActionLines(flow.slot.shownActions, FernloText.type.label, flow.availableWidth)
        delegate: Row {
            required property var modelData
            anchors.right: parent.right
            spacing: Fernlo.spacing.unit
            Repeater {
                model: parent.modelData
                delegate: AlertTextButton {
                    required property alertCardAction modelData
                    readonly property bool acknowledge: modelData.acknowledges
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
    }
}

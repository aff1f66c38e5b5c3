import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// The Escalation tab's section of the board view: the header, then one
// block per escalation policy, or the card saying there is none.
Column {
    id: section
    objectName: "oncall-section-escalation"
    required property OnCallBoardViewModel view
    spacing: 4 * Fernlo.spacing.unit

    EscalationSectionModel {
        id: escalationModel
        view: section.view
    }

    OnCallSectionHeader {
        width: section.width
        view: section.view
    }

    KorvoMessageCard {
        visible: escalationModel.policies.length === 0
        width: section.width
        rowKey: "escalation-no-policies"
        header: escalationModel.texts.emptyHeader
        title: escalationModel.texts.emptyTitle
        subtitle: escalationModel.emptySubtitle
    }

    Column {
        width: section.width
        spacing: Fernlo.spacing.sectionGap
        Repeater {
            model: escalationModel.policies
            EscalationPolicyBlock {
                required property escalationPolicyItem modelData
                width: section.width
                block: modelData
                view: section.view
                sectionModel: escalationModel
            }
        }
    }
}

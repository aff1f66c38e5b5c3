import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// One escalation policy: its card with the stepper and actions, and beside
// it on a large window (under it otherwise) the timeline and facts cards.
GridLayout {
    id: root
    required property escalationPolicyItem block
    required property OnCallBoardViewModel view
    required property EscalationSectionModel sectionModel

    readonly property real u: Fernlo.spacing.unit
    readonly property bool large: view.formFactor === KorvoFormFactor.KorvoFormFactor.large
    readonly property escalationSectionTexts texts: sectionModel.texts

    objectName: "escalation-policy-" + block.id
    columns: large ? 2 : 1
    columnSpacing: 6 * u
    rowSpacing: Fernlo.spacing.sectionGap

    Component.onCompleted: view.registerAnchor(block.anchorKey, root)

    KorvoSettingCard {
        id: policyCard
        objectName: "escalation-policy-card-" + root.block.id
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        header: root.block.title
        caption: root.block.caption

        KorvoSettingRow {
            objectName: "escalation-no-steps"
            visible: root.block.noSteps
            kind: KorvoRowKind.KorvoRowKind.readOnly
            attention: true
            title: root.texts.noStepsTitle
            subtitle: root.texts.noStepsSubtitle
        }
        Item {
            implicitHeight: stepper.implicitHeight + 4 * root.u
            EscalationStepper {
                id: stepper
                y: 2 * root.u
                width: parent.width
                policy: root.block.policy
                board: root.view.state.board
                now: root.view.state.now
                actionable: root.block.canEdit && !root.view.busy
                onStepActivated: index => root.sectionModel.stepActions(root.block.id, index)
                onWaitActivated: index => root.sectionModel.setStepDelay(root.block.id, index)
                onRepeatActivated: root.sectionModel.setRepeat(root.block.id)
            }
        }
        KorvoSettingRow {
            objectName: "escalation-admin-note"
            visible: root.block.adminNote
            kind: KorvoRowKind.KorvoRowKind.readOnly
            title: root.texts.adminNoteTitle
            subtitle: root.texts.adminNoteSubtitle
        }
        Item {
            visible: root.block.canEdit
            implicitHeight: actions.implicitHeight + 2 * root.u
            OnCallActions {
                id: actions
                y: root.u
                width: parent.width
                KorvoButton {
                    objectName: "escalation-add-step-" + root.block.id
                    label: root.texts.addStep
                    variant: KorvoButtonVariant.Secondary
                    icon: Icon.Plus
                    enabled: !root.view.busy
                    onClicked: root.sectionModel.addStep(root.block.id)
                }
            }
        }
        KorvoRowDivider { visible: root.block.hasDelete }
        OnCallDeleteRow {
            objectName: "escalation-delete-" + root.block.id
            visible: root.block.hasDelete
            title: root.texts.deletePolicy
            leadingIcon: Icon.Trash2
            deletable: root.block.deleteRow
            busy: root.view.busy
            onActivated: root.sectionModel.deletePolicy(root.block.id)
        }
    }

    ColumnLayout {
        objectName: "escalation-side-" + root.block.id
        Layout.alignment: Qt.AlignTop
        Layout.fillWidth: !root.large
        Layout.preferredWidth: root.large ? 85 * root.u : -1
        Layout.maximumWidth: root.large ? 85 * root.u : Number.POSITIVE_INFINITY
        spacing: Fernlo.spacing.sectionGap

        EscalationTimelineCard {
            visible: root.block.timeline
            Layout.fillWidth: true
            policyId: root.block.id
            header: root.texts.timelineHeader
            caption: root.texts.timelineCaption
            block: root.block
            leadingSlot: root.block.timelineSlot
        }
        EscalationFactsCard {
            Layout.fillWidth: true
            policyId: root.block.id
            header: root.texts.factsHeader
            block: root.block
        }
    }
}

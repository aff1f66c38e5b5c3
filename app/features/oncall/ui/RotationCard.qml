import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.OnCall

// The card of one rotation: its cadence and zone, the order strip (a tap
// hands over, for managers), the next hand-off, "Change the order" and
// "Settings", and the delete row. It shows nothing while the board holds no
// rotation of that id.
Item {
    id: card
    objectName: "oncall-rotation-card"
    required property OnCallBoardViewModel view
    property string rotationId
    readonly property real u: Fernlo.spacing.unit
    readonly property alias model: cardModel

    implicitHeight: cardModel.found ? body.implicitHeight : 0
    visible: cardModel.found

    // A button of the wrapping action row: a gap of 2 units after it and of
    // 1 unit under it.
    component ActionSlot: Item {
        default property alias button: slotHolder.data
        implicitWidth: slotHolder.childrenRect.width + 2 * card.u
        implicitHeight: slotHolder.childrenRect.height + card.u
        Item { id: slotHolder }
    }

    RotationCardModel {
        id: cardModel
        view: card.view
        rotationId: card.rotationId
    }

    KorvoSettingCard {
        id: body
        width: card.width
        header: cardModel.title
        caption: cardModel.caption

        Loader {
            active: cardModel.found && cardModel.hasParticipants
            visible: active
            sourceComponent: RotationOrderStrip {
                width: parent ? parent.width : 0
                rotation: cardModel.rotation
                board: card.view.state.board
                now: card.view.state.now
                actionable: cardModel.canManage && !card.view.busy
                onParticipantActivated: index => cardModel.handOverTo(index)
            }
        }
        KorvoSettingRow {
            objectName: "rotation-nobody"
            visible: !cardModel.hasParticipants
            kind: KorvoRowKind.KorvoRowKind.readOnly
            attention: true
            title: cardModel.texts.nobodyTitle
            subtitle: cardModel.texts.nobodySubtitle
        }
        KorvoRowDivider { visible: cardModel.hasNextHandoff }
        KorvoSettingRow {
            objectName: "rotation-next-handoff"
            visible: cardModel.hasNextHandoff
            kind: KorvoRowKind.KorvoRowKind.readOnly
            title: cardModel.texts.nextHandoff
            subtitle: cardModel.nextHandoffSubtitle
            value: cardModel.nextHandoffValue
        }
        // The actions: start-aligned, wrapping.
        Item {
            visible: cardModel.canManage
            implicitHeight: actions.implicitHeight + card.u
            Flow {
                id: actions
                objectName: "rotation-actions"
                y: card.u
                width: parent.width
                ActionSlot {
                    KorvoButton {
                        objectName: "rotation-change-order"
                        label: cardModel.texts.changeOrder
                        variant: KorvoButtonVariant.Secondary
                        enabled: !card.view.busy
                        onClicked: cardModel.editParticipants()
                    }
                }
                ActionSlot {
                    KorvoButton {
                        objectName: "rotation-settings"
                        label: cardModel.texts.settings
                        variant: KorvoButtonVariant.Secondary
                        enabled: !card.view.busy
                        onClicked: cardModel.rotationSettings()
                    }
                }
            }
        }
        KorvoRowDivider { visible: cardModel.showDeleteRow }
        OnCallDeleteRow {
            objectName: "rotation-delete"
            visible: cardModel.showDeleteRow
            title: cardModel.texts.deleteRow
            deletable: cardModel.deleteFields
            busy: card.view.busy
            onActivated: cardModel.deleteRotation()
        }
    }
}

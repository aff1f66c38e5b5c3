import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// One schedule: its people with their hours, the rotations placed on it,
// temporary blocks, the shifts of the board's window behind a disclosure,
// and, for a manager, its actions. Every tap is withheld while a write runs.
KorvoSettingCard {
    id: card
    required property scheduleCardItem schedule
    required property OnCallSectionModel content
    required property OnCallBoardViewModel view
    readonly property bool manage: view.state.canManage
    readonly property bool free: manage && !view.busy
    readonly property real u: Fernlo.spacing.unit
    // Cards are kept across board reloads and may show another schedule
    // after one is deleted: the anchor follows the id.
    readonly property string scheduleId: schedule.id
    objectName: "oncall-schedule-" + scheduleId
    header: schedule.header
    caption: schedule.caption

    onScheduleIdChanged: registerAnchor()
    Component.onCompleted: registerAnchor()
    function registerAnchor() {
        if (scheduleId.length > 0)
            view.registerAnchor("schedule:" + scheduleId, card)
    }

    Repeater {
        model: card.schedule.rowCount
        delegate: Column {
            id: entry
            required property int index
            readonly property scheduleRowItem modelData: card.schedule.rowAt(entry.index)
            readonly property bool tappable: entry.modelData.person && card.manage
            KorvoRowDivider {
                visible: entry.index > 0
                width: parent.width
            }
            KorvoSettingRow {
                objectName: "oncall-schedule-row-" + entry.index
                width: parent.width
                kind: entry.tappable ? KorvoRowKind.KorvoRowKind.action : KorvoRowKind.KorvoRowKind.readOnly
                title: entry.modelData.title
                subtitle: entry.modelData.subtitle
                value: entry.modelData.value
                attention: entry.modelData.attention
                tapAction: entry.tappable && card.free
                           ? function() { card.content.openPerson(card.scheduleId, entry.modelData.targetId) } : null
            }
        }
    }

    KorvoRowDivider {
        visible: card.schedule.rowCount > 0
    }
    KorvoDiscloseRow {
        objectName: "oncall-shift-list"
        title: card.schedule.shiftTitle
        expanded: card.content.openShiftLists.indexOf(card.scheduleId) >= 0
        onToggleRequested: expanded => card.view.setShiftListOpen(card.scheduleId, expanded)
        body: Component {
            Column {
                Repeater {
                    model: card.schedule.shiftCount
                    delegate: Column {
                        id: shift
                        required property int index
                        readonly property shiftRowItem modelData: card.schedule.shiftAt(shift.index)
                        readonly property bool tappable: card.manage && shift.modelData.userId.length > 0
                        width: parent ? parent.width : 0
                        KorvoRowDivider {
                            visible: shift.index > 0
                            width: parent.width
                        }
                        KorvoSettingRow {
                            objectName: "oncall-shift-row-" + shift.index
                            width: parent.width
                            indented: true
                            kind: shift.tappable ? KorvoRowKind.KorvoRowKind.action
                                                 : KorvoRowKind.KorvoRowKind.readOnly
                            title: shift.modelData.title
                            subtitle: shift.modelData.subtitle
                            value: shift.modelData.value
                            attention: shift.modelData.attention
                            tapAction: shift.tappable && card.free
                                       ? function() { card.content.coverShift(card.scheduleId, shift.modelData.userId) }
                                       : null
                        }
                    }
                }
            }
        }
    }

    Item {
        visible: card.manage
        implicitHeight: actions.implicitHeight + 2 * card.u
        Flow {
            id: actions
            y: card.u
            width: parent.width
            spacing: 2 * card.u
            KorvoButton {
                objectName: "oncall-add-someone"
                label: card.content.texts.addSomeone
                variant: KorvoButtonVariant.Secondary
                icon: Icon.Plus
                enabled: card.free
                onClicked: card.content.addPerson(card.scheduleId)
            }
            KorvoButton {
                objectName: "oncall-cover-shift"
                label: card.content.texts.coverAShift
                variant: KorvoButtonVariant.Secondary
                enabled: card.free
                onClicked: card.content.coverShift(card.scheduleId, "")
            }
        }
    }

    KorvoRowDivider {
        visible: card.manage && card.schedule.hasDeletable
    }
    OnCallDeleteRow {
        objectName: "oncall-delete-schedule"
        visible: card.manage && card.schedule.hasDeletable
        title: card.content.texts.deleteSchedule
        leadingIcon: Icon.Trash2
        deletable: card.schedule.deletable
        busy: card.view.busy
        onActivated: card.content.deleteSchedule(card.scheduleId)
    }
}

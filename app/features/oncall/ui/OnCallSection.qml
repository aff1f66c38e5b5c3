import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// The On call tab's section of the board view: the header with its "New"
// actions, coverage, who is on call now, the week, the schedules (two to a
// row on a large window) and the rotations.
Column {
    id: section
    objectName: "oncall-section-oncall"
    required property OnCallBoardViewModel view
    readonly property real u: Fernlo.spacing.unit
    readonly property bool twoColumns: view.formFactor === KorvoFormFactor.KorvoFormFactor.large
    readonly property bool hasSchedules: sectionModel.schedules.count > 0
    spacing: 4 * u

    OnCallSectionModel {
        id: sectionModel
        view: section.view
    }

    OnCallSectionHeader {
        width: section.width
        view: section.view
        KorvoButton {
            objectName: "oncall-new-schedule"
            visible: section.view.state.canManage
            label: sectionModel.texts.newSchedule
            variant: KorvoButtonVariant.Secondary
            icon: Icon.Plus
            enabled: !section.view.busy
            onClicked: sectionModel.newSchedule()
        }
        KorvoButton {
            objectName: "oncall-new-rotation"
            visible: section.view.state.canManage
            label: sectionModel.texts.newRotation
            variant: KorvoButtonVariant.Secondary
            icon: Icon.Plus
            enabled: !section.view.busy
            onClicked: sectionModel.newRotation()
        }
    }

    OnCallCoverageCard {
        width: section.width
        content: sectionModel
        view: section.view
    }

    OnCallNowCard {
        width: section.width
        content: sectionModel
    }

    OnCallWeekCard {
        visible: section.hasSchedules
        width: section.width
        board: section.view.state.board
        now: section.view.state.now
        open: section.view.weekOpen
        onToggled: open => section.view.weekOpen = open
    }

    Grid {
        id: schedules
        objectName: "oncall-schedules"
        visible: section.hasSchedules
        width: section.width
        columns: section.twoColumns ? 2 : 1
        columnSpacing: 4 * section.u
        rowSpacing: 4 * section.u
        verticalItemAlignment: Grid.AlignTop
        readonly property real cellWidth: section.twoColumns ? (width - columnSpacing) / 2 : width
        Repeater {
            model: sectionModel.schedules.count
            delegate: OnCallScheduleCard {
                required property int index
                width: schedules.cellWidth
                schedule: sectionModel.schedules.at(index)
                content: sectionModel
                view: section.view
            }
        }
    }
    KorvoMessageCard {
        visible: !section.hasSchedules
        width: section.width
        rowKey: "oncall-no-schedules"
        header: sectionModel.noSchedules.header
        title: sectionModel.noSchedules.title
        subtitle: sectionModel.noSchedules.subtitle
    }

    Repeater {
        model: sectionModel.rotationIds
        delegate: RotationCard {
            required property string modelData
            width: section.width
            view: section.view
            rotationId: modelData
        }
    }
    KorvoMessageCard {
        visible: sectionModel.rotationIds.length === 0
        width: section.width
        rowKey: "oncall-no-rotations"
        header: sectionModel.noRotations.header
        title: sectionModel.noRotations.title
        subtitle: sectionModel.noRotations.subtitle
    }
}

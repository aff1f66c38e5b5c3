import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall

// The body of the hub's On call and Escalation tabs: the site's on-call
// board with the state it is in (no right, loading, unknown), the section
// header with its read stamp and dot, and the section below it.
Column {
    id: board
    objectName: "oncall-board-view"
    property string siteId
    property string siteName
    // 0: the On call section, 1: the Escalation section.
    property int section: 0
    readonly property alias model: viewModel
    readonly property real u: Fernlo.spacing.unit
    spacing: 4 * u

    OnCallBoardViewModel {
        id: viewModel
        siteId: board.siteId
        siteName: board.siteName
        section: board.section
        context: board
        // The window's width class, as the rest of the app reads it.
        formFactor: Fernlo.formFactorFor(board.Window.window ? board.Window.width : board.width)
    }

    OnCallMessageCard {
        visible: viewModel.state === OnCallBoardViewModel.State.noRight
        width: board.width
        rowKey: "oncall-no-right"
        title: viewModel.cardTitle
        subtitle: viewModel.cardSubtitle
    }

    OnCallProgress {
        visible: viewModel.state === OnCallBoardViewModel.State.loading
        width: board.width
    }

    KorvoSettingCard {
        objectName: "oncall-unknown-card"
        visible: viewModel.state === OnCallBoardViewModel.State.unknown
        width: board.width

        KorvoSettingRow {
            objectName: "oncall-unknown-row"
            kind: KorvoRowKind.KorvoRowKind.readOnly
            attention: true
            title: viewModel.cardTitle
            subtitle: viewModel.cardSubtitle
        }
        Item {
            width: parent ? parent.width : 0
            implicitHeight: retry.implicitHeight + 4 * board.u
            KorvoButton {
                id: retry
                objectName: "oncall-try-again"
                x: 4 * board.u
                y: 2 * board.u
                label: viewModel.retryLabel
                variant: KorvoButtonVariant.Secondary
                onClicked: viewModel.retry()
            }
        }
    }

    // The section: each draws its own header (OnCallSectionHeader).
    Loader {
        objectName: "oncall-section"
        active: viewModel.state === OnCallBoardViewModel.State.board
        visible: active
        width: board.width
        sourceComponent: board.section === 1 ? escalationSection : onCallSection
    }
    Component {
        id: onCallSection
        OnCallSection { view: viewModel }
    }
    Component {
        id: escalationSection
        EscalationSection { view: viewModel }
    }
}

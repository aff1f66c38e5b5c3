import QtQuick
import Korvo.DesignSystem
import Korvo.OnCall
import Korvo.ViewModel

// The body of the hub's On call and Escalation tabs: the site's on-call
// board, or the managers' card, its first load or the card of a board the
// alerting system could not give; the section below, which draws its own
// header with the read stamp and dot.
Column {
    id: board
    objectName: "oncall-board-view"
    property string siteId
    property string siteName
    // 0: the On call section, 1: the Escalation section.
    property int section: 0
    readonly property alias model: viewModel
    readonly property onCallBoardContent view: viewModel.state
    readonly property screenStatus status: viewModel.status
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

    KorvoMessageCard {
        visible: board.view.noRight
        width: board.width
        rowKey: "oncall-no-right"
        title: board.view.cardTitle
        subtitle: board.view.cardSubtitle
    }
    // The first load, the unknown card and the section by the board's status;
    // a board saying the alerting system could not be read is unknown too.
    ScreenFace {
        id: face
        status: board.status
        active: !board.view.noRight
    }

    KorvoLoadProgress {
        objectName: "team-progress"
        visible: face.loadingShown
        width: board.width
    }

    KorvoSettingCard {
        objectName: "oncall-unknown-card"
        visible: face.failedShown || (face.readyShown && board.view.unknown)
        width: board.width

        KorvoSettingRow {
            objectName: "oncall-unknown-row"
            kind: KorvoRowKind.KorvoRowKind.readOnly
            attention: true
            title: board.view.cardTitle
            subtitle: board.view.cardSubtitle
        }
        Item {
            width: parent ? parent.width : 0
            implicitHeight: retry.implicitHeight + 4 * board.u
            KorvoButton {
                id: retry
                objectName: "oncall-try-again"
                x: 4 * board.u
                y: 2 * board.u
                label: board.view.retryLabel
                variant: KorvoButtonVariant.Secondary
                onClicked: viewModel.retry()
            }
        }
    }

    // The section: each draws its own header (OnCallSectionHeader).
    Loader {
        objectName: "oncall-section"
        active: face.readyShown && !board.view.unknown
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

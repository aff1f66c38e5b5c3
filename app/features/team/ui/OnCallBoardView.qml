import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// The body of the hub's On call and Escalation tabs: the site's on-call
// board with the state it is in (no right, loading, unknown), the section
// header with its read stamp and dot, and the section below it. The
// sections themselves are not shown yet: each has a plain card for now.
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
    }

    TeamMessageCard {
        visible: viewModel.state === OnCallBoardViewModel.State.noRight
        width: board.width
        rowKey: "oncall-no-right"
        title: viewModel.cardTitle
        subtitle: viewModel.cardSubtitle
    }

    TeamProgress {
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

    Column {
        objectName: "oncall-header"
        visible: viewModel.state === OnCallBoardViewModel.State.board
        width: board.width
        spacing: board.u

        Text {
            objectName: "oncall-header-title"
            width: parent.width
            text: viewModel.headerTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: FernloText.type.title.font
            color: Fernlo.colors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            width: parent.width
            spacing: 2 * board.u
            StatusDot {
                objectName: "oncall-read-dot"
                visible: viewModel.readDot !== 0
                diameter: 2 * board.u
                y: (stamp.font.pixelSize * 1.2 - diameter) / 2
                color: viewModel.readDot === 2 ? Fernlo.colors.neutral : Fernlo.colors.success
            }
            Text {
                id: stamp
                objectName: "oncall-read-stamp"
                width: parent.width - (viewModel.readDot !== 0 ? 4 * board.u : 0)
                text: viewModel.stamp
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.bodySmall.font
                color: Fernlo.colors.textSecondary
            }
        }
    }

    // Where the section will stand.
    TeamMessageCard {
        visible: viewModel.state === OnCallBoardViewModel.State.board
        width: board.width
        rowKey: "oncall-section-placeholder"
        title: board.section === 1 ? "Escalation" : "On call"
        subtitle: "This section of the board opens here."
    }
}

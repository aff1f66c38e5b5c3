import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team
import Korvo.ViewModel

// The route "/team/partners/:partner": a partner's own team. Its client
// admins and super admins see the roster by role with a summary line, a
// refresh button and "Invite member"; anyone else sees the card that says
// who the team is for.
Rectangle {
    id: screen
    objectName: "partner-team-screen"

    // The partner's slug.
    property string partner
    readonly property alias roster: partnerModel
    readonly property partnerTeamView view: partnerModel.state
    readonly property screenStatus status: partnerModel.status
    readonly property real u: Fernlo.spacing.unit
    readonly property bool stacked: view.density === TeamRowDensity.Stacked

    color: Fernlo.scaffoldBackground

    PartnerTeamModel {
        id: partnerModel
        objectName: "partner-team-model"
        partner: screen.partner
        width: screen.width
        context: screen
    }

    TeamPageFrame {
        id: pageFrame
        anchors.fill: parent
        title: screen.view.title
        gutter: screen.view.gutter
        columnWidth: Math.min(screen.width - 2 * screen.view.gutter, screen.view.maxContentWidth)
        onRefresh: screen.view.canRead ? function() { partnerModel.refresh() } : null
        refreshing: partnerModel.refreshing

        KorvoMessageCard {
            objectName: "partner-no-access"
            visible: !screen.view.canRead
            width: pageFrame.column.width
            title: screen.view.noAccessTitle
            subtitle: screen.view.noAccessSubtitle
        }
        ScreenFace {
            id: face
            status: screen.status
            active: screen.view.canRead
        }
        KorvoLoadProgress {
            objectName: "team-progress"
            visible: face.loadingShown
            width: pageFrame.column.width
        }
        Column {
            objectName: "partner-failed"
            visible: face.failedShown
            width: pageFrame.column.width
            spacing: 3 * screen.u
            KorvoMessageCard {
                width: parent.width
                title: screen.status.errorText
                attention: true
            }
            KorvoButton {
                objectName: "partner-try-again"
                label: "Try again"
                variant: KorvoButtonVariant.Secondary
                onClicked: partnerModel.retry()
            }
        }
        ColumnLayout {
            objectName: "partner-roster"
            visible: face.readyShown
            width: pageFrame.column.width
            spacing: 16

            GridLayout {
                objectName: "partner-summary"
                Layout.fillWidth: true
                columns: screen.stacked ? 2 : 3
                columnSpacing: 2 * screen.u
                rowSpacing: 2 * screen.u
                Text {
                    objectName: "partner-summary-text"
                    Layout.fillWidth: true
                    text: screen.view.summary.toUpperCase()
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: FernloText.type.caption.font
                    color: Fernlo.colors.textSecondary
                }
                KorvoIconButton {
                    objectName: "partner-refresh"
                    Layout.preferredWidth: Fernlo.spacing.minTarget
                    Layout.preferredHeight: Fernlo.spacing.minTarget
                    glyph: Icon.RefreshCw
                    glyphSize: 5 * screen.u
                    tooltip: "Refresh roster"
                    onClicked: partnerModel.refresh()
                }
                KorvoButton {
                    objectName: "partner-invite"
                    visible: !screen.status.empty && screen.view.canInvite
                    Layout.columnSpan: screen.stacked ? 2 : 1
                    Layout.fillWidth: screen.stacked
                    label: "Invite member"
                    icon: Icon.UserPlus
                    variant: KorvoButtonVariant.Primary
                    onClicked: partnerModel.invite()
                }
            }
            KorvoMessageCard {
                objectName: "partner-stale-card"
                visible: screen.status.stale
                Layout.fillWidth: true
                rowKey: "partner-stale-row"
                title: "Showing the last known list"
                value: "Couldn't refresh"
                attention: true
                tapAction: function() { partnerModel.refresh() }
            }
            KorvoSettingCard {
                objectName: "partner-empty"
                visible: screen.status.empty
                Layout.fillWidth: true
                KorvoSettingRow {
                    kind: KorvoRowKind.KorvoRowKind.readOnly
                    title: screen.view.emptyTitle
                    subtitle: screen.view.emptySubtitle
                }
                Item {
                    visible: screen.view.canInvite
                    implicitHeight: emptyInvite.implicitHeight + 2 * screen.u
                    KorvoButton {
                        id: emptyInvite
                        objectName: "partner-empty-invite"
                        y: screen.u
                        label: "Invite member"
                        icon: Icon.UserPlus
                        variant: KorvoButtonVariant.Primary
                        onClicked: partnerModel.invite()
                    }
                }
            }
            Repeater {
                model: screen.view.groups
                TeamGroupCard {
                    required property teamGroupItem modelData
                    Layout.fillWidth: true
                    group: modelData
                    density: screen.view.density
                    busyUsernames: partnerModel.busy.usernames
                    onOpened: i => partnerModel.openMember(i)
                }
            }
        }
    }
}

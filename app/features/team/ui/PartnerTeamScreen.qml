import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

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
    readonly property real u: Fernlo.spacing.unit
    readonly property bool stacked: partnerModel.density === TeamRowDensity.Stacked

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
        title: partnerModel.title
        gutter: partnerModel.gutter
        columnWidth: Math.min(screen.width - 2 * partnerModel.gutter, partnerModel.maxContentWidth)
        onRefresh: partnerModel.canRead ? function() { partnerModel.refresh() } : null
        refreshing: partnerModel.refreshing

        TeamMessageCard {
            objectName: "partner-no-access"
            visible: !partnerModel.canRead
            width: pageFrame.column.width
            title: partnerModel.noAccessTitle
            subtitle: partnerModel.noAccessSubtitle
        }
        TeamProgress {
            visible: partnerModel.canRead && partnerModel.listState === PartnerTeamModel.ListState.loading
            width: pageFrame.column.width
        }
        Column {
            objectName: "partner-failed"
            visible: partnerModel.canRead && partnerModel.listState === PartnerTeamModel.ListState.failed
            width: pageFrame.column.width
            spacing: 3 * screen.u
            TeamMessageCard {
                width: parent.width
                title: partnerModel.failureText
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
            visible: partnerModel.canRead && partnerModel.listState === PartnerTeamModel.ListState.list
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
                    text: partnerModel.summary.toUpperCase()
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
                    visible: !partnerModel.rosterEmpty && partnerModel.canInvite
                    Layout.columnSpan: screen.stacked ? 2 : 1
                    Layout.fillWidth: screen.stacked
                    label: "Invite member"
                    icon: Icon.UserPlus
                    variant: KorvoButtonVariant.Primary
                    onClicked: partnerModel.invite()
                }
            }
            TeamMessageCard {
                objectName: "partner-stale-card"
                visible: partnerModel.stale
                Layout.fillWidth: true
                rowKey: "partner-stale-row"
                title: "Showing the last known list"
                value: "Couldn't refresh"
                attention: true
                tapAction: function() { partnerModel.refresh() }
            }
            KorvoSettingCard {
                objectName: "partner-empty"
                visible: partnerModel.rosterEmpty
                Layout.fillWidth: true
                KorvoSettingRow {
                    kind: KorvoRowKind.KorvoRowKind.readOnly
                    title: partnerModel.emptyTitle
                    subtitle: partnerModel.emptySubtitle
                }
                Item {
                    visible: partnerModel.canInvite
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
                model: partnerModel.groups
                TeamGroupCard {
                    required property teamGroupItem modelData
                    Layout.fillWidth: true
                    group: modelData
                    density: partnerModel.density
                    busyUsernames: partnerModel.busy.usernames
                    onOpened: i => partnerModel.openMember(i)
                }
            }
        }
    }
}

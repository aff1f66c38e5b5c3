import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team

// The People tab by the team list's state: the progress indicator of a
// first load, the failure card with "Try again", the empty card, or the
// roster: site groups in the main column, staff and partner groups beside
// it (wide) or below it.
Item {
    id: tab
    required property TeamHubModel hub
    readonly property real u: Fernlo.spacing.unit

    implicitHeight: hub.listState === TeamHubModel.ListState.loading ? progress.implicitHeight
                    : hub.listState === TeamHubModel.ListState.failed ? failed.implicitHeight
                    : hub.rosterEmpty ? empty.implicitHeight
                    : roster.implicitHeight

    TeamProgress {
        id: progress
        width: tab.width
        visible: tab.hub.listState === TeamHubModel.ListState.loading
    }

    Column {
        id: failed
        objectName: "team-people-failed"
        width: tab.width
        spacing: 3 * tab.u
        visible: tab.hub.listState === TeamHubModel.ListState.failed
        TeamMessageCard {
            width: parent.width
            title: tab.hub.failureText
            attention: true
        }
        KorvoButton {
            objectName: "team-try-again"
            label: "Try again"
            variant: KorvoButtonVariant.Secondary
            onClicked: tab.hub.refresh()
        }
    }

    Column {
        id: empty
        objectName: "team-people-empty"
        width: tab.width
        spacing: 3 * tab.u
        visible: tab.hub.listState === TeamHubModel.ListState.list && tab.hub.rosterEmpty
        TeamMessageCard {
            width: parent.width
            title: "No members yet"
            subtitle: "Invite the first person to this site."
        }
        KorvoButton {
            objectName: "team-empty-invite"
            visible: tab.hub.canInvite
            label: "Invite member"
            icon: Icon.UserPlus
            variant: KorvoButtonVariant.Primary
            onClicked: tab.hub.invite()
        }
    }

    GridLayout {
        id: roster
        objectName: "team-roster"
        width: tab.width
        visible: tab.hub.listState === TeamHubModel.ListState.list && !tab.hub.rosterEmpty
        columns: tab.hub.wide ? 2 : 1
        columnSpacing: tab.hub.columnGap
        rowSpacing: 16

        ColumnLayout {
            objectName: "team-main-column"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: tab.hub.mainWidth
            spacing: 0
            Text {
                objectName: "team-site-heading"
                visible: tab.hub.hasOthers
                Layout.fillWidth: true
                text: tab.hub.siteHeading
                textFormat: Text.PlainText
                font: FernloText.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "team-site-count"
                visible: tab.hub.hasOthers
                Layout.fillWidth: true
                Layout.topMargin: tab.u
                Layout.bottomMargin: 16
                text: tab.hub.siteCountLine.toUpperCase()
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.caption.font
                color: Fernlo.colors.textSecondary
            }
            TeamMessageCard {
                objectName: "team-no-site-group"
                visible: tab.hub.noSiteGroupRow.length > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                title: tab.hub.noSiteGroupRow
                subtitle: "Invite the first person to this site."
            }
            Repeater {
                model: tab.hub.siteGroups
                TeamGroupCard {
                    required property teamGroupItem modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.topMargin: index > 0 ? 16 : 0
                    group: modelData
                    density: tab.hub.mainDensity
                    busyUsernames: tab.hub.busy.usernames
                    onOpened: i => tab.hub.openMember(i)
                    onNavigate: location => tab.hub.go(location)
                }
            }
        }
        ColumnLayout {
            objectName: "team-side-column"
            visible: tab.hub.sideGroups.length > 0
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: !tab.hub.wide
            Layout.preferredWidth: tab.hub.sideWidth
            Layout.maximumWidth: tab.hub.wide ? tab.hub.sideWidth : Number.POSITIVE_INFINITY
            spacing: 16
            Repeater {
                model: tab.hub.sideGroups
                TeamGroupCard {
                    required property teamGroupItem modelData
                    Layout.fillWidth: true
                    group: modelData
                    density: tab.hub.sideDensity
                    busyUsernames: tab.hub.busy.usernames
                    onOpened: i => tab.hub.openMember(i)
                    onNavigate: location => tab.hub.go(location)
                }
            }
        }
    }
}

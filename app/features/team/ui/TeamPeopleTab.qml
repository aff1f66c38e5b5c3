import QtQuick
import QtQuick.Layouts
import Korvo.DesignSystem
import Korvo.Team
import Korvo.ViewModel

// The People tab by the team list's state: the progress indicator of a
// first load, the failure card with "Try again", the empty card, or the
// roster: site groups in the main column, staff and partner groups beside
// it (wide) or below it.
Item {
    id: tab
    required property TeamHubModel hub
    readonly property teamHubView view: hub.state
    readonly property screenStatus status: hub.status
    readonly property real u: Fernlo.spacing.unit

    implicitHeight: face.loadingShown ? progress.implicitHeight
                    : face.failedShown ? failed.implicitHeight
                    : face.emptyShown ? empty.implicitHeight
                    : roster.implicitHeight

    ScreenFace {
        id: face
        status: tab.status
        hasEmptyFace: true
    }

    KorvoLoadProgress {
        id: progress
        objectName: "team-progress"
        width: tab.width
        visible: face.loadingShown
    }

    Column {
        id: failed
        objectName: "team-people-failed"
        width: tab.width
        spacing: 3 * tab.u
        visible: face.failedShown
        KorvoMessageCard {
            width: parent.width
            title: tab.status.errorText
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
        visible: face.emptyShown
        KorvoMessageCard {
            width: parent.width
            title: "No members yet"
            subtitle: "Invite the first person to this site."
        }
        KorvoButton {
            objectName: "team-empty-invite"
            visible: tab.view.canInvite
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
        visible: face.readyShown
        columns: tab.view.wide ? 2 : 1
        columnSpacing: tab.view.columnGap
        rowSpacing: 16

        ColumnLayout {
            objectName: "team-main-column"
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: true
            Layout.preferredWidth: tab.view.mainWidth
            spacing: 0
            Text {
                objectName: "team-site-heading"
                visible: tab.view.hasOthers
                Layout.fillWidth: true
                text: tab.view.siteHeading
                textFormat: Text.PlainText
                font: FernloText.type.title.font
                color: Fernlo.colors.textPrimary
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "team-site-count"
                visible: tab.view.hasOthers
                Layout.fillWidth: true
                Layout.topMargin: tab.u
                Layout.bottomMargin: 16
                text: tab.view.siteCountLine.toUpperCase()
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: FernloText.type.caption.font
                color: Fernlo.colors.textSecondary
            }
            KorvoMessageCard {
                objectName: "team-no-site-group"
                visible: tab.view.noSiteGroupRow.length > 0
                Layout.fillWidth: true
                Layout.bottomMargin: 16
                title: tab.view.noSiteGroupRow
                subtitle: "Invite the first person to this site."
            }
            Repeater {
                model: tab.view.siteGroups
                TeamGroupCard {
                    required property teamGroupItem modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.topMargin: index > 0 ? 16 : 0
                    group: modelData
                    density: tab.view.mainDensity
                    busyUsernames: tab.hub.busy.usernames
                    onOpened: i => tab.hub.openMember(i)
                    onNavigate: location => tab.hub.go(location)
                }
            }
        }
        ColumnLayout {
            objectName: "team-side-column"
            visible: tab.view.sideGroups.length > 0
            Layout.alignment: Qt.AlignTop
            Layout.fillWidth: !tab.view.wide
            Layout.preferredWidth: tab.view.sideWidth
            Layout.maximumWidth: tab.view.wide ? tab.view.sideWidth : Number.POSITIVE_INFINITY
            spacing: 16
            Repeater {
                model: tab.view.sideGroups
                TeamGroupCard {
                    required property teamGroupItem modelData
                    Layout.fillWidth: true
                    group: modelData
                    density: tab.view.sideDensity
                    busyUsernames: tab.hub.busy.usernames
                    onOpened: i => tab.hub.openMember(i)
                    onNavigate: location => tab.hub.go(location)
                }
            }
        }
    }
}

import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// The hub's header actions: the refresh square (always) and, when offered,
// "Invite member". Beside the title they are followed by a gap of 2 base
// units; on a compact form factor the invite button fills the rest of its row.
Row {
    id: actions
    required property TeamHubModel hub
    property bool fill: false
    readonly property real u: Fernlo.spacing.unit
    readonly property real target: Fernlo.spacing.minTarget

    spacing: 2 * u
    rightPadding: fill ? 0 : 2 * u

    KorvoTapTarget {
        id: refreshButton
        objectName: "team-header-refresh"
        width: actions.target
        height: actions.target
        radius: Fernlo.elevation.buttonRadius
        tapAction: function() { actions.hub.refresh() }
        Accessible.role: Accessible.Button
        Accessible.name: "Refresh the team and on-call"
        Accessible.onPressAction: actions.hub.refresh()

        Rectangle {
            anchors.fill: parent
            radius: Fernlo.elevation.buttonRadius
            color: "transparent"
            border.width: Fernlo.elevation.borderWidth
            border.color: Fernlo.colors.borderSubtle
            IconGlyph {
                anchors.centerIn: parent
                icon: Icon.RefreshCw
                size: 18
                color: Fernlo.colors.textPrimary
                Accessible.ignored: true
            }
            ToolTipArea { text: "Refresh the team and on-call" }
        }
    }
    KorvoButton {
        objectName: "team-header-invite"
        visible: actions.hub.state.showInvite
        width: actions.fill ? actions.width - refreshButton.width - actions.spacing : implicitWidth
        label: "Invite member"
        icon: Icon.UserPlus
        variant: KorvoButtonVariant.Primary
        onClicked: actions.hub.invite()
    }
}

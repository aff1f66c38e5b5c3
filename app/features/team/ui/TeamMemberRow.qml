import QtQuick
import Korvo.DesignSystem
import Korvo.Team

// A roster row: avatar, name and secondary line, and the pills of the
// entry at the card's density. While its member's write runs it takes no
// pointer input and no focus.
KorvoMemberRow {
    id: row
    required property teamRowItem entry
    property bool busy: false
    signal opened(int index)

    objectName: "team-member-row-" + entry.username
    name: entry.name
    secondary: entry.secondary
    semanticLabel: entry.spoken
    dimmed: entry.dimmed
    enabled: !busy
    tapAction: busy ? null : function() { row.opened(row.entry.index) }
    avatar: Component {
        KorvoAvatar {
            identity: row.entry.email
            initials: row.entry.initials
            diameter: 40
            presence: row.entry.presence
        }
    }
    rolePill: Component { TeamPillView { pill: row.entry.rolePill } }
    statePill: row.entry.hasStatePill ? stateComponent : null
    originPill: row.entry.hasOriginPill ? originComponent : null
    alertPills: row.entry.onCallPills.length === 0 ? [] : row.entry.onCallPills.length === 1 ? [onCallComponent]
                                                                                               : [onCallComponent, unreachableComponent]

    Component {
        id: stateComponent
        TeamPillView { pill: row.entry.statePill }
    }
    Component {
        id: originComponent
        TeamPillView { pill: row.entry.originPill }
    }
    Component {
        id: onCallComponent
        TeamPillView { pill: row.entry.onCallPills[0] }
    }
    Component {
        id: unreachableComponent
        TeamPillView { pill: row.entry.onCallPills[1] }
    }
}
